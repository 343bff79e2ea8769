// The placement editor's save: regions from the grid editor, the placed models sorted into
// them with their relation keys and levels, written as a layout file that reads back.
#include <gtest/gtest.h>

#include <filesystem>

#include "devtools/DrawMeshMain.h"
#include "engine/physics/BoxCollider.h"
#include "support/TempDir.h"
#include "tests/world/LayoutFixture.h"
#include "world/FileSystemManager.h"
#include "world/Model.h"

namespace {

// Saves a hand-built scene as a layout and reads the file back. The fixture installs the level and
// area tables, then sets up the parent of the placed models, the project root and an empty grid
// editor. A test describes regions with Grid, hangs models under the parent with Place, calls
// SaveMapItemData and looks at the result through Saved. Grids and models must be in place before
// the save, which takes the regions from the grid editor and the models from the parent.
class LayoutSaveTest : public layouttest::DataManagerTest {
protected:
    LayoutSaveTest() {
        tables.Row("Model", "40", {{"type", "4"}})
            .Row("Model", "50", {{"type", "5"}})
            .Row("SceneAreaItemLvModel", "4001", {{"list_id", "400"}, {"lv", "1"}, {"model_id", "40"}})
            .Row("SceneAreaItemLvModel", "4002", {{"list_id", "400"}, {"lv", "2"}, {"model_id", "40"}})
            .Row("SceneAreaItemLvModel", "5001", {{"list_id", "500"}, {"lv", "1"}, {"model_id", "50"}})
            .Row("SceneAreaItemLvModel", "5002", {{"list_id", "500"}, {"lv", "2"}, {"model_id", "50"}})
            .Row("SceneAreaItemLvModel", "5003", {{"list_id", "500"}, {"lv", "3"}, {"model_id", ""}})
            .Row("SceneArea", "7", {{"id", "7"}, {"scene_id", "1"}, {"area_id", "bar"}, {"show_level", "4"}})
            .Row("SceneAreaNumber", "7", {{"open_type", "1"}});
        tables.Install();
        parent = &engine::SceneObject::Create("EquipParent");
        FileSystemManager::ProjectRoot = dir.Str();
        engine::SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
        // Grid appends to this list, so it has to start out empty.
        DrawMeshMain::Instance()->meshSaveData = {};
        DrawMeshMain::Instance()->sceneLength = "40";
        DrawMeshMain::Instance()->sceneWidth = "30";
    }
    // The static root must not outlive dir, which is removed after this body has run.
    ~LayoutSaveTest() override { FileSystemManager::ProjectRoot.clear(); }

    // The level is passed as text, as the editor holds it, which lets a test give one that is not
    // a number.
    void Grid(const std::string& name, const std::string& level, std::vector<std::pair<int, int>> cells) {
        MeshData mesh;
        mesh.saveName = name;
        mesh.levelId = level;
        for (auto [x, z] : cells) mesh.areaMeshData.push_back({x, 0, z, name});
        DrawMeshMain::Instance()->meshSaveData.meshDataList.push_back(mesh);
    }
    // ModelKeyID is left unset here; the save has to find it from the item id.
    Model& Place(const std::string& name, int modelType, int itemId, engine::Vector3 at, const std::string& region = "") {
        auto& o = engine::SceneObject::Create(name, &parent->transform());
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::BoxCollider>();
        auto& m = o.AddComponent<Model>();
        m.ModelType = modelType;
        m.ItemID = itemId;
        m.RegionName = region;
        return m;
    }
    MapInfo Saved() { return FileSystemManager::GetInstance().GetMapData(dir.Str() + "/Assets/Resources/Stage/Map1.json"); }

    testsupport::TempDir dir;
    engine::SceneObject* parent = nullptr;
};

TEST_F(LayoutSaveTest, ModelsGoToTheirRegionsWithRelationKeysAndLevels) {
    Grid("bar", "2", {{3, 4}, {4, 4}});
    Grid("other", "1", {});
    Place("Table01", 40, 4001, {12.7f, 0.2f, -3.4f}, "bar");
    Place("Chair01", 50, 5001, {13.3f, 0, -3.4f}, "bar");   // a piece of the table
    // x 3.256 and z 4.5 fall in the cell 3,4, which belongs to "bar".
    Place("Stool01", 50, 5002, {3.256f, 0, 4.5f});          // no region: its cell's region; at its list's top
    Place("Lost01", 40, 4002, {90, 0, 90});                 // no region matches: "other"
    auto& point = Place("Point01", 900002, 0, {4, 0, 4}, "bar");
    // The tag sends this object to the region's MovePointData instead of its MapItemData.
    point.gameObject().SetTag("MovePoint");
    point.ModelKeyID = 2001;
    point.ModelLevel = 3;

    ASSERT_TRUE(DataManager::Instance().SaveMapItemData(parent->transform(), "1"));
    EXPECT_TRUE(world.Log().Contains("----- 1 Save Success-----"));
    MapInfo saved = Saved();
    ASSERT_EQ(saved.SaveRegionInfo.size(), 2u);
    const RegionSaveInfo& bar = saved.SaveRegionInfo[0];
    EXPECT_EQ(bar.RegionName, "bar");
    EXPECT_EQ(bar.RegionLevel, 2);
    EXPECT_TRUE(bar.Look);
    // The value comes from show_level in the area's row, not from the grid.
    EXPECT_EQ(bar.ShowLevel, 4);
    EXPECT_EQ(saved.SaveRegionInfo[1].RegionName, "other");
    EXPECT_EQ(saved.MapMeshLength, "40");
    // The table, the chair and the stool, in the order they were placed.
    ASSERT_EQ(bar.MapItemData.size(), 3u);
    EXPECT_EQ(bar.MapItemData[0].RelationID, "");
    // Row 4001 has list_id 400, and that list number is what is saved as the key.
    EXPECT_EQ(bar.MapItemData[0].ModelKeyID, 400);
    // The key is made from the table's position with the fractions cut off: 12.7, 0.2, -3.4 gives
    // "12", "0" and "-3" joined. The chair's own x of 13.3 would have given 13.
    EXPECT_EQ(bar.MapItemData[1].RelationID, "120-3");
    // Coordinates are rounded to two decimals, without trailing zeros: 3.256 becomes 3.26 and 4.5
    // stays 4.5.
    EXPECT_EQ(bar.MapItemData[2].StartPosition, "3.26,0,4.5");
    EXPECT_EQ(bar.MapItemData[2].ModelLevel, 0);  // the next level has no model: saved unbuilt
    EXPECT_EQ(bar.MapItemData[2].ModelType, 50);
    ASSERT_EQ(bar.MovePointData.size(), 1u);
    // A point keeps the level and key set on the object, 3 and 2001, as it has no item whose row
    // could supply them.
    EXPECT_EQ(bar.MovePointData[0].ModelLevel, 3);
    EXPECT_EQ(bar.MovePointData[0].ModelKeyID, 2001);
    ASSERT_EQ(saved.SaveRegionInfo[1].MapItemData.size(), 1u);
    EXPECT_EQ(saved.SaveRegionInfo[1].MapItemData[0].ItemID, 4002);
}

TEST_F(LayoutSaveTest, OnlyOtherHoldsEverything) {
    Grid("other", "1", {});
    // This model names "bar", but no grid has that name, so it ends up in "other" with the model
    // that names no region.
    Place("A01", 40, 4001, {1, 0, 1}, "bar");
    Place("B01", 40, 4002, {2, 0, 2});
    ASSERT_TRUE(DataManager::Instance().SaveMapItemData(parent->transform(), "1"));
    MapInfo saved = Saved();
    ASSERT_EQ(saved.SaveRegionInfo.size(), 1u);
    EXPECT_EQ(saved.SaveRegionInfo[0].RegionName, "other");
    EXPECT_EQ(saved.SaveRegionInfo[0].MapItemData.size(), 2u);
}

TEST_F(LayoutSaveTest, ABadLevelOrAPieceAloneWritesNothing) {
    // No model is placed yet, so the failure comes from the level text alone.
    Grid("bar", "two", {{0, 0}});
    EXPECT_FALSE(DataManager::Instance().SaveMapItemData(parent->transform(), "1"));
    // Without this the grid with the level "two" would remain and make the second save fail for
    // the first reason.
    DrawMeshMain::Instance()->meshSaveData = {};
    Grid("bar", "2", {{0, 0}});
    auto& alone = Place("Chair01", 50, 5001, {50, 0, 50});
    // The stool in the first test also stands apart from the table and is saved; here the collider
    // is off as well, and the save must refuse the piece.
    alone.gameObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(DataManager::Instance().SaveMapItemData(parent->transform(), "1"));
    // Checked after both refusals, so neither may leave even a partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Str() + "/Assets/Resources/Stage/Map1.json"));
}

}  // namespace
