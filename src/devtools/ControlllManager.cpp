/*
 * Ties the map editor's scene together. Start looks up the panels and managers by path, and later
 * code checks each reference, so a missing part is logged and its action skipped. Button events
 * arrive in BtnListener, which switches modes through isGeneralFloder and isDrawMesh or passes the
 * work to the scene builder or grid editor. A routine waits for the preloaded assets before it
 * connects the model browser. Browser clicks then come back as callbacks that list folders,
 * remember blueprints and place copies, which OnDestroy removes again.
 */
#include "devtools/ControlllManager.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "devtools/ButtonManager.h"
#include "devtools/CheckGravity.h"
#include "devtools/DrawMeshMain.h"
#include "devtools/ReadResources.h"
#include "devtools/UIManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "world/DataManager.h"
#include "world/Model.h"
#include "world/ModelManager.h"

ENGINE_COMPONENT(ControlllManager);

namespace {

using engine::SceneObject;
using engine::Transform;

// These paths start at the grid panel, not at the scene root, and are resolved through drawMesh.
constexpr char kAddRegionInput[] = "BG/AddRegionText/AddRegionInput";
constexpr char kRegionContent[] = "BG/RegionView/Viewport/Content";
constexpr char kRegionEntry[] = "BG/RegionView/Viewport/RegionInfo";

// SetLayer is called on one object at a time, so the call repeats itself down the whole tree.
void SetLayerDeep(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& child : o.Children()) SetLayerDeep(*child, layer);
}

// Accepts an empty reference, which lets the mode switches run even when Start did not find a
// panel.
void SetShown(const engine::Ref<SceneObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Yields an empty reference both when the path finds no object and when the object lacks the
// component.
template <class T>
engine::Ref<T> ComponentAt(const char* path) {
    SceneObject* o = SceneObject::Find(path);
    return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    // Blank text has to leave here, because the length below needs a real first position. For "  a
    // b " the first is 2 and the last 4, which gives three characters, "a b".
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A missing child or label is skipped without a message, so an entry template may leave out any of
// these fields.
void SetText(Transform& under, const char* path, const std::string& text) {
    if (Transform* t = under.Find(path))
        if (auto* label = t->gameObject().GetComponentInChildren<engine::Text>(true)) label->text = text;
}

}  // namespace

void ControlllManager::Awake() {
    instance_ = engine::Ref<ControlllManager>(this);
    // The editor has no current map: positions are the layout's own, with no map shift.
    GlobalDataManater::Instance().m_mapId.clear();
    // Start repeats this lookup if it finds nothing yet.
    allItem = engine::Ref<SceneObject>(SceneObject::Find("AllItem"));
}

void ControlllManager::Start() {
    mCamera = engine::Ref<engine::Camera>(engine::Camera::Main());
    ReadResources::Init();
    // The routine waits for loading on its own, so the rest of Start does not depend on the assets
    // being there.
    StartRoutine(WireBrowser());
    RegisterButtons();

    if (SceneObject* o = SceneObject::Find("DrawMeshManager"))
        drawMeshMain = engine::Ref<DrawMeshMain>(o->GetComponent<DrawMeshMain>());
    itemManager = engine::Ref<SceneObject>(SceneObject::Find("ModelManager"));
    if (!allItem) allItem = engine::Ref<SceneObject>(SceneObject::Find("AllItem"));
    generalFloder = engine::Ref<SceneObject>(SceneObject::Find("Canvas/GeneralFloder"));
    drawMesh = engine::Ref<SceneObject>(SceneObject::Find("Canvas/DrawMesh"));
    choseRegionDropdown = engine::Ref<SceneObject>(SceneObject::Find("Canvas/DrawMesh/BG/ChoseRegionText/ChoseRegionDropdown"));
    inputMapName = ComponentAt<engine::InputField>("Canvas/Edit/InputMapName");
    inputID = ComponentAt<engine::InputField>("Canvas/Edit/InputID");
    // Only reports what is missing. The editor carries on, and each use of these references tests
    // them again.
    for (auto [found, name] : {std::pair{bool(drawMeshMain), "DrawMeshManager"}, {bool(itemManager), "ModelManager"},
                               {bool(allItem), "AllItem"}, {bool(generalFloder), "Canvas/GeneralFloder"},
                               {bool(drawMesh), "Canvas/DrawMesh"}, {bool(inputMapName), "Canvas/Edit/InputMapName"},
                               {bool(inputID), "Canvas/Edit/InputID"}})
        if (!found) engine::Log::Error(std::string("ControlllManager: the editor scene has no ") + name);

    // Needs inputMapName for the map and choseRegionDropdown for the result, so it comes after
    // both lookups.
    LoadRegionInfo(inputMapName ? inputMapName->text : "");

    // The hidden panels and grid editor match the initial false of isDrawMesh and isGeneralFloder.
    // The toggles rely on flags and visibility agreeing.
    SetShown(drawMesh, false);
    SetShown(generalFloder, false);
    if (drawMeshMain) drawMeshMain->gameObject().SetActive(false);
}

// Visibility is set again every frame from isDrawMesh, so children added to GridParent later
// follow the mode too, and the toggles need not handle them.
void ControlllManager::Update() {
    if (!allItem) return;
    Transform* grid = allItem->transform().Find("GridParent");
    if (!grid) return;
    for (int i = 0; i < grid->ChildCount(); ++i) grid->GetChild(i)->gameObject().SetActive(!isDrawMesh);
}

void ControlllManager::OnDestroy() {
    // A copy may already have been destroyed elsewhere, so each reference is tested first.
    for (const auto& copy : cloneObject)
        if (copy) SceneObject::Destroy(copy.Get());
    cloneObject.clear();
    UnregisterButtons();
    // Another controller may have taken the slot in its own Awake; in that case its entry stays.
    if (instance_.Get() == this) instance_ = {};
}

void ControlllManager::RegisterButtons() {
    const CallBack<BtnName, CallBack<BtnName>> listener(this, &ControlllManager::BtnListener);
    try {
        for (BtnType type : {BtnType::Btn_edit, BtnType::Btn_drawMesh}) ButtonManager::AddListener(type, listener);
    } catch (const ButtonEventException& e) {
        engine::Log::Error(e.what());
    }
}

void ControlllManager::UnregisterButtons() {
    const CallBack<BtnName, CallBack<BtnName>> listener(this, &ControlllManager::BtnListener);
    for (BtnType type : {BtnType::Btn_edit, BtnType::Btn_drawMesh}) {
        // The try block sits inside the loop, so a failure for one button type still lets the
        // other be removed.
        try {
            ButtonManager::RemoveListener(type, listener);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

// Runs the button's action first and calls the given callback afterwards, even when a missing part
// made the action do nothing. The callback may itself be empty.
void ControlllManager::BtnListener(BtnName btnName, CallBack<BtnName> callBack) {
    engine::Log::Info("BtnListener:" + BtnNameText(btnName));
    auto* builder = itemManager ? itemManager->GetComponent<ModelManager>() : nullptr;
    switch (btnName) {
        case BtnName::Btn_edit: ToggleBrowser(); break;
        case BtnName::Btn_editmap: ToggleGridMode(); break;
        case BtnName::Btn_undo: break;
        case BtnName::Btn_save:
            if (builder) builder->SaveMapItemData(inputMapName ? inputMapName->text : "");
            break;
        case BtnName::Btn_load:
            if (builder) builder->LoadMapItemData(inputMapName ? inputMapName->text : "");
            break;
        case BtnName::Btn_creat:
            if (drawMeshMain) {
                drawMeshMain->CreationMesh(0, 0);
                drawMeshMain->CreationMap(0, 0);
            }
            break;
        case BtnName::Btn_delete:
            if (drawMeshMain) drawMeshMain->DestroyAll();
            break;
        case BtnName::Btn_addRegion: AddRegion(); break;
        case BtnName::Btn_saveRegion:
            if (drawMeshMain) drawMeshMain->SaveRegion();
            break;
        case BtnName::Btn_cancelSelect:
            if (drawMeshMain) drawMeshMain->CancelSelect();
            break;
        case BtnName::Btn_getmodel: GetModel(inputID ? inputID->text : ""); break;
    }
    if (callBack) callBack(btnName);
}

// Opens or closes the model browser, leaving grid mode first if it is on. From grid mode one press
// therefore ends with the grid panel hidden and the browser open. Closing the browser hides just
// its panel and leaves the placement editor running.
void ControlllManager::ToggleBrowser() {
    if (isDrawMesh) {
        LeaveGridMode();
        isDrawMesh = false;
    }
    if (isGeneralFloder) {
        SetShown(generalFloder, false);
    } else {
        SetShown(generalFloder, true);
        SetShown(itemManager, true);
    }
    isGeneralFloder = !isGeneralFloder;
}

// Undoes what ToggleGridMode shows and hides, but leaves isDrawMesh alone. The callers change it:
// ToggleBrowser sets it to false and ToggleGridMode flips it.
void ControlllManager::LeaveGridMode() {
    SetShown(drawMesh, false);
    if (drawMeshMain) drawMeshMain->gameObject().SetActive(false);
    SetShown(itemManager, true);
    if (allItem)
        if (Transform* equip = allItem->transform().Find("EquipParent")) equip->gameObject().SetActive(true);
}

// Clears isGeneralFloder before turning the grid on, so the two mode flags are not set together.
// Leaving grid mode brings back the placement editor but does not reopen the browser.
void ControlllManager::ToggleGridMode() {
    if (isGeneralFloder) {
        SetShown(generalFloder, false);
        SetShown(itemManager, false);
        isGeneralFloder = false;
    }
    if (isDrawMesh) {
        LeaveGridMode();
    } else {
        if (drawMeshMain) drawMeshMain->gameObject().SetActive(true);
        SetShown(itemManager, false);
        SetShown(drawMesh, true);
        if (allItem)
            if (Transform* equip = allItem->transform().Find("EquipParent")) equip->gameObject().SetActive(false);
        // Called on each entry into grid mode, though it fills the list just while that is empty.
        FillRegionList();
    }
    isDrawMesh = !isDrawMesh;
}

// Replaces the whole option list from regionOptions, so that vector is the one to change; call
// this after changing it.
void ControlllManager::ShowDropdownOptions() {
    auto* dropdown = choseRegionDropdown ? choseRegionDropdown->GetComponent<engine::Dropdown>() : nullptr;
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(regionOptions);
}

void ControlllManager::AddRegion() {
    Transform* field = drawMesh ? drawMesh->transform().Find(kAddRegionInput) : nullptr;
    auto* input = field ? field->gameObject().GetComponent<engine::InputField>() : nullptr;
    if (!input) {
        engine::Log::Error("ControlllManager: the grid panel has no region name field");
        return;
    }
    if (!input->text.empty()) {
        // Trimming comes before the search, so " north " is recognised as the existing "north".
        // The field is rewritten without an event, as this is no user edit.
        input->SetTextWithoutNotify(Trim(input->text));
        if (std::find(regionOptions.begin(), regionOptions.end(), input->text) != regionOptions.end()) return;
    }
    regionOptions.push_back(input->text);
    ShowDropdownOptions();
    // Saves the whole list and not just the new name, regions read from the table included. Two
    // names "a" and "b" are stored as "a,b".
    std::string joined;
    for (size_t i = 0; i < regionOptions.size(); ++i) joined += (i ? "," : "") + regionOptions[i];
    engine::Prefs::SetString("RegionOptions", joined);
}

void ControlllManager::LoadRegionInfo(const std::string& mapName) {
    engine::Log::Info(mapName);
    // Without a map name the drop-down keeps the options it has.
    if (mapName.empty()) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (const RowData* row : tables.GetRowList("SceneArea", "scene_id", mapName))
        regionOptions.push_back(tables.GetValue(row, "area_id"));
    ShowDropdownOptions();
}

// Follows two tables: the item row gives a model id, and that model's row gives an index into the
// builder's Models. Every check comes before the first Instantiate, so a failed lookup leaves no
// half-built copy in the scene.
void ControlllManager::GetModel(const std::string& itemID) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const int modelId = ExtensionString::ToInt(tables.GetValue("SceneAreaItemLvModel", itemID, "model_id"));
    engine::Log::Info("提取出的ID : " + std::to_string(modelId));
    if (modelId <= 0) return;
    const int number = ExtensionString::ToInt(tables.GetValue("Model", std::to_string(modelId), "index"));
    ModelManager* builder = ModelManager::Instance.Get();
    // With 12 templates the valid indexes are 0 to 11, and even a valid slot may be empty.
    if (!builder || number < 0 || number >= static_cast<int>(builder->Models.size()) || !builder->Models[number]) {
        engine::Log::Error("GetModel: no model template " + std::to_string(number) + " for item " + itemID);
        return;
    }
    Transform* entryTemplate = generalFloder ? generalFloder->transform().Find("ItemView/Viewport/Item") : nullptr;
    Transform* content = generalFloder ? generalFloder->transform().Find("ItemView/Viewport/Content") : nullptr;
    if (!entryTemplate || !content) {
        engine::Log::Error("GetModel: the model list has no \"ItemView/Viewport/Item\" or \"Content\"");
        return;
    }
    SceneObject& copy = SceneObject::Instantiate(*builder->Models[number]);
    copy.SetActive(true);
    Model& model = copy.GetOrAddComponent<Model>();
    // Taken before the copy is shrunk for the list, so the model remembers its full size. A
    // template scale of 1.5 is kept here as 1.5.
    model.StartScale = copy.transform().LocalScale();
    model.ItemID = ExtensionString::ToInt(itemID);
    // Its Start adds the kinematic body, so the copy does not fall while it sits in the list.
    copy.GetOrAddComponent<CheckGravity>();
    copy.GetOrAddComponent<engine::MeshCollider>().convex = true;
    SetLayerDeep(copy, 5);

    SceneObject& entry = SceneObject::Instantiate(entryTemplate->gameObject(), content);
    entry.transform().SetLocalScale({1, 1, 1});
    entry.SetActive(true);
    copy.transform().SetParent(&entry.transform(), false);
    if (entry.transform().ChildCount() > 0)
        if (auto* label = entry.transform().GetChild(0)->gameObject().GetComponentInChildren<engine::Text>(true))
            label->text = tables.GetValue("SceneAreaItemLvModel", itemID, "des");
    // Position and scale are set after SetParent because they are meant relative to the list
    // entry.
    copy.transform().SetLocalPosition({0, -80, 0});
    copy.transform().SetLocalScale(copy.transform().LocalScale() * (1.f / 3));
}

// Builds one entry per region, with a nested row per item.
void ControlllManager::FillRegionList() {
    Transform* content = drawMesh ? drawMesh->transform().Find(kRegionContent) : nullptr;
    Transform* entryTemplate = drawMesh ? drawMesh->transform().Find(kRegionEntry) : nullptr;
    // The template sits beside Content, not in it, so any child there means the list was already
    // built. If the map details are not there yet, Content stays empty and the next entry into
    // grid mode tries again.
    if (!content || !entryTemplate || content->ChildCount() > 0) return;
    const auto details = DataManager::Instance().MapDetails;
    if (!details) return;
    std::vector<std::pair<std::shared_ptr<RegionInfo>, bool>> regions;
    // Unlocked regions are listed first. The flag stored with each one later sets its toggle.
    for (const auto& r : details->UnlockRegionInfo) regions.emplace_back(r, true);
    for (const auto& r : details->LockRegionInfo) regions.emplace_back(r, false);
    for (const auto& [region, unlocked] : regions) {
        if (!region) continue;
        SceneObject& entry = SceneObject::Instantiate(entryTemplate->gameObject(), content);
        entry.transform().SetLocalScale({1, 1, 1});
        SetText(entry.transform(), "RegionName", region->RegionName);
        SetText(entry.transform(), "RegionRank", std::to_string(region->RegionLevel));
        if (Transform* t = entry.transform().Find("LockToggle"))
            if (auto* toggle = t->gameObject().GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(unlocked);
        Transform* itemContent = entry.transform().Find("ItemView/Viewport/Content");
        Transform* itemTemplate = entry.transform().Find("ItemView/Viewport/ItemInfo");
        // Items are keyed by region name. A region without a key still gets its entry, just with
        // no item rows.
        auto items = details->MapItemDetails.find(region->RegionName);
        if (itemContent && itemTemplate && items != details->MapItemDetails.end()) {
            for (const auto& item : items->second) {
                if (!item) continue;
                SceneObject& row = SceneObject::Instantiate(itemTemplate->gameObject(), itemContent);
                row.transform().SetLocalScale({1, 1, 1});
                std::string name = DataManager::Instance().GetModelName(std::to_string(item->ModelType));
                // The fallback text means "name not entered".
                SetText(row.transform(), "ItemName", name.empty() ? "名称未录入" : name);
                if (Transform* level = row.transform().Find("ItemLevel"))
                    if (auto* field = level->gameObject().GetComponent<engine::InputField>())
                        field->SetTextWithoutNotify(std::to_string(item->ModelLevel));
                row.SetActive(true);
            }
        }
        // Shown once its texts and rows are filled in.
        entry.SetActive(true);
    }
}

void ControlllManager::ChangeItemScroll(bool state) {
    Transform* view = generalFloder ? generalFloder->transform().Find("ItemView") : nullptr;
    if (!view) return;
    if (auto* scroll = view->gameObject().GetComponent<engine::ScrollRect>()) scroll->SetEnabled(state);
}

engine::Routine ControlllManager::WireBrowser() {
    auto& store = DataManager::Instance();
    // The condition also holds at once when nothing is queued, since 0 >= 0.
    engine::WaitUntil loaded{[&store] { return store.NowLoadCount >= store.AllLoadCount; }};
    co_yield loaded;
    // The scene builder sorted its templates before they had loaded.
    if (ModelManager* builder = ModelManager::Instance.Get())
        if (std::none_of(builder->Models.begin(), builder->Models.end(), [](const auto& m) { return bool(m); }))
            builder->SortItems();
    const auto topFloders = ReadResources::ReadGeneralFloder("");
    UIManager* ui = UIManager::getInst();
    // Without the UI manager just the browser stays unwired; the buttons were registered in Start
    // and still work.
    if (!ui) {
        engine::Log::Error("ControlllManager: the editor scene has no UIManager");
        co_return;
    }
    // The UI manager keeps these callbacks, perhaps longer than this controller lives, so each one
    // tests its reference before the call.
    auto self = engine::Ref<ControlllManager>(this);
    ui->SetReceiveSwitchItemBtnCallback([self](const std::string& name, Transform* parent) {
        if (self) self->OnReceiveSwitchItemBtnListener(name, parent);
    });
    ui->SetReceiveFloderItemBtnCallback([self](const std::string& name, const CreateBlueprintCallback& callback) {
        if (self) self->OnReceiveFloderItemBtnListener(name, callback);
    });
    // Comes after both callbacks are set, so the first folders appear with their handlers ready.
    ui->SetCreateTopFloder(topFloders);
}

void ControlllManager::OnReceiveSwitchItemBtnListener(const std::string& name, Transform* tParent) {
    if (UIManager* ui = UIManager::getInst()) ui->SetCreateTopFloder(ReadResources::ReadGeneralFloder(name), tParent);
}

// Serves two kinds of click. A name already in allBlueprintsPre places a copy and calls back with
// nullptr; any other name is read as a folder, its files are remembered and the callback gets
// their list. Clicking a folder holding "Oak" thus makes a later click on "Oak" place one.
void ControlllManager::OnReceiveFloderItemBtnListener(const std::string& name,
                                                      const BlueprintCallback& createBlueprintCallback) {
    auto known = allBlueprintsPre.find(name);
    if (known != allBlueprintsPre.end() && known->second) {
        engine::Camera* camera = mCamera ? mCamera.Get() : engine::Camera::Main();
        SceneObject& copy = SceneObject::Instantiate(*known->second);
        // The middle of the screen, 10 units in front of the camera: on a 1920 by 1080 screen the
        // point is (960, 540, 10).
        if (camera) copy.transform().SetPosition(camera->ScreenToWorldPoint({0.5f * engine::Screen::Width(), 0.5f * engine::Screen::Height(), 10}));
        copy.transform().SetRotation({});
        copy.SetActive(true);
        // Listed here so that OnDestroy can remove it, while followTarget lets Follow move it.
        cloneObject.emplace_back(&copy);
        followTarget = engine::Ref<SceneObject>(&copy);
        isSelect = true;
        if (createBlueprintCallback) createBlueprintCallback(nullptr);
        return;
    }
    const BlueprintList files = ReadResources::ReadFiles(name);
    // The first blueprint stored under a name stays; a later file of the same name does not
    // replace it.
    for (const auto& file : files)
        if (file && !allBlueprintsPre.contains(file->Name())) allBlueprintsPre[file->Name()] = file;
    // The pointer refers to a local list, so the callback must copy whatever it wants to keep.
    if (createBlueprintCallback) createBlueprintCallback(&files);
}

// Takes a screen position. The followed copy is held at the same depth of 10 at which it was
// created, so it does not jump nearer or farther when dragging starts.
void ControlllManager::Follow(engine::Vector3 position) {
    engine::Camera* camera = mCamera ? mCamera.Get() : engine::Camera::Main();
    if (!camera) return;
    if (followTarget) followTarget->transform().SetPosition(camera->ScreenToWorldPoint({position.x, position.y, 10}));
    const engine::Ray ray = camera->ScreenPointToRay(position);
    // A miss within 100 units leaves hitTarget at the last object hit.
    if (auto hit = engine::Physics::Raycast(ray, 100); hit && hit->collider) {
        engine::Log::Info("Follow: hit " + hit->object->Name());
        hitTarget = engine::Ref<SceneObject>(&hit->collider->gameObject());
    }
}
