// The layout store: parsing a layout into regions, facilities and way points, the sort that
// fixes facility ids, the builder calls, and broken layouts survived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/core/CoreWorld.h"
#include "support/TempDir.h"
#include "tests/world/LayoutFixture.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/ModelManager.h"

namespace {

using layouttest::DataManagerTest;
using layouttest::Item;
using layouttest::Region;
using Json = nlohmann::ordered_json;

TEST_F(DataManagerTest, RegionsFacilitiesAndWayPointsOfALayout) {
    // The current map id selects the shift taken off the way points, so it must be set before the
    // load.
    GlobalDataManater::Instance().m_mapId = "2";
    Json map{{"SaveRegionInfo",
              Json::array({Region("room1", false,
                                  Json::array({Item(10, 3011, 301, 0, "1,0,1"), Item(10, 4011, 401, 2, "2,0,2"),
                                               Item(10, 9999, 999, 1, "3,0,3", "120-3")}),
                                  Json::array({Item(900030, 0, 2001, 0, "12.5,0,3|14,0,3")})),
                           Region("room2", true, Json::array({Item(11, 3012, 301, 2, "5,0,5")}))})},
             {"MapMeshLength", "40"},
             {"MapMeshWidth", "30"}};
    Preload("Map2", map.dump());

    auto details = DataManager::Instance().LoadMapItemData("Map2", false);
    ASSERT_TRUE(details);
    // The caller gets the store's own record, not a copy, so later operations on the store show in
    // it.
    EXPECT_EQ(details, DataManager::Instance().MapDetails);
    ASSERT_EQ(details->UnlockRegionInfo.size(), 1u);
    EXPECT_EQ(details->UnlockRegionInfo[0]->RegionName, "room1");
    EXPECT_EQ(details->UnlockRegionInfo[0]->ShowLevel, 3);
    ASSERT_EQ(details->LockRegionInfo.size(), 1u);
    EXPECT_EQ(details->LockRegionInfo[0]->RegionName, "room2");

    // Sorted by icon_sort (9 before 5); the related piece is in no list; a level-0 facility
    // takes the item of its list's first level.
    const auto& room1 = *details->MapItemDetails.get("room1");
    // Two of three: item 9999 carries the relation key "120-3", which makes it a piece of another
    // model and not a facility with an index of its own.
    ASSERT_EQ(room1.size(), 2u);
    EXPECT_EQ(room1[0]->ItemID, 4011);
    EXPECT_EQ(room1[0]->ModelLevel, 2);
    EXPECT_EQ(room1[1]->ItemID, 3011);
    EXPECT_EQ(room1[1]->ModelLevel, 0);
    EXPECT_EQ(room1[1]->FunctionType, 1);
    EXPECT_EQ(room1[1]->RegionName, "room1");
    EXPECT_FLOAT_EQ(room1[1]->StartPosition.at(0).x, 1);  // facilities stay in layout coordinates
    EXPECT_EQ(details->MapItemDetails.get("room2")->at(0)->FunctionType, 4);

    // Way points: type less 900000, every '|' position less the map shift.
    const auto& points = *details->MovePointDetails.get("room1");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->ModelType, 30);
    ASSERT_EQ(points[0]->StartPosition.size(), 2u);
    // The shift of map "2" is 66.6 in x and 73.4 in z: 12.5 - 66.6 = -54.1, 3 - 73.4 = -70.4, and
    // for the second position 14 - 66.6 = -52.6.
    EXPECT_NEAR(points[0]->StartPosition[0].x, -54.1f, 1e-4);
    EXPECT_NEAR(points[0]->StartPosition[0].z, -70.4f, 1e-4);
    EXPECT_NEAR(points[0]->StartPosition[1].x, -52.6f, 1e-4);
    // x is far below 100 and the height is 0, so both numbers stay at 1.
    EXPECT_EQ(points[0]->ZoneAndFloor, (std::vector<int>{1, 1}));
    // A region without points still has an entry, so a lookup by region name finds an empty list
    // instead of nothing.
    EXPECT_TRUE(details->MovePointDetails.get("room2")->empty());

    // Regions built with their lock; only built facilities created, hidden in a locked region.
    EXPECT_EQ(builder->regions, (std::vector<std::pair<std::string, bool>>{{"room1", false}, {"room2", true}}));
    // Three facilities are in the lists but 3011 is at level 0, not yet built, so the builder
    // hears of 4011 and 3012 alone.
    ASSERT_EQ(builder->items.size(), 2u);
    EXPECT_EQ(builder->items[0].itemId, 4011);
    EXPECT_FALSE(builder->items[0].isLock);
    EXPECT_EQ(builder->items[1].region, "room2");
    EXPECT_TRUE(builder->items[1].isLock);
    EXPECT_EQ(builder->finished, std::vector<std::string>{"Map2"});
}

TEST_F(DataManagerTest, ExportParsesWithoutBuildingRegionsButCreatesBuiltFacilities) {
    Preload("Map1", Json{{"SaveRegionInfo", Json::array({Region("a", false, Json::array({Item(10, 3012, 301, 2, "1,0,1")}))})}}
                        .dump());
    // The second argument marks an export: the region calls are left out, yet the level 2 facility
    // still reaches the builder.
    DataManager::Instance().LoadMapItemData("Map1", true);
    EXPECT_TRUE(builder->regions.empty());
    EXPECT_EQ(builder->items.size(), 1u);
}

TEST_F(DataManagerTest, EqualSortKeysKeepLayoutOrder) {
    // Three facilities with icon_sort 5 around one with 9: the ids the server knows depend on
    // the order, so equal keys must not be shuffled.
    Json items = Json::array({Item(10, 3012, 301, 1, "1,0,1"), Item(10, 5011, 501, 1, "2,0,2"),
                              Item(10, 4011, 401, 1, "3,0,3"), Item(10, 6011, 601, 1, "4,0,4")});
    Preload("Map1", Json{{"SaveRegionInfo", Json::array({Region("a", false, items)})}}.dump());
    auto details = DataManager::Instance().LoadMapItemData("Map1", false);
    std::vector<int> ids;
    for (const auto& i : *details->MapItemDetails.get("a")) ids.push_back(i->ItemID);
    // 4011 moves to the front for its 9, and the other three keep their order in the layout. If
    // two of them changed places, a level the server sends for an index would land on the wrong
    // facility.
    EXPECT_EQ(ids, (std::vector<int>{4011, 3012, 5011, 6011}));
}

TEST_F(DataManagerTest, BrokenLayoutsAreLoggedAndTheRestIsBuilt) {
    engine::LogCapture log;
    // Of three facilities one has two numbers and one has a letter, which leaves 5011. The way
    // point has a good first position, but one bad position drops the whole point, since half a
    // path would lead elsewhere.
    Json bad = Region("a", false,
                      Json::array({Item(10, 3012, 301, 1, "1,0"), Item(10, 4011, 401, 1, "x,0,1"),
                                   Item(10, 5011, 501, 1, "2,0,2")}),
                      Json::array({Item(900001, 0, 0, 0, "1,2,3|oops")}));
    Json noCells = Region("b", false, Json::array({Item(10, 6011, 601, 1, "1,0,1")}));
    // A region without grid cells is dropped together with its facility, which is sound in itself.
    noCells["AreaMeshData"] = Json::array();
    // The region named "other" is the exception: it is kept without cells.
    Json other = Region("other", false, Json::array({Item(10, 6011, 601, 1, "1,0,1")}));
    other["AreaMeshData"] = Json::array();
    // A field of the wrong kind costs that field, not the region: "c" is still listed, without
    // facilities.
    Json wrongKinds = Region("c", false, Json::array());
    wrongKinds["Look"] = "yes";
    wrongKinds["MapItemData"] = 5;
    // The second "a" tests a repeated name, and the 7 is no region at all. "other" comes last to
    // prove that reading goes on after both.
    Preload("Map1", Json{{"SaveRegionInfo", Json::array({bad, noCells, wrongKinds, bad, 7, other})}}.dump());

    auto details = DataManager::Instance().LoadMapItemData("Map1", false);
    ASSERT_EQ(details->MapItemDetails.get("a")->size(), 1u);
    EXPECT_EQ(details->MapItemDetails.get("a")->at(0)->ItemID, 5011);
    EXPECT_TRUE(details->MovePointDetails.get("a")->empty());
    EXPECT_FALSE(details->MapItemDetails.contains("b"));
    EXPECT_TRUE(details->MapItemDetails.contains("c"));
    EXPECT_EQ(details->MapItemDetails.get("other")->size(), 1u);
    // Once, although the bad region appears twice: the repeated name is refused before its
    // facilities are parsed.
    EXPECT_EQ(log.Count("StartPosition '1,0' is not x,y,z"), 1u);
    EXPECT_EQ(log.Count("StartPosition 'x,0,1' is not x,y,z"), 1u);
    EXPECT_EQ(log.Count("region 'b': no grid cells"), 1u);
    EXPECT_EQ(log.Count("a second region of that name"), 1u);
    EXPECT_EQ(log.Count("'Look' is not true or false"), 1u);
    EXPECT_EQ(log.Count("'MapItemData' is not a list"), 1u);
    // Problems inside a layout still end in a finished build, unlike a layout that cannot be read
    // as a whole.
    EXPECT_EQ(builder->finished, std::vector<std::string>{"Map1"});

}

// A layout that cannot be read as a whole is a failure that reaches the caller: no map is
// built from it and the build is not finished, so nobody is told the map has loaded.
TEST_F(DataManagerTest, AnUnreadableOrMissingLayoutThrowsAndFinishesNoBuild) {
    Preload("Map1", Json{{"SaveRegionInfo", Json::array({Region("a", false, Json::array())})}}.dump());
    Preload("Map5", Json::array({1, 2}).dump());
    // The preloaded table can hold assets of other kinds under a layout's key; this one is a
    // document and has no text to parse.
    DataManager::Instance().ConfigurationBlueprints["Map6"] =
        engine::DocumentAsset::Parse("Map6", R"({"kind":"template","root":{"name":"Map6"}})");
    // "Map4" is in no preloaded table, and the last key is a file path that does not exist; both
    // must end in the same kind of message, naming the key as it was given.
    const struct {
        const char* key;
        const char* text;  // what the failure names
    } cases[] = {
        {"Map3", "layout Map3: "},                               // not JSON at all
        {"Map5", "layout Map5: "},                               // JSON, but no layout record
        {"Map6", "layout Map6: the preloaded asset is no text"},
        {"Map4", "layout Map4: no such layout"},
        {"/nowhere/Map9.json", "layout /nowhere/Map9.json: no such layout"},
    };
    Preload("Map3", "{not json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Loading a good map before each case leaves regions in the store that the failing load
        // has to clear away.
        DataManager::Instance().LoadMapItemData("Map1", false);  // a good map first
        ASSERT_EQ(builder->finished.size(), 1u);
        // Emptied so that the checks after the failure see the second load alone.
        builder->finished.clear();
        builder->regions.clear();
        try {
            DataManager::Instance().LoadMapItemData(c.key, false);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can match at the very start only, which makes this a prefix
            // test; what the parser adds after the colon is left open.
            EXPECT_EQ(std::string(e.what()).rfind(c.text, 0), 0u) << e.what();
        }
        EXPECT_TRUE(builder->finished.empty());
        EXPECT_TRUE(builder->regions.empty());
        // The good map's regions are not kept for the map that failed.
        EXPECT_TRUE(DataManager::Instance().MapDetails->UnlockRegionInfo.empty());
    }
}

TEST(DataManagerHelpers, ZoneFloorRelationKeysAndNumberLists) {
    // The limits belong to the lower side: exactly 100 and 4 are still zone 1 and floor 1, and the
    // next line steps just over both.
    EXPECT_EQ(DataManager::GetPointZoneAndFloor({100, 4, 0}), (std::vector<int>{1, 1}));
    EXPECT_EQ(DataManager::GetPointZoneAndFloor({100.01f, 4.01f, 0}), (std::vector<int>{2, 2}));
    // Each number is cut toward zero and the three are joined without a separator: -0.6 becomes 0,
    // 7.9 becomes 7. Rounding down would give "-107", and pieces saved under the old key would
    // lose their parent.
    EXPECT_EQ(DataManager::RelationKey({-0.6f, 0, 7.9f}), "007");
    EXPECT_EQ(DataManager::RelationKey({12.7f, 0.2f, -3.4f}), "120-3");
    // The text must hold exactly the asked count of finite numbers. Blanks around a number and
    // exponents pass; a missing, extra or empty part, trailing letters and nan do not.
    const struct {
        const char* text;
        size_t count;
        bool ok;
    } cases[] = {{"1,2,3", 3, true}, {" 1.5, -2 ,3e1", 3, true}, {"1,2", 3, false}, {"1,2,3,4", 3, false},
                 {"1,,3", 3, false}, {"1,2,3x", 3, false},     {"", 3, false},    {"nan,1,1", 3, false},
                 {"0,0,0,1", 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Room for four, the largest count in the table (a rotation).
        float out[4];
        EXPECT_EQ(DataManager::ParseNumbers(c.text, out, c.count), c.ok);
    }
}

TEST(FileSystemManagerTest, LayoutWrittenInUtf16ReadsBackTheSame) {
    testsupport::TempDir dir;
    const auto& root = dir.Path();
    // The root is static and shared by every user of the class, so it is set before the first save
    // and cleared at the end of the test.
    FileSystemManager::ProjectRoot = root.string();
    MapInfo info;
    RegionSaveInfo region;
    // Text outside ASCII, so that a wrong conversion to or from UTF-16 would show in the name.
    region.RegionName = "客房";
    region.AreaMeshData.push_back({1, 0, 2, "客房"});
    ItemInfo item;
    item.ModelType = 10;
    item.StartPosition = "1.25,0,-3";
    region.MapItemData.push_back(item);
    info.SaveRegionInfo.push_back(region);
    info.MapMeshLength = "40";
    auto& files = FileSystemManager::GetInstance();
    ASSERT_TRUE(files.SerializeObjectToJson(info, "Map9"));
    std::string path = root.string() + "/" + FileSystemManager::GetPath(FileSystemManager::FileType::FILE_JSON, "Map9");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Read back as a development tool would, by path.
    MapInfo back = files.GetMapData(path);
    ASSERT_EQ(back.SaveRegionInfo.size(), 1u);
    EXPECT_EQ(back.SaveRegionInfo[0].RegionName, "客房");
    EXPECT_EQ(back.SaveRegionInfo[0].MapItemData.at(0).StartPosition, "1.25,0,-3");
    // Comparing the JSON of both covers each field that is written out, not just the ones set
    // above.
    EXPECT_EQ(back.ToJson(), info.ToJson());
    // A name that would leave the folder is refused.
    EXPECT_FALSE(files.SerializeObjectToJson(info, "../escape"));

    SaveMeshData grid;
    grid.mapId = "1";
    MeshData mesh;
    mesh.saveName = "room1";
    mesh.levelId = "2";
    mesh.areaMeshData.push_back({3, 0, 4, "room1"});
    grid.meshDataList.push_back(mesh);
    // One fractional and one whole value, which both formats have to bring back unchanged.
    grid.scrollPosition = {1.5f, 250};
    for (auto type : {FileSystemManager::FileType::FILE_XML, FileSystemManager::FileType::FILE_BINARY}) {
        SCOPED_TRACE(static_cast<int>(type));
        files.SaveConfig(grid, type, "grid");
        SaveMeshData read;
        std::string file = root.string() + "/" + FileSystemManager::GetPath(type, "grid");
        // Each format has its own reader, so the reader must match the type the file was saved
        // with.
        bool ok = type == FileSystemManager::FileType::FILE_XML ? files.DeserializeXMLToObject(file, read)
                                                                 : files.DeserializeBinaryToObject(file, read);
        ASSERT_TRUE(ok);
        EXPECT_EQ(read.ToJson(), grid.ToJson());
    }
    ASSERT_TRUE(files.SerializeObjectToJson(grid, "grid"));
    // The path is spelled out here rather than taken from GetPath, which fixes the folder that
    // JSON files are saved in.
    EXPECT_EQ(files.DecodeStreamToObject(root.string() + "/Assets/Resources/Stage/grid.json").ToJson(), grid.ToJson());
    FileSystemManager::ProjectRoot.clear();
}

}  // namespace
