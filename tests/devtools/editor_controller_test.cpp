// The editor controller: its modes, the buttons it answers, region names from the tables and
// from the name field, models taken into the model list, the loaded layout's region list, the
// model browser's wiring and what it leaves when it goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "devtools/ButtonManager.h"
#include "devtools/CheckGravity.h"
#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/devtools/PlaceSceneFixture.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

using placescenetest::PlaceSceneTest;
using engine::SceneObject;

// Reads the text of the named child from each entry of a list, in list order. An entry without
// such a child gives "?", so it shows up in the comparison instead of being skipped or read
// through null.
std::vector<std::string> Texts(SceneObject& content, const char* label) {
    std::vector<std::string> out;
    for (const auto& c : content.Children()) {
        // A destroyed entry can remain among the children for a while, and counting it would make
        // a rebuilt list look doubled.
        if (c->IsDestroying()) continue;
        engine::Transform* t = c->transform().Find(label);
        out.push_back(t ? t->gameObject().GetComponent<engine::Text>()->text : "?");
    }
    return out;
}

TEST_F(PlaceSceneTest, StartFindsThePartsFillsTheRegionsAndHidesThePanels) {
    // The second row names its scene "3" and not "Map3.json", so its region must be left out: the
    // scene id is compared as a whole string.
    tables.Row("SceneArea", "1", {{"scene_id", "Map3.json"}, {"area_id", "bar"}})
        .Row("SceneArea", "2", {{"scene_id", "3"}, {"area_id", "room"}})
        .Row("SceneArea", "3", {{"scene_id", "Map3.json"}, {"area_id", "spa"}});
    Start("Map3.json");
    EXPECT_EQ(ControlllManager::Instance(), controller);
    EXPECT_EQ(controller->regionOptions, (std::vector<std::string>{"bar", "spa"}));
    EXPECT_EQ(dropdown->options, controller->regionOptions);
    EXPECT_FALSE(Shown("Canvas/DrawMesh"));
    EXPECT_FALSE(Shown("Canvas/GeneralFloder"));
    // The grid editor can be reached through its instance although its object is inactive. The
    // checks of grid mode further down depend on that.
    EXPECT_FALSE(DrawMeshMain::Instance()->gameObject().ActiveSelf());
    EXPECT_TRUE(builder->gameObject().ActiveSelf());
    // The same map again lists its regions again.
    controller->LoadRegionInfo("Map3.json");
    // Loading appends to the options and does not clear them first, so a caller that repeats a map
    // gets each region twice.
    EXPECT_EQ(controller->regionOptions, (std::vector<std::string>{"bar", "spa", "bar", "spa"}));
}

TEST_F(PlaceSceneTest, TheEditButtonsSwitchBetweenPlacementAndGridMode) {
    struct Case {
        // The buttons are pressed in this order from a state with both modes off, and the flags
        // give what must be visible afterwards.
        std::vector<const char*> buttons;
        bool browser, gridPanel, gridEditor, builderOn, equipShown, cellsShown;
    };
    // The two modes exclude each other. Entering grid mode closes the browser and hides the
    // builder, the placed models and the cells, and leaving it brings the last three back but not
    // the browser.
    const Case cases[] = {
        {{}, false, false, false, true, true, true},
        {{"Btn_edit"}, true, false, false, true, true, true},
        {{"Btn_edit", "Btn_edit"}, false, false, false, true, true, true},
        {{"Btn_editmap"}, false, true, true, false, false, false},
        {{"Btn_editmap", "Btn_editmap"}, false, false, false, true, true, true},
        {{"Btn_edit", "Btn_editmap"}, false, true, true, false, false, false},
        // One press leaves grid mode and opens the browser.
        {{"Btn_editmap", "Btn_edit"}, true, false, false, true, true, true},
    };
    Start();
    // The cases share one scene, so the state of the case before is undone first by pressing each
    // button until its flag is off.
    for (const Case& c : cases) {
        std::string name;
        for (const char* b : c.buttons) name += std::string(b) + " ";
        SCOPED_TRACE(name);
        while (controller->isDrawMesh) Button("Btn_editmap");
        while (controller->isGeneralFloder) Button("Btn_edit");
        // Cleared after the presses that undo the last case, so the number of replies counts this
        // case's buttons alone: one for each press.
        Replies.clear();
        for (const char* b : c.buttons) Button(b);
        EXPECT_EQ(Replies.size(), c.buttons.size());
        EXPECT_EQ(Shown("Canvas/GeneralFloder"), c.browser);
        EXPECT_EQ(Shown("Canvas/DrawMesh"), c.gridPanel);
        EXPECT_EQ(DrawMeshMain::Instance() && DrawMeshMain::Instance()->gameObject().ActiveSelf(), c.gridEditor);
        EXPECT_EQ(builder->gameObject().ActiveSelf(), c.builderOn);
        EXPECT_EQ(Shown("AllItem/EquipParent"), c.equipShown);
        // Both cells are checked, so hiding just the first child of the grid container would fail.
        EXPECT_EQ(Shown("AllItem/GridParent/cell0"), c.cellsShown);
        EXPECT_EQ(Shown("AllItem/GridParent/cell1"), c.cellsShown);
    }
}

TEST_F(PlaceSceneTest, AddedRegionNamesAreTrimmedKeptOnceAndStored) {
    Start();
    struct Case {
        const char* typed;
        const char* field;
        std::vector<std::string> options;
    };
    // The options build up from case to case. The third input is trimmed to a name already listed
    // and adds nothing, while an empty name is accepted like any other.
    const Case cases[] = {
        {"  spa ", "spa", {"spa"}},
        {"bar", "bar", {"spa", "bar"}},
        {" spa", "spa", {"spa", "bar"}},
        {"", "", {"spa", "bar", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        regionName->text = c.typed;
        Button("Btn_addRegion", true);
        // The trimmed name is written back into the field as well, not only into the list.
        EXPECT_EQ(regionName->text, c.field);
        EXPECT_EQ(controller->regionOptions, c.options);
        EXPECT_EQ(dropdown->options, c.options);
    }
    // The names are joined with commas, and the last comma is followed by the empty name.
    EXPECT_EQ(engine::Prefs::GetString("RegionOptions"), "spa,bar,");
}

TEST_F(PlaceSceneTest, GetModelPutsACopyOfTheItemsModelIntoTheModelList) {
    // An item id leads to a model id, that to an index, and the index to a slot of the builder's
    // models: 1050 to 105 to 1 to the bed. The other rows each break this chain at a different
    // link.
    tables.Row("SceneAreaItemLvModel", "1050", {{"model_id", "105"}, {"des", "bed"}})
        .Row("SceneAreaItemLvModel", "1051", {{"model_id", "0"}})
        .Row("SceneAreaItemLvModel", "1052", {{"model_id", "106"}})
        .Row("SceneAreaItemLvModel", "1053", {{"model_id", "107"}})
        .Row("Model", "105", {{"index", "1"}})
        .Row("Model", "106", {{"index", "9"}})
        .Row("Model", "107", {{"index", "2"}});
    Start();
    auto& blueprint = SceneObject::Create("bed01");
    // A scale other than 1, so the test can tell the stored original scale from the scale of the
    // copy.
    blueprint.transform().SetLocalScale({3, 3, 3});
    SceneObject::Create("leg", &blueprint.transform());
    // Three slots, so index 9 lies outside the list and index 2 lies inside it but holds nothing.
    builder->Models.assign(3, {});
    builder->Models[1] = engine::Ref<SceneObject>(&blueprint);  // 2 stays empty

    // In order: a model id of 0, an index out of range, an empty slot, an id without a row and a
    // text that is no number. None of them may leave an entry behind.
    for (const char* refused : {"1051", "1052", "1053", "9999", "x"}) {
        SCOPED_TRACE(refused);
        itemId->text = refused;
        Button("Btn_getmodel");
        EXPECT_TRUE(ModelList().empty());
    }
    engine::LogCapture log;
    itemId->text = "1050";
    Button("Btn_getmodel");
    EXPECT_TRUE(log.Contains("提取出的ID : 105"));
    ASSERT_EQ(ModelList().size(), 1u);
    SceneObject& entry = *ModelList().front();
    EXPECT_EQ(entry.Name(), "Item(Clone)");
    EXPECT_TRUE(entry.ActiveSelf());
    // The entry's label comes first and the copied model is added after it, so the lookups below
    // go by index.
    ASSERT_EQ(entry.transform().ChildCount(), 2);
    EXPECT_EQ(entry.transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text, "bed");
    SceneObject& model = entry.transform().GetChild(1)->gameObject();
    // The copy is placed relative to its entry, 80 below the entry's origin, and its scale is set
    // back to 1.
    EXPECT_EQ(model.transform().LocalPosition(), (engine::Vector3{0, -80, 0}));
    EXPECT_EQ(model.transform().LocalScale(), (engine::Vector3{1, 1, 1}));
    ASSERT_NE(model.GetComponent<Model>(), nullptr);
    // The blueprint's own scale is kept here, because the copy in the list no longer shows it.
    EXPECT_EQ(model.GetComponent<Model>()->StartScale, (engine::Vector3{3, 3, 3}));
    EXPECT_EQ(model.GetComponent<Model>()->ItemID, 1050);
    EXPECT_NE(model.GetComponent<CheckGravity>(), nullptr);
    ASSERT_NE(model.GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_TRUE(model.GetComponent<engine::MeshCollider>()->convex);
    EXPECT_EQ(model.Layer(), 5);
    // The layer has to reach the children too, or parts of the model would stay on another layer
    // than its root.
    EXPECT_EQ(model.transform().Find("leg")->gameObject().Layer(), 5);
}

TEST_F(PlaceSceneTest, EnteringGridModeListsTheLayoutsRegionsOnce) {
    // Only model 100 has a row, so the item of type 999 added below has no name to look up.
    tables.Row("Model", "100", {{"id", "100"}, {"model", "chair"}, {"Chinese", "Chair"}});
    Start();
    auto details = std::make_shared<MapDetails>();
    auto region = [](const char* name, int level, bool locked) {
        auto r = std::make_shared<RegionInfo>();
        r->RegionName = name;
        r->RegionLevel = level;
        r->Look = locked;
        return r;
    };
    details->LockRegionInfo = {region("spa", 0, true)};
    details->UnlockRegionInfo = {region("bar", 3, false)};
    // Both items go under "bar", one with a known model type and one without.
    for (auto [type, level] : {std::pair{100, 2}, {999, 1}}) {
        auto item = std::make_shared<ItemDetails>();
        item->ModelType = type;
        item->ModelLevel = level;
        details->MapItemDetails["bar"].push_back(item);
    }
    // The layout has to be in place before the button is pressed, since entering grid mode is what
    // reads it.
    DataManager::Instance().MapDetails = details;

    // Enters and leaves grid mode twice. If the second entry listed the regions again there would
    // be four entries, not two.
    for (int pass = 0; pass < 2; ++pass) {
        Button("Btn_editmap");
        Button("Btn_editmap");
    }
    SceneObject& content = Find("Canvas/DrawMesh/BG/RegionView/Viewport/Content");
    // The unlocked region comes first and the locked one second, each with the rank from its own
    // record.
    EXPECT_EQ(Texts(content, "RegionName"), (std::vector<std::string>{"bar", "spa"}));
    EXPECT_EQ(Texts(content, "RegionRank"), (std::vector<std::string>{"3", "0"}));
    ASSERT_EQ(content.transform().ChildCount(), 2);
    SceneObject& bar = content.transform().GetChild(0)->gameObject();
    // The toggle is the reverse of the lock flag: on for "bar", which is not locked, and off for
    // "spa", which is.
    EXPECT_TRUE(bar.transform().Find("LockToggle")->gameObject().GetComponent<engine::Toggle>()->isOn);
    EXPECT_FALSE(content.transform().GetChild(1)->Find("LockToggle")->gameObject().GetComponent<engine::Toggle>()->isOn);
    SceneObject& items = bar.transform().Find("ItemView/Viewport/Content")->gameObject();
    const auto names = Texts(items, "ItemName");
    EXPECT_EQ(names.size(), 2u);
    // An unknown model type still gets its entry, with a fixed text in place of the name.
    EXPECT_EQ(names.back(), "名称未录入");
    EXPECT_EQ(items.transform().GetChild(0)->Find("ItemLevel")->gameObject().GetComponent<engine::InputField>()->text, "2");
}

TEST_F(PlaceSceneTest, TheModelListScrollsOnlyWhenAskedAndTheUndoButtonIsOnlyAnswered) {
    Start();
    auto* scroll = Find("Canvas/GeneralFloder/ItemView").GetComponent<engine::ScrollRect>();
    // Switched off and on again, so the result does not depend on how the scene had it set.
    controller->ChangeItemScroll(false);
    EXPECT_FALSE(scroll->enabled());
    controller->ChangeItemScroll(true);
    EXPECT_TRUE(scroll->enabled());

    engine::LogCapture log;
    Button("Btn_undo");
    EXPECT_TRUE(log.Contains("BtnListener:Btn_undo"));
    // The button is logged and gets its one reply like the others.
    EXPECT_EQ(Replies, std::vector<std::string>{"Btn_undo"});
}

TEST_F(PlaceSceneTest, TheFolderHandlerReadsAFolderOnceThenPlacesItsKnownModel) {
    Folder("chairs", {"chair01", "chair02"});
    Start();
    std::vector<size_t> answered;
    // A null list is recorded as 99, which cannot be mistaken for the size of the folder's list of
    // two.
    auto record = [&answered](const std::vector<engine::Ref<SceneObject>>* list) { answered.push_back(list ? list->size() : 99); };
    controller->OnReceiveFloderItemBtnListener("chairs", record);
    // The name is not yet a known model, so the first call reads the folder, answers with its two
    // models and places nothing.
    EXPECT_EQ(answered, std::vector<size_t>{2});
    EXPECT_EQ(controller->allBlueprintsPre.size(), 2u);
    EXPECT_TRUE(controller->cloneObject.empty());

    // Makes "chairs" itself a known model name, which sends the same call down the other path.
    controller->allBlueprintsPre["chairs"] = controller->allBlueprintsPre["chair01"];
    controller->OnReceiveFloderItemBtnListener("chairs", record);
    // The second answer carries no list: a known name is placed at once and the folder is not read
    // again.
    EXPECT_EQ(answered, (std::vector<size_t>{2, 99}));
    ASSERT_EQ(controller->cloneObject.size(), 1u);
    EXPECT_TRUE(controller->isSelect);
    // The new copy is also the one that follows the pointer, so placing a model selects it.
    EXPECT_EQ(controller->followTarget.Get(), controller->cloneObject.front().Get());

    // Gone with the controller: its copies and its place in the button table.
    engine::Ref<SceneObject> copy = controller->cloneObject.front();
    SceneObject::Destroy(&controller->gameObject());
    world.Step(2);
    // The reference turns empty once its object is gone, which shows that the controller's copies
    // were destroyed with it.
    EXPECT_FALSE(copy);
    // The button table is static and outlives the controller, so an entry left in it would still
    // lead to a destroyed object.
    EXPECT_FALSE(ButtonManager::mEventTable.contains(BtnType::Btn_edit));
    EXPECT_FALSE(ButtonManager::mEventTable.contains(BtnType::Btn_drawMesh));
}

}  // namespace
