// Map 1's shipped character content, packed as the build packs it: the catalogue loads every
// template into its pools, and the behaviour, prop and look rows name only steps, props,
// templates, materials, regions, way-point types and animation states that exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "characters/AIActionTable.h"
#include "characters/ActionBase.h"
#include "core/Define.h"
#include "characters/NPCPointType.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/ObjectPoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/ShippedContent.h"
#include "tests/characters/ShippedContentFixture.h"

namespace {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
using Json = nlohmann::ordered_json;

// Cross-checks the packed tables of map 1 against one another and against the assets they name.
// Most checks gather the valid names or ids into sets and then walk a table's rows, with the row
// id as trace so that a failure points at its row. Two tests go further and fill the object pools:
// they call NewAIAssetLoad::Init, step the world until the lists hold as many entries as the
// catalogue has rows, and only then take copies from the pool. The static helpers read through the
// shared ExcelDataHelper.
class ShippedCharacters : public charactertest::ShippedContentTest {
protected:

    static Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }
    static std::string Cell(const RowData& row, const char* column) { return Tables().GetValue(&row, column); }
    // Throws for a table that is absent, so callers can use the reference without a null check and
    // the test fails with the table's name.
    static const TableData& Table(const char* name) {
        const TableData* t = Tables().GetTable(name);
        if (!t) throw std::runtime_error(std::string("no table ") + name);
        return *t;
    }
    // An empty kind means no filter on kind: "item" alone collects every item row, while "human"
    // with "head" leaves the bodies out.
    static std::set<std::string> Catalogue(const std::string& type, const std::string& kind = "") {
        std::set<std::string> out;
        for (const RowData& r : Table("NewNPCInfos").rowList)
            if (Cell(r, "type") == type && (kind.empty() || Cell(r, "kind") == kind)) out.insert(Cell(r, "name"));
        return out;
    }
    // Collects state names over all layers of the controller without keeping the layer. If the
    // controller does not load, the set is empty, so a caller has to tell that case from a missing
    // state.
    static std::set<std::string> States() {
        std::set<std::string> out;
        auto controller = engine::BuiltinResources::Load<engine::AnimatorController>("NPCCharacter");
        if (!controller) return out;
        for (const auto& layer : controller->Layers())
            for (const auto& s : layer.states) out.insert(s.name);
        return out;
    }
};

TEST_F(ShippedCharacters, TheCatalogueFillsEveryListAndPoolFromThePackedTemplates) {
    const TableData& infos = Table("NewNPCInfos");
    NewAIAssetLoad::Init();
    const size_t rows = infos.rowList.size();
    // Each catalogue row ends up in one of these six lists, so their sum is the progress of the
    // load.
    auto loaded = [] {
        return NewAIAssetLoad::bodyList.size() + NewAIAssetLoad::headList.size() + NewAIAssetLoad::itemList.size() +
               NewAIAssetLoad::effList.size() + NewAIAssetLoad::bubbleList.size() + NewAIAssetLoad::carList.size();
    };
    // Init does not finish the load by itself; the world has to be stepped. A row that never
    // arrives keeps the sum short, and the message then shows how far it got. Pool copies may be
    // taken only after this.
    ASSERT_TRUE(world.StepUntil([&] { return loaded() == rows; }, 30, 20000)) << loaded() << " of " << rows;
    EXPECT_FALSE(world.Log().Contains("Error!"));

    // A body for every age and sex.
    std::set<std::pair<std::string, std::string>> looks;
    for (const auto& b : NewAIAssetLoad::bodyList) looks.insert({b.age, b.sex});
    // Compared as a whole set, so both a missing pair and an unexpected age or sex fail. Several
    // bodies with the same pair count once.
    EXPECT_EQ(looks, (std::set<std::pair<std::string, std::string>>{{"0", "0"}, {"0", "1"}, {"1", "0"}, {"1", "1"}}));
    EXPECT_GE(NewAIAssetLoad::carList.size(), 3u);

    for (const RowData& r : infos.rowList) {
        const std::string name = Cell(r, "name");
        SCOPED_TRACE(name);
        engine::SceneObject* copy = ObjectPoolManager::Instance().GetObject(name);
        ASSERT_NE(copy, nullptr);
        // The copy has to carry the catalogue name exactly, with nothing appended by the copying.
        EXPECT_EQ(copy->Name(), name);
        // Characters need a child called Mesh, where the role test below finds the renderer, and
        // an animator that already has its controller.
        if (Cell(r, "type") == "human") {
            ASSERT_NE(copy->transform().Find("Mesh"), nullptr);
            auto* animator = copy->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_NE(animator->controller(), nullptr);
        }
    }
    // The speech bubble's picture sits where the bubble code looks for it.
    engine::SceneObject* bubble = ObjectPoolManager::Instance().GetObject("QW1_qipao");
    EXPECT_NE(bubble->transform().Find("QW1_qipao002/QW1_qipao009"), nullptr);
}

TEST_F(ShippedCharacters, ActionRowsNameOnlyWhatExists) {
    const TableData& actions = Table("HotelAIAction");
    std::set<std::string> ids;
    for (const RowData& r : actions.rowList) {
        EXPECT_EQ(r.id, Cell(r, "action_id"));
        // The second member of insert's result is false for an id already seen, so duplicates fail
        // here. The set is completed before the next loop because an action may name a row further
        // down the table.
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
    }
    for (const char* must : {"1058", "1100"}) EXPECT_TRUE(ids.count(must)) << must;

    // Way-point types by region: the layout's records, and the types the scene builder adds at
    // placed models (beds, seats, parking spaces).
    std::map<std::string, std::set<int>> pointTypes;
    const Json layout = Json::parse(testsupport::ShippedContent("Json/Map1.json"));
    // Layout records store the type with 900000 added: a ModelType of 900012 is entered as type 12
    // of its region.
    for (const auto& region : layout["SaveRegionInfo"])
        for (const auto& p : region["MovePointData"])
            pointTypes[region["RegionName"].get<std::string>()].insert(p["ModelType"].get<int>() - 900000);
    const std::set<int> builderTypes = {10, 12, 13, 18};
    std::set<std::string> areas;
    for (const RowData& r : Table("SceneArea").rowList)
        if (Cell(r, "scene_id") == "1") areas.insert(Cell(r, "area_id"));

    const std::set<std::string> states = States();
    ASSERT_FALSE(states.empty());
    std::set<int> personTypes, vehicleTypes;
    for (const RowData& r : actions.rowList) {
        SCOPED_TRACE(r.id);
        // Rows whose id starts with 3 belong to vehicles. Their action types are gathered
        // separately and their animation names are not checked against the character's states.
        const bool vehicle = r.id[0] == '3';
        for (int k = 1; k <= 8; ++k) {
            const std::string cell = Cell(r, ("nextAction" + std::to_string(k)).c_str());
            // One cell can hold several alternatives, each with a following action and a
            // condition. The condition may join several ids with an ampersand, and each must have
            // a row except "0", which is skipped.
            for (const auto& alt : AIActionTable::ParseNextAction(cell)) {
                EXPECT_TRUE(ids.count(alt.actionId)) << cell;
                for (const std::string& condition : ExtensionString::ToStrArray2(alt.condition, '&')) {
                    if (condition == "0") continue;
                    EXPECT_NE(Tables().GetRow("HotelAICondition", "id", condition), nullptr) << cell;
                }
            }
        }
        // An empty type starts nothing: the row only waits, dresses or gathers.
        if (!Cell(r, "action_type").empty())
            (vehicle ? vehicleTypes : personTypes).insert(ExtensionString::ToInt(Cell(r, "action_type")));
        const int end = ExtensionString::ToInt(Cell(r, "end_type"));
        EXPECT_GE(end, 0);
        EXPECT_LE(end, 3);

        std::string area = Cell(r, "area_id");
        // Neither a cell with several areas nor the word room is itself an area id, so room_1 is
        // checked in their place, for its existence as well as its way points.
        if (area.find('|') != std::string::npos || area == "room") area = "room_1";
        if (!area.empty()) {
            EXPECT_TRUE(areas.count(area)) << area;
            // A type passes if the layout has a record for it in this area, or if it is among
            // builderTypes, whichever the area. Indexing the map adds an empty set for an area
            // without records, so only the second way is left there.
            for (int t : AIActionTable::PointTypes(Cell(r, "targetPoint_type")))
                EXPECT_TRUE(pointTypes[area].count(t) || builderTypes.count(t)) << area << " type " << t;
        }
        const std::string props = Cell(r, "prop_id");
        size_t start = 0;
        // Splits the cell at each hash sign: for "a#b" the first pass takes a and sets start to 2,
        // the second finds no further sign, takes b and leaves the loop. An empty cell never
        // enters it.
        while (!props.empty()) {
            const size_t hash = props.find('#', start);
            const std::string id = props.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
            EXPECT_NE(AIActionTable::GetPropRow(id), nullptr) << id;
            if (hash == std::string::npos) break;
            start = hash + 1;
        }
        const std::string anim = Cell(r, "animate_name");
        if (!vehicle && !anim.empty()) {
            EXPECT_TRUE(states.count(anim)) << anim;
        }
    }
    // Every action type of persons is exercised.
    EXPECT_EQ(personTypes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13}));
    EXPECT_EQ(vehicleTypes, (std::set<int>{1, 2, 8, 10}));
}

TEST_F(ShippedCharacters, PropAndLookRowsNameCataloguedTemplatesAndShippedMaterials) {
    const std::set<std::string> items = Catalogue("item"), heads = Catalogue("human", "head"),
                                bodies = Catalogue("human", "body");
    const std::set<std::string> states = States();
    std::set<std::string> ages, sexes;
    for (const RowData& r : Table("HotelAIProp").rowList) {
        SCOPED_TRACE(r.id);
        // A prop's model has to be catalogued as an item; a head or body of that name would not
        // do.
        EXPECT_TRUE(items.count(Cell(r, "model_name"))) << Cell(r, "model_name");
        const std::string anim = Cell(r, "animate_name");
        if (!anim.empty()) {
            EXPECT_TRUE(states.count(anim)) << anim;
        }
        ages.insert(Cell(r, "age"));
        sexes.insert(Cell(r, "sex"));
    }
    // Props use a third value, 2, for age and sex, which the bodies in the catalogue do not have.
    EXPECT_EQ(ages, (std::set<std::string>{"0", "1", "2"}));
    EXPECT_EQ(sexes, (std::set<std::string>{"0", "1", "2"}));

    std::set<std::string> codes;
    for (const RowData& r : Table("HotelAIRole").rowList) {
        SCOPED_TRACE(r.id);
        codes.insert(Cell(r, "model_ident"));
        EXPECT_TRUE(heads.count(Cell(r, "role_head"))) << Cell(r, "role_head");
        EXPECT_TRUE(bodies.count(Cell(r, "model_name"))) << Cell(r, "model_name");
        // The role_pic cell is a bare name that GetMaterialPath turns into a path; loading it
        // shows that the material is really in the packed content.
        EXPECT_NE(AssetManager::Instance().LoadAsset<engine::Material>(GameConfigs::GetMaterialPath(Cell(r, "role_pic"))),
                  nullptr)
            << Cell(r, "role_pic");
    }
    // These codes are a minimum: further ones in the table are accepted, unlike the exact sets
    // above.
    for (const char* code : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "13", "14", "15"})
        EXPECT_TRUE(codes.count(code)) << code;
}

TEST_F(ShippedCharacters, ConditionRowsUseKnownTypesAndNameMap1Areas) {
    std::set<std::string> areas;
    for (const RowData& r : Table("SceneArea").rowList)
        if (Cell(r, "scene_id") == "1") areas.insert(Cell(r, "area_id"));
    const std::set<std::string> types = {"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                         "10", "11", "12", "13", "14", "15", "19", "20"};
    // For these condition types value1 names an area and is looked up. The word room is let
    // through, since it is no area id of its own.
    const std::set<std::string> byArea = {"2", "6", "7", "11", "12", "13", "20"};
    std::set<std::string> shipped;
    for (const RowData& r : Table("HotelAICondition").rowList) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(r.id, Cell(r, "id"));
        const std::string type = Cell(r, "condition_type");
        EXPECT_TRUE(types.count(type)) << type;
        shipped.insert(type);
        const std::string area = Cell(r, "value1");
        if (byArea.count(type) && area != "room") {
            EXPECT_TRUE(areas.count(area)) << area;
        }
        if (type == "1" || type == "7" || type == "12") {
            // Types 7 and 12 need at least one point type in value2; the last term lets type 1
            // pass whatever its value2 holds.
            EXPECT_FALSE(AIActionTable::PointTypes(Cell(r, "value2")).empty() && type != "1");
        }
    }
    EXPECT_EQ(shipped, types);  // every type has a row
    // The night that the behaviour rows and the population rows name.
    const RowData* night = Tables().GetRow("HotelAICondition", "id", "10027");
    ASSERT_NE(night, nullptr);
    EXPECT_EQ(Cell(*night, "condition_type"), "1");
    EXPECT_EQ(Cell(*night, "value1"), "2200");
    EXPECT_EQ(Cell(*night, "value2"), "600");
}

TEST_F(ShippedCharacters, EveryRoleLookAndBubblePictureComesFromThePackedContent) {
    NewAIAssetLoad::Init();
    const size_t rows = Table("NewNPCInfos").rowList.size();
    // The pools must be full first, because the loop takes a body for every role and the head
    // change names a template too.
    ASSERT_TRUE(world.StepUntil([&] { return NewAIAssetLoad::bodyList.size() + NewAIAssetLoad::headList.size() +
                                                 NewAIAssetLoad::itemList.size() + NewAIAssetLoad::effList.size() +
                                                 NewAIAssetLoad::bubbleList.size() + NewAIAssetLoad::carList.size() ==
                                             rows; },
                                30, 20000));
    for (const RowData& r : Table("HotelAIRole").rowList) {
        SCOPED_TRACE(r.id);
        auto& root = engine::SceneObject::Create("npc" + r.id);
        engine::SceneObject* body = ObjectPoolManager::Instance().GetObject(Cell(r, "model_name"));
        ASSERT_NE(body, nullptr);
        body->transform().SetParent(&root.transform(), false);
        auto* mesh = body->transform().Find("Mesh")->gameObject().GetComponent<engine::Renderer>();
        // Looked at before ChangeBodyModel, so that the material seen is the one the template
        // brought along and not the role's.
        ASSERT_NE(mesh->sharedMaterial(), nullptr) << "the template's own look";
        auto& person = root.AddComponent<ActionBase>();
        person.Init();
        person.ChangeHeadModel(Cell(r, "role_head"));
        // The head is changed by template name but the body by material name. BaseBody therefore
        // holds role_pic, not the model_name of the copy taken from the pool.
        person.ChangeBodyModel(Cell(r, "role_pic"));
        person.InitShadowTran();
        EXPECT_EQ(person.npcData.BaseBody, Cell(r, "role_pic"));
        EXPECT_EQ(person.npcData.BaseHead, Cell(r, "role_head"));
        EXPECT_TRUE(person.npcGameComponent.ShadowTran);
        for (const auto* list : {&Define::MoodList, &Define::BubbleList})
            for (const auto& picture : *list) person.SetBubbleStage(picture, "0");
        // All pictures of both lists are requested without a frame in between; after twelve frames
        // none may be left waiting in BubbleList.
        world.Step(12);
        EXPECT_TRUE(person.npcData.BubbleList.empty());
    }
    // Checked once after the loop, so it covers the loading and every role together.
    EXPECT_FALSE(world.Log().Contains("Error!"));
}

}  // namespace
