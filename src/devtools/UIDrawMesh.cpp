/*
 * Connects the grid panel's controls to the grid editor in two ways. Clicks travel from Start's
 * bindings through BtnListener to the button table, whose reply comes back to BtnClickCallback and
 * is logged. Field values are not sent on a click: Update copies them over each frame, so the
 * editor holds the latest text when a button acts.
 */
#include "devtools/UIDrawMesh.h"

#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "devtools/EditorPanelDispatch.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

ENGINE_COMPONENT(UIDrawMesh, FIELD(LengthText), FIELD(WidthText));

void UIDrawMesh::Start() {
    engine::Transform& self = gameObject().transform();
    // One handler serves the five buttons; the name it receives tells them apart.
    auto click = [this](const std::string& name) { BtnListener(name); };
    creatButton = EditorPanelDispatch::Bind(self, "BG/Btn_creat", click);
    deleteButton = EditorPanelDispatch::Bind(self, "BG/Btn_delete", click);
    addRegionButton = EditorPanelDispatch::Bind(self, "BG/Btn_addRegion", click);
    saveRegionButton = EditorPanelDispatch::Bind(self, "BG/Btn_saveRegion", click);
    cancelSelectButton = EditorPanelDispatch::Bind(self, "BG/Btn_cancelSelect", click);
    // A control missing from the scene leaves its reference unset, and Update then skips that
    // field.
    if (engine::Transform* t = self.Find("BG/ChoseRegionText/ChoseRegionDropdown"))
        ChoseRegionDropdown = t->gameObject().GetComponent<engine::Dropdown>();
    if (engine::Transform* t = self.Find("BG/RegionRankText/RegionRankInput"))
        RegionRankText = t->gameObject().GetComponent<engine::InputField>();
}

void UIDrawMesh::Update() {
    DrawMeshMain* grid = DrawMeshMain::Instance();
    if (!grid) return;
    if (LengthText) grid->sceneLength = LengthText->text;
    if (WidthText) grid->sceneWidth = WidthText->text;
    ControlllManager* controller = ControlllManager::Instance();
    // The dropdown holds an index, which is turned into a name through the controller's option
    // list. With 3 options, 0 to 2 are accepted; any other value leaves saveName as it was.
    if (controller && !controller->regionOptions.empty() && ChoseRegionDropdown) {
        const int index = ChoseRegionDropdown->value;
        if (index >= 0 && index < static_cast<int>(controller->regionOptions.size()))
            grid->saveName = controller->regionOptions[static_cast<size_t>(index)];
    }
    if (RegionRankText) grid->levelId = RegionRankText->text;
}

void UIDrawMesh::BtnListener(const std::string& name) {
    EditorPanelDispatch::Dispatch(BtnType::Btn_drawMesh, name, CallBack<BtnName>(this, &UIDrawMesh::BtnClickCallback));
}

void UIDrawMesh::BtnClickCallback(BtnName name) { EditorPanelDispatch::LogReply(name); }
