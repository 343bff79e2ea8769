/*
 * Builds the scene tree, configuration tables and blueprints that a ModelManager works from, so a
 * test can hand it a small layout and look at the objects it makes. The constructor fills the
 * tables and creates the "AllItem" tree, then stores the templates in DataManager, which the
 * builder shares with the fixture. A test calls Layout first, then Builder, and then steps the
 * world, because the layout is read on the builder's first frame. Child and Marker then look up
 * the results under "EquipParent" and the roof node.
 */
#pragma once
// A map scene for the scene builder: "AllItem" with "EquipParent", "SelectParent" and map 1's
// roof node with its markers, preloaded blueprints (model templates, tips, smoke, bounce) and
// a real ModelManager that builds a layout given as JSON.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/DocumentAsset.h"
#include "support/BusRecorder.h"
#include "tests/world/LayoutFixture.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace buildertest {

using layouttest::Json;

// Makes a controller with one layer and a single state, which is also the default, so an animator
// given it has just one clip to play. The JSON goes through the real parser; a parse failure is
// reported with the parser's text and the null pointer is still returned.
inline std::shared_ptr<engine::AnimatorController> Controller(const std::string& state, float length) {
    std::string error;
    auto c = engine::AnimatorController::Parse(
        state, Json{{"layers", Json::array({Json{{"name", "Base Layer"},
                                                 {"default", state},
                                                 {"states", Json::array({Json{{"name", state}, {"length", length}}})}}})}}
                   .dump(),
        error);
    EXPECT_TRUE(c) << error;
    return c;
}

// One template node in the JSON form that DocumentAsset parses. Children and components default to
// empty arrays, so a bare name is enough for a leaf.
inline Json Node(const std::string& name, Json children = Json::array(), Json components = Json::array()) {
    return Json{{"name", name}, {"children", children}, {"components", components}};
}
// Component list for a node that carries a bare Animator. It names no controller; Builder assigns
// one later.
inline Json Animated() { return Json::array({Json{{"type", "Animator"}}}); }

// Tests derive from this and add table rows or a layout before they call Builder. The constructor
// creates neither a layout nor a builder, so each test chooses its own.
class SceneBuilderTest : public ::testing::Test {
protected:
    SceneBuilderTest() {
        GlobalDataManater::Instance().m_mapId = "1";
        // List 50 changes its model with the level: level 1 gives model 105 (QW1_K_chuang01) and
        // level 2 gives 106 (QW1_K_chuang02). Lists 10 and 20 keep one model for both levels (101
        // and 102), so a level change there brings no new model. Areas 5 and 6 have showInUI "0";
        // areas 3 and 4 leave the column out.
        tables.Row("Model", "100", {{"id", "100"}, {"index", "10"}, {"model", "QW1_K_matong01"}, {"type", "1"}})
            .Row("Model", "101", {{"id", "101"}, {"index", "11"}, {"model", "QW1_G_zhuozi01"}, {"type", "4"}})
            .Row("Model", "102", {{"id", "102"}, {"index", "12"}, {"model", "QW1_G_gaojiaodeng01"}, {"type", "5"}})
            .Row("Model", "103", {{"id", "103"}, {"index", "13"}, {"model", "QW1_HX_lanche01"}, {"type", "1"}})
            .Row("Model", "104", {{"id", "104"}, {"index", "14"}, {"model", "QW1_TCW01"}, {"type", "1"}})
            .Row("Model", "105", {{"id", "105"}, {"index", "15"}, {"model", "QW1_K_chuang01"}, {"type", "1"}})
            .Row("Model", "106", {{"id", "106"}, {"index", "16"}, {"model", "QW1_K_chuang02"}, {"type", "1"}})
            .Row("SceneAreaItemLvModel", "1050", {{"list_id", "50"}, {"lv", "1"}, {"item_id", "1050"}, {"model_id", "105"}})
            .Row("SceneAreaItemLvModel", "1051", {{"list_id", "50"}, {"lv", "2"}, {"item_id", "1051"}, {"model_id", "106"}})
            .Row("SceneAreaItemLvModel", "1010", {{"list_id", "10"}, {"lv", "1"}, {"item_id", "1010"}, {"model_id", "101"}})
            .Row("SceneAreaItemLvModel", "1011", {{"list_id", "10"}, {"lv", "2"}, {"item_id", "1011"}, {"model_id", "101"}})
            .Row("SceneAreaItemLvModel", "1020", {{"list_id", "20"}, {"lv", "1"}, {"item_id", "1020"}, {"model_id", "102"}})
            .Row("SceneAreaItemLvModel", "1021", {{"list_id", "20"}, {"lv", "2"}, {"item_id", "1021"}, {"model_id", "102"}})
            .Row("SceneArea", "3", {{"id", "3"}, {"scene_id", "1"}, {"area_id", "room_1"}})
            .Row("SceneArea", "4", {{"id", "4"}, {"scene_id", "1"}, {"area_id", "ski_resort"}})
            .Row("SceneArea", "5", {{"id", "5"}, {"scene_id", "1"}, {"area_id", "hidden"}, {"showInUI", "0"}})
            .Row("SceneArea", "6", {{"id", "6"}, {"scene_id", "1"}, {"area_id", "manager_area"}, {"showInUI", "0"}});
        tables.Install();

        // The lookups depend on these names and on this nesting: the roof hangs under QW1_dizuo,
        // not directly under AllItem.
        auto& all = engine::SceneObject::Create("AllItem");
        equip = &engine::SceneObject::Create("EquipParent", &all.transform());
        engine::SceneObject::Create("SelectParent", &all.transform());
        auto& base = engine::SceneObject::Create("QW1_dizuo", &all.transform());
        roof = &engine::SceneObject::Create("QW1_wuding", &base.transform());
        // The markers start inactive, so one that a test finds active was switched on after the
        // set-up.
        for (const char* marker : {"bar|CanBuild", "bar|CanNotBuild", "bar|Building", "room_1|CanBuild"})
            engine::SceneObject::Create(marker, &roof->transform()).SetActive(false);
        auto& open = engine::SceneObject::Create("RegionOpenTips", &roof->transform());
        for (const char* marker : {"bar|Open", "bar|Close"}) engine::SceneObject::Create(marker, &open.transform());
        auto& checkIn = engine::SceneObject::Create("RegionCheckInType", &roof->transform());
        // Two objects are named room_1: this one under RegionCheckInType and the next one directly
        // under the roof. A lookup has to go by path to tell them apart.
        engine::SceneObject::Create("room_1", &checkIn.transform()).SetActive(false);
        engine::SceneObject::Create("room_1", &roof->transform()).SetActive(false);  // the dirt marker
        engine::SceneObject::Create("QW_JB_wudingqiang", &roof->transform());
        engine::SceneObject::Create("QW_JB_kaifang", &roof->transform()).SetActive(false);
        engine::SceneObject::Create("DG_lamp01", &all.transform()).SetActive(false);

        // The node names match the "model" column of the Model rows above, which is how a row
        // leads to its template. NoRow01 is the exception: it is a template without a row.
        Blueprint("itemblueprints0",
                  Node("itemblueprints0",
                       Json::array({Node("QW1_K_matong01"), Node("QW1_G_zhuozi01"), Node("QW1_G_gaojiaodeng01"),
                                    Node("QW1_HX_lanche01", Json::array({Node("Course", Json::array(), Animated())})),
                                    Node("QW1_TCW01", Json::array({Node("Sign"), Node("Barrier", Json::array(), Animated()),
                                                                   Node("EFF_light")})),
                                    Node("QW1_K_chuang01"), Node("QW1_K_chuang02"), Node("NoRow01")})));
        Blueprint("tips", Node("Tips", Json::array({Node("QW_UI_xiujian"), Node("QW_UI_zhaoping"),
                                                    Node("QW_UI_dingdan"), Node("QW_UI_qingsao")})));
        // The same four names as the children of the tips template, which Blueprint stores as
        // inactive.
        for (const char* icon : {"QW_UI_xiujian", "QW_UI_zhaoping", "QW_UI_dingdan", "QW_UI_qingsao"})
            tipsOff.push_back(icon);
        Blueprint("yanwu", Node("EFF_wupinyanwu"));
        Blueprint("tandong", Node("tandong", Json::array({Node("Bounce", Json::array(), Animated())})));
    }

    // Stores a template under its key, replacing an earlier one. The root is taken by value, so
    // switching off the children of "tips" changes just this copy. ASSERT_TRUE needs a void
    // function and leaves this helper alone; the caller carries on.
    void Blueprint(const std::string& key, Json root) {
        if (key == "tips")
            for (auto& child : root["children"]) child["active"] = false;
        auto doc = engine::DocumentAsset::Parse(key, Json{{"kind", "template"}, {"root", root}}.dump());
        ASSERT_TRUE(doc) << key;
        DataManager::Instance().ConfigurationBlueprints[key] = doc;
    }
    // Wraps the regions in the "SaveRegionInfo" object and stores them as plain text, beside the
    // templates in the same map. Call it before the builder's first frame, or there is no layout
    // to build.
    void Layout(const Json& regions, const std::string& key = "Map1") {
        DataManager::Instance().ConfigurationBlueprints[key] =
            std::make_shared<engine::TextAsset>(key, Json{{"SaveRegionInfo", regions}}.dump());
    }
    // The builder, with the animators of its templates given their controllers; its first
    // frame builds the layout.
    ModelManager& Builder() {
        auto& b = engine::SceneObject::Create("ModelManager").AddComponent<ModelManager>();
        engine::SceneObject* set = b.Blueprint("itemblueprints0");
        for (auto* a : set->GetComponentsInChildren<engine::Animator>(true)) {
            // Two templates in this set carry an Animator. The one on "Course" gets the state
            // QW1_lanche with length 10; the other, "Barrier", falls to the second branch and gets
            // QW1_tingchegan with length 2. An animator added to another template would take that
            // second branch too.
            const std::string owner = a->gameObject().Name();
            a->SetController(owner == "Course" ? Controller("QW1_lanche", 10) : Controller("QW1_tingchegan", 2));
        }
        for (auto* a : b.Blueprint("tandong")->GetComponentsInChildren<engine::Animator>(true))
            a->SetController(Controller("bounce", 0.5f));
        return b;
    }
    // Direct children of EquipParent in their order, including those already marked for
    // destruction. The pointers are borrowed and hold just while the scene keeps the objects.
    std::vector<engine::SceneObject*> Children() const {
        std::vector<engine::SceneObject*> out;
        for (const auto& c : equip->Children()) out.push_back(c.get());
        return out;
    }
    // Skips objects that are being destroyed, since a replaced model can still be in the list
    // under the same name. Returns the first live match, or null.
    engine::SceneObject* Child(const std::string& name) const {
        for (auto* c : Children())
            if (c->Name() == name && !c->IsDestroying()) return c;
        return nullptr;
    }
    // The path starts at the roof node, so "room_1" is the dirt marker and not its namesake under
    // RegionCheckInType. Returns null when nothing is there.
    engine::SceneObject* Marker(const std::string& path) const {
        engine::Transform* t = roof->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }

    // Declared first, so the world exists before the tables and before the constructor body
    // creates objects, and it outlives the tables at the end.
    coretest::CoreWorld world;
    worldtest::Tables tables;
    engine::SceneObject* equip = nullptr;
    engine::SceneObject* roof = nullptr;
    std::vector<std::string> tipsOff;
};

}  // namespace buildertest
