// The grid region editor: grids built and reused, cells picked and painted, regions saved,
// replaced and coloured, the grid file written and read back, and the picker's mouse rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "devtools/DrawMeshMain.h"
#include "devtools/SelectionObject.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "support/World.h"
#include "world/FileSystemManager.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

using engine::Vector3;

// The region cell is one unit wide in x and z, the same as the grid's step, and its box collider
// has the size of its bounds. Its renderer names no material, which is how the tests recognise a
// cell that was never painted.
const char* const kGridCellTemplate = R"({"kind": "template", "root": {
  "name": "Cell", "tag": "Mesh",
  "components": [
    {"type": "Renderer", "fields": {"localBounds": [[0, 0, 0], [1, 0.1, 1]]}},
    {"type": "BoxCollider", "fields": {"size": [1, 0.1, 1]}}]}})";

// The ground cell has a tag of its own and no collider.
const char* const kGroundCellTemplate = R"({"kind": "template", "root": {
  "name": "Ground", "tag": "Map", "components": [{"type": "Renderer"}]}})";

// The editor scene in small: the containers, a camera looking straight down on the grid, the
// picker and the editor with its templates and materials.
class GridEditorTest : public ::testing::Test {
protected:
    // The camera hangs over (4, 4) with an orthographic half height of 8, so the 800 pixels show
    // 16 units: 50 pixels a unit, from -4 to 12 in x and z. The largest grid the tests build, 8 by
    // 8, fits in that view, and the screen's corners lie off the grid. The mouse tests rely on
    // both.
    GridEditorTest() {
        engine::Screen::SetSize(800, 800);
        FileSystemManager::ProjectRoot = world.Dir().Str();
        // The guard lives until the constructor ends, so it also covers the lines that hand the
        // editor its templates and materials.
        engine::Engine::DeferAwake defer;
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({4, 50, 4});
        // Looking exactly along -y would be parallel to the up axis and leave the turn about it
        // undefined. The tiny z part settles it, with +z towards the top of the screen.
        cam.transform().SetRotation(engine::Quaternion::LookRotation({0, -1, 0.0001f}));
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 8;
        auto& all = engine::SceneObject::Create("AllItem");
        // These names are looked up again by Container() and by the panning test, which also
        // expects four of them back under AllItem after a drag.
        for (const char* name : {"MeshParent", "GridParent", "EquipParent", "SelectParent", "MoveParent"})
            engine::SceneObject::Create(name, &all.transform());
        picker = &engine::SceneObject::Create("SelectionObject").AddComponent<SelectionObject>();
        editor = &engine::SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
        editor->meshObject = engine::DocumentAsset::Parse("Cell", kGridCellTemplate);
        editor->mapObject = engine::DocumentAsset::Parse("Ground", kGroundCellTemplate);
        // Shared() reports these two material names, so "plain" and "select" in the tests mean
        // noSelectMat and selectMat.
        editor->noSelectMat = std::make_shared<engine::Material>("cc2019", "plain");
        editor->selectMat = std::make_shared<engine::Material>("cc2019", "select");
    }
    // The project root is static and points into this test's temporary directory, so it must not
    // outlive the test.
    ~GridEditorTest() override { FileSystemManager::ProjectRoot.clear(); }

    engine::Transform& Container(const char* name) { return engine::SceneObject::Find(name)->transform(); }
    // Finds a cell by its child index, x * width + z: with width 4, (3,1) is child 13. The width
    // comes from the editor's text field at the time of the call, so the field must still hold the
    // size of the grid that was built.
    engine::SceneObject& Cell(int x, int z) {
        return Container("MeshParent").GetChild(x * std::stoi(editor->sceneWidth) + z)->gameObject();
    }
    // Sets the size as text, as the window's fields would, and builds both grids. The step at the
    // end lets replaced cells disappear before a test counts the children.
    void Build(const std::string& length, const std::string& width) {
        editor->sceneLength = length;
        editor->sceneWidth = width;
        editor->CreationMesh(0, 0);
        editor->CreationMap(0, 0);
        world.Step();
    }
    // Hands the cells straight to the editor without the mouse. A second call for the same cell
    // takes it out of the pick again.
    void Pick(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [x, z] : cells) editor->SceneGUI(Cell(x, z));
    }
    // Picking comes first because SaveRegion records the current pick. Cells left picked from
    // before would be saved too, and one named again here would be dropped.
    void Save(const std::string& name, const std::string& level, std::initializer_list<std::pair<int, int>> cells) {
        Pick(cells);
        editor->saveName = name;
        editor->levelId = level;
        editor->SaveRegion();
    }
    static std::string Shared(engine::SceneObject& cell) {
        // A cell with its own copy of a material shows the copy's name ("select (Instance)").
        auto mat = cell.GetComponent<engine::Renderer>()->sharedMaterial();
        // A renderer without a material still looks as the template made it, so it has been
        // painted neither selected nor plain.
        if (!mat) return "template";
        std::string name = mat->name;
        // Cuts at the first space, so "select (Instance)" gives "select"; a name without a space
        // is kept whole.
        return name.substr(0, name.find(' '));
    }
    // Reads the cell's own material, since the rim colour differs from region to region while
    // selectMat is one object.
    static engine::Color Rim(engine::SceneObject& cell) {
        return cell.GetComponent<engine::Renderer>()->material()->GetColor("_RimColor");
    }
    static engine::Color Expected(DrawMeshMain::Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
    // Works for a container that is moved but neither turned nor scaled. With the container at the
    // origin, (2,2) lands about (2 + 4) * 50 = 300 pixels from the left.
    engine::Vector2 ScreenOf(int x, int z) {
        Vector3 p = engine::Camera::Main()->WorldToScreenPoint(Container("MeshParent").gameObject().transform().Position() +
                                                               Vector3{float(x), 0, float(z)});
        return {p.x, p.y};
    }

    testsupport::World world;
    // The scene objects own both components; these pointers only borrow them.
    SelectionObject* picker = nullptr;
    DrawMeshMain* editor = nullptr;
};

TEST_F(GridEditorTest, BuildsBothGridsXFirstAndKeepsAGridOfTheSameSize) {
    Build("3", "2");
    ASSERT_EQ(Container("MeshParent").ChildCount(), 6);
    ASSERT_EQ(Container("GridParent").ChildCount(), 6);
    // The child index is x * 2 + z here, so child 4 is x 2, z 0 and child 5 is x 2, z 1.
    struct Case { int child; const char* mesh; const char* ground; Vector3 at; };
    for (const Case& c : {Case{0, "Mesh0-0", "map0-0", {0, 0, 0}}, Case{1, "Mesh0-1", "map0-1", {0, 0, 1}},
                          Case{4, "Mesh2-0", "map2-0", {2, 0, 0}}, Case{5, "Mesh2-1", "map2-1", {2, 0, 1}}}) {
        SCOPED_TRACE(c.mesh);
        engine::SceneObject& mesh = Container("MeshParent").GetChild(c.child)->gameObject();
        EXPECT_EQ(mesh.Name(), c.mesh);
        EXPECT_EQ(mesh.transform().LocalPosition(), c.at);
        EXPECT_EQ(engine::Layers::LayerToName(mesh.Layer()), "Mesh");
        EXPECT_EQ(Container("GridParent").GetChild(c.child)->gameObject().Name(), c.ground);
    }
    // The same size again keeps the cells (and their paint); another size replaces them all.
    Save("room0", "1", {{1, 1}});
    // The instance id tells a kept cell from a rebuilt one, which would have the same name and
    // position.
    const int kept = Cell(1, 1).InstanceId();
    Build("3", "2");
    EXPECT_EQ(Cell(1, 1).InstanceId(), kept);
    EXPECT_EQ(Shared(Cell(1, 1)), "select");
    // In both sizes (1,1) is child 3, so only a new id and the missing paint show that the cell
    // was replaced.
    Build("2", "2");
    EXPECT_EQ(Container("MeshParent").ChildCount(), 4);
    EXPECT_NE(Cell(1, 1).InstanceId(), kept);
    EXPECT_EQ(Shared(Cell(1, 1)), "template");
}

TEST_F(GridEditorTest, ASizeThatIsNoWholeNumberBuildsNothing) {
    Build("3", "3");
    // The whole text has to be a number: std::stoi alone would read "2.5" as 2 and "4x" as 4.
    for (auto [length, width] : {std::pair{"abc", "3"}, {"3", "2.5"}, {"", "3"}, {"4x", "4"}}) {
        SCOPED_TRACE(std::string(length) + " x " + width);
        Build(length, width);
        // A refused size leaves the earlier 3 by 3 grids standing.
        EXPECT_EQ(Container("MeshParent").ChildCount(), 9);
        EXPECT_EQ(Container("GridParent").ChildCount(), 9);
    }
    EXPECT_TRUE(world.Log().Contains("no whole number"));
}

TEST_F(GridEditorTest, RegionColoursFollowTheirIndexTable) {
    // The alpha is 53 in all twelve entries; only the rim's red, green and blue tell regions
    // apart.
    const DrawMeshMain::Color32 first12[] = {{100, 100, 100, 53}, {14, 145, 120, 53}, {184, 190, 140, 53},
                                             {98, 235, 160, 53},  {10, 224, 131, 53}, {10, 18, 164, 53},
                                             {10, 68, 197, 53},   {10, 118, 230, 53}, {224, 116, 244, 53},
                                             {28, 231, 23, 53},   {88, 90, 58, 53},   {148, 205, 93, 53}};
    // The index is a region's place in the saved list, so reordering the table would recolour
    // existing grids.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DrawMeshMain::CreateColor(i), first12[i]);
    }
}

TEST_F(GridEditorTest, SavingARegionRecordsCellsInPickingOrderAndReplacesItsName) {
    Build("4", "4");
    // The two containers get different positions so that parentVec shows which of them was
    // recorded.
    Container("GridParent").SetPosition({1.5f, 0, -2});
    Container("MeshParent").SetPosition({9, 9, 9});
    // The cells are picked against grid order, child 13 before child 2, so a list built by walking
    // the grid would fail the checks below.
    Save("room0", "2", {{3, 1}, {0, 2}});
    Save("bar", "1", {{1, 1}});
    ASSERT_EQ(editor->meshSaveData.meshDataList.size(), 2u);
    const MeshData& room = editor->meshSaveData.meshDataList[0];
    EXPECT_EQ(room.levelId, "2");
    EXPECT_TRUE(room.isRule);
    ASSERT_EQ(room.areaMeshData.size(), 2u);
    // The recorded coordinates are grid coordinates; the container's shift to (9,9,9) does not
    // enter them.
    EXPECT_EQ(room.areaMeshData[0], (AreaMeshData{3, 0, 1, "room0"}));
    EXPECT_EQ(room.areaMeshData[1], (AreaMeshData{0, 0, 2, "room0"}));
    // The ground container's position, whatever the region cells' container does.
    EXPECT_EQ(editor->meshSaveData.parentVec, "(1.5,0,-2)");
    // Saving uses up the pick, so the next region starts empty.
    EXPECT_TRUE(picker->Picked().empty());

    // The same name again: the old region goes, the new one is last and takes the last colour.
    Save("room0", "3", {{2, 2}});
    ASSERT_EQ(editor->meshSaveData.meshDataList.size(), 2u);
    EXPECT_EQ(editor->meshSaveData.meshDataList[0].saveName, "bar");
    EXPECT_EQ(editor->meshSaveData.meshDataList[1].levelId, "3");
    EXPECT_TRUE(world.Log().Contains("删除同名链表！！！"));
    // Removing the old "room0" moves "bar" from index 1 to index 0, so its cells must be repainted
    // in another colour although "bar" itself did not change.
    EXPECT_EQ(Rim(Cell(1, 1)), Expected(DrawMeshMain::CreateColor(0)));
    EXPECT_EQ(Rim(Cell(2, 2)), Expected(DrawMeshMain::CreateColor(1)));
    // The replaced region's cells are painted plain again.
    EXPECT_EQ(Shared(Cell(3, 1)), "plain");
    EXPECT_EQ(Shared(Cell(0, 2)), "plain");
}

TEST_F(GridEditorTest, ARegionGetsWayPointsForItsFirstSixPickedCells) {
    auto& builder = engine::SceneObject::Create("ModelManager").AddComponent<ModelManager>();
    world.Step();
    // The list is emptied after the step, so anything the first frame put into it is gone and the
    // markers take the indices from 0.
    builder.Models.clear();
    // Seven markers fill the indices 0 to 6.
    for (int i = 0; i <= 6; ++i) {
        auto& marker = engine::SceneObject::Create("point" + std::to_string(i));
        marker.SetActive(false);
        builder.Models.push_back(&marker);
    }
    Build("4", "4");
    struct Case { const char* name; std::vector<std::pair<int, int>> cells; int points; };
    for (const Case& c : {Case{"none", {}, 0}, Case{"three", {{0, 1}, {2, 3}, {1, 1}}, 3},
                          Case{"eight", {{3, 3}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}, {3, 0}}, 6}}) {
        SCOPED_TRACE(c.name);
        // Children are removed from the back because DestroyImmediate takes effect at once and
        // would shift the later indices. With no children the loop does not run.
        for (int i = Container("EquipParent").ChildCount(); i-- > 0;)
            engine::SceneObject::DestroyImmediate(&Container("EquipParent").GetChild(i)->gameObject());
        for (auto [x, z] : c.cells) editor->SceneGUI(Cell(x, z));
        editor->saveName = c.name;
        editor->SaveRegion();
        engine::Transform& points = Container("EquipParent");
        // The case of eight cells stops at six points, and a region without cells gets none.
        ASSERT_EQ(points.ChildCount(), c.points);
        for (int i = 0; i < c.points; ++i) {
            const Model* m = points.GetChild(i)->gameObject().GetComponent<Model>();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->RegionName, c.name);
            // Way points follow the picking order and start at their cell's grid position.
            EXPECT_EQ(m->StartPosition, (Vector3{float(c.cells[i].first), 0, float(c.cells[i].second)}));
        }
        // The limit of six applies to the way points only: all eight cells are recorded. The
        // region without cells is saved as well, with an empty list.
        EXPECT_EQ(editor->meshSaveData.meshDataList.back().areaMeshData.size(), c.cells.size());
    }
}

TEST_F(GridEditorTest, SavingBeforeTheGridsExistAddsNothing) {
    editor->saveName = "room0";
    // The grids are what is missing here; once they exist, even a region without cells is saved.
    editor->SaveRegion();
    EXPECT_TRUE(editor->meshSaveData.meshDataList.empty());
}

TEST_F(GridEditorTest, ClickingAPickedCellRestoresItsRegionColourOrMakesItPlain) {
    Build("4", "4");
    Save("room0", "1", {{0, 0}});
    Save("bar", "1", {{2, 2}});
    // One cell of the first region, one free cell and one cell of the second region.
    Pick({{0, 0}, {1, 0}, {2, 2}});
    EXPECT_EQ(picker->Picked().size(), 3u);
    // Clicking two of them again leaves only (2,2) picked.
    Pick({{0, 0}, {1, 0}});
    ASSERT_EQ(picker->Picked().size(), 1u);
    EXPECT_EQ(Shared(Cell(0, 0)), "select");
    // The cell returns to the colour of its region's index, 0 for "room0".
    EXPECT_EQ(Rim(Cell(0, 0)), Expected(DrawMeshMain::CreateColor(0)));
    // A free cell is painted with noSelectMat and does not go back to the template's look.
    EXPECT_EQ(Shared(Cell(1, 0)), "plain");
    // Cancelling repaints the saved regions and drops the pick.
    editor->CancelSelect();
    EXPECT_TRUE(picker->Picked().empty());
    EXPECT_EQ(Rim(Cell(2, 2)), Expected(DrawMeshMain::CreateColor(1)));
}

TEST_F(GridEditorTest, RepaintSkipsCellsOutsideTheGrid) {
    Build("2", "2");
    MeshData far;
    far.saveName = "far";
    // The region is put into the list directly, since picking can only name existing cells. By
    // index, (5,5) would be child 15 of 4 and (-3,0) child -6; both must be passed over.
    far.areaMeshData = {{1, 0, 1, "far"}, {5, 0, 5, "far"}, {-3, 0, 0, "far"}};
    editor->meshSaveData.meshDataList.push_back(far);
    editor->SelectMeshsRender();
    // meshLish holds the cells that were really painted, not the ones recorded.
    EXPECT_EQ(editor->meshLish.size(), 1u);
    EXPECT_EQ(Shared(Cell(1, 1)), "select");
}

TEST_F(GridEditorTest, RemovingEverythingEmptiesGridsModelsAndRegions) {
    Build("2", "2");
    // The chair has no Model component, yet it is removed with the rest of its container.
    engine::SceneObject::Create("Chair", &Container("EquipParent"));
    Save("room0", "1", {{0, 0}});
    // A pick is still open when everything is removed, and it must not keep pointing at destroyed
    // cells.
    Pick({{1, 1}});
    editor->DestroyAll();
    // Destroyed objects leave their parents at the end of the frame, so the children are counted
    // after a step.
    world.Step();
    EXPECT_EQ(Container("MeshParent").ChildCount(), 0);
    EXPECT_EQ(Container("GridParent").ChildCount(), 0);
    EXPECT_EQ(Container("EquipParent").ChildCount(), 0);
    EXPECT_TRUE(editor->meshSaveData.meshDataList.empty());
    EXPECT_TRUE(editor->meshLish.empty());
    EXPECT_TRUE(picker->Picked().empty());
}

TEST_F(GridEditorTest, TheGridFileReadsBackMemberByMember) {
    Build("4", "4");
    Save("room0", "1", {{3, 1}, {0, 2}});
    Save("bar", "12", {{1, 1}});
    editor->meshSaveData.mapId = "7";
    // These values differ from what saving writes, so a member that is skipped on the way out or
    // back shows up.
    editor->meshSaveData.meshDataList[1].isRule = false;
    editor->meshSaveData.scrollPosition = {1.5f, 300};
    ASSERT_TRUE(editor->Export());
    EXPECT_EQ(editor->saveState, "保存成功!");
    // The map id is the file's name.
    std::string path = world.Dir().Str() + "/Assets/Resources/Stage/7.json";
    // Binary mode keeps the bytes as written; the first two are the byte order mark of UTF-16 LE.
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // The comparison is exact, so it fixes the member order, the absence of spaces and the number
    // form: 1.5 keeps its fraction and 300 is written without one.
    EXPECT_EQ(FileSystemManager::DecodeText(bytes),
              R"j({"mapId":"7","parentVec":"(0,0,0)","meshDataList":[)j"
              R"j({"saveName":"room0","levelId":"1","isRule":true,"areaMeshData":[)j"
              R"j({"x":3,"y":0,"z":1,"name":"room0"},{"x":0,"y":0,"z":2,"name":"room0"}]},)j"
              R"j({"saveName":"bar","levelId":"12","isRule":false,"areaMeshData":[{"x":1,"y":0,"z":1,"name":"bar"}]}],)j"
              R"j("desGameList":[],"scrollPosition":{"x":1.5,"y":300}})j");

    // Import into a fresh set: every member comes back, and the grids are built from the size
    // fields, not the file.
    editor->DestroyAll();
    world.Step();
    // The regions include (3,1), which lies outside a 3 by 3 grid. The import keeps it in the data
    // and still builds nine cells.
    editor->sceneLength = "3";
    editor->sceneWidth = "3";
    ASSERT_TRUE(editor->Import("7"));
    world.Step();
    const SaveMeshData& read = editor->meshSaveData;
    EXPECT_EQ(read.mapId, "7");
    EXPECT_EQ(read.parentVec, "(0,0,0)");
    ASSERT_EQ(read.meshDataList.size(), 2u);
    EXPECT_EQ(read.meshDataList[0].areaMeshData[1], (AreaMeshData{0, 0, 2, "room0"}));
    EXPECT_EQ(read.meshDataList[1].levelId, "12");
    EXPECT_FALSE(read.meshDataList[1].isRule);
    EXPECT_EQ(read.scrollPosition, (engine::Vector2{1.5f, 300}));
    EXPECT_EQ(Container("MeshParent").ChildCount(), 9);
}

TEST_F(GridEditorTest, ABrokenGridFileOrARefusedNameLeavesTheRegionsAsTheyWere) {
    Build("4", "4");
    Save("room0", "1", {{1, 1}});
    const std::string stage = world.Dir().Str() + "/Assets/Resources/Stage";
    // Nothing has been exported in this test, so the folder has to be made by hand.
    std::filesystem::create_directories(stage);
    struct Case { const char* name; const char* text; };
    // The texts are cut off, hold a number for a name, hold a string for a coordinate, and have a
    // list as their root.
    for (const Case& c : {Case{"broken", "{\"mapId\": \"1\", \"meshDataList\": ["},
                          Case{"wrong", R"({"meshDataList": [{"saveName": 5}]})"},
                          Case{"cells", R"({"meshDataList": [{"areaMeshData": [{"x": "a"}]}]})"},
                          Case{"list", "[1, 2]"}}) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the import reads it.
        std::ofstream(stage + "/" + c.name + ".json") << c.text;
        EXPECT_FALSE(editor->Import(c.name));
        // An import takes over everything or nothing; a file that fails deep inside a cell must
        // not leave half a region set.
        ASSERT_EQ(editor->meshSaveData.meshDataList.size(), 1u);
        EXPECT_EQ(editor->meshSaveData.meshDataList[0].saveName, "room0");
    }
    // A grid name is a plain file name: separators of either kind, a drive prefix and the parent
    // folder are refused. "missing" is well formed and fails because there is no such file.
    for (const char* name : {"../up", "a/b", "a\\b", "/abs", "C:x", "..", "", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(editor->Import(name));
        EXPECT_EQ(editor->meshSaveData.meshDataList.size(), 1u);
    }
    EXPECT_TRUE(world.Log().Contains("refused grid file name '../up'"));
    editor->meshSaveData.mapId = "../escape";
    EXPECT_FALSE(editor->Export());
    EXPECT_EQ(editor->saveState, "保存失败!");
    // From the Stage folder "../escape" would end up one level higher, so that is where the test
    // looks.
    EXPECT_FALSE(std::filesystem::exists(world.Dir().Str() + "/Assets/Resources/escape.json"));
}

TEST_F(GridEditorTest, TheMousePicksOnPressAndPaintsOnlyAfterAHoldOfAThirdOfASecond) {
    Build("8", "8");
    using engine::InputInjector;
    InputInjector::PointerMove(ScreenOf(2, 2));
    world.Step();
    // The press picks its cell in the same frame, before any hold time has built up.
    InputInjector::PointerDown(ScreenOf(2, 2));
    world.Step();
    ASSERT_EQ(picker->Picked().size(), 1u);
    EXPECT_EQ(picker->Picked()[0].Get(), &Cell(2, 2));
    // Dragging on before 0.3 s paints nothing; from then on every cell under the pointer.
    InputInjector::PointerMove(ScreenOf(3, 2));
    // The press frame and these five stay below 0.3 s; the six that follow go past it.
    world.Step(5);
    EXPECT_EQ(picker->Picked().size(), 1u);
    world.Step(6);
    // The pointer has rested on (3,2) all along, so it was the hold time that let the cell in.
    EXPECT_EQ(picker->Picked().size(), 2u);
    InputInjector::PointerMove(ScreenOf(4, 2));
    world.Step();
    EXPECT_EQ(picker->Picked().size(), 3u);
    // Painting never takes a cell back.
    InputInjector::PointerMove(ScreenOf(2, 2));
    // A click on (2,2) would release it, but dragging back over it leaves the count at three.
    world.Step(3);
    EXPECT_EQ(picker->Picked().size(), 3u);
    InputInjector::PointerUp(ScreenOf(2, 2));
    world.Step();
    // The release happens over a cell, so the hold ends and its time returns to 0.
    EXPECT_FALSE(picker->holding);
    EXPECT_EQ(picker->holdTime, 0);
}

TEST_F(GridEditorTest, AReleaseOffTheGridIsNotSeenSoTheNextHoldPaintsAtOnce) {
    Build("4", "4");
    using engine::InputInjector;
    InputInjector::PointerDown(ScreenOf(1, 1));
    world.Step();
    // Pixel (2,2) is the view's corner, near -4 in x and z, where there is no cell.
    InputInjector::PointerMove({2, 2});
    world.Step();
    InputInjector::PointerUp({2, 2});
    world.Step(12);
    // The hold goes on counting after the unseen release and is past 0.3 s when the next press
    // comes.
    EXPECT_TRUE(picker->holding);
    EXPECT_GT(picker->holdTime, 0.3f);
    InputInjector::PointerMove(ScreenOf(2, 1));
    world.Step();
    InputInjector::PointerDown(ScreenOf(2, 1));
    world.Step();
    InputInjector::PointerMove(ScreenOf(3, 1));
    world.Step();
    // The pointer touched three cells in all, so (3,1) was picked in the single frame after the
    // new press, without a fresh wait.
    EXPECT_EQ(picker->Picked().size(), 3u);
}

TEST_F(GridEditorTest, TheJKeyTogglesTheWindowAndItsButtonsWork) {
    using engine::InputInjector;
    world.Step();
    InputInjector::KeyDown(engine::KeyCode::J);
    world.Step();
    // The key has to come up, or the second J further down would not count as a new press.
    InputInjector::KeyUp(engine::KeyCode::J);
    EXPECT_TRUE(editor->IsRender());
    // Text fields are addressed by their place in the window: 0 is the length and 1 the width.
    engine::Gui::QueueText(0, "3");
    engine::Gui::QueueText(1, "5");
    world.Step();
    EXPECT_EQ(editor->sceneLength, "3");
    EXPECT_EQ(editor->sceneWidth, "5");
    engine::Gui::QueuePress("创建网格");
    world.Step(2);
    // 3 times 5 cells, built from the text just typed.
    EXPECT_EQ(Container("MeshParent").ChildCount(), 15);
    // The save button refuses an empty name.
    Pick({{1, 1}});
    engine::Gui::QueuePress("创建保存区域数据");
    world.Step();
    EXPECT_TRUE(editor->meshSaveData.meshDataList.empty());
    InputInjector::KeyDown(engine::KeyCode::J);
    world.Step();
    EXPECT_FALSE(editor->IsRender());
}

}  // namespace

namespace {

TEST_F(GridEditorTest, ARightDragPansAllContentAndTheWheelZooms) {
    Build("4", "4");
    using engine::InputInjector;
    engine::Camera& camera = *engine::Camera::Main();
    // The drag covers 120 by 80 pixels, which is 2.4 by 1.6 units at 50 pixels a unit.
    const engine::Vector2 from{300, 300}, to{420, 380};
    const Vector3 start = Container("GridParent").Position();
    // The grab point is taken at depth 5 and the drop point below at depth 10. The camera looks
    // down, so the content also sinks by about 5 units in y, and the check on y expects that.
    const Vector3 grabbed = camera.ScreenToWorldPoint({from.x, from.y, 5});
    InputInjector::PointerMove(from);
    world.Step();
    // Button 1 is the right one.
    InputInjector::PointerDown(from, 1);
    world.Step();
    // While the button is down the containers hang under MoveParent, so moving that one object
    // carries them all.
    EXPECT_TRUE(Container("MeshParent").IsChildOf(&Container("MoveParent")));
    InputInjector::PointerMove(to);
    world.Step(3);
    InputInjector::PointerUp(to, 1);
    world.Step();
    const Vector3 moved = camera.ScreenToWorldPoint({to.x, to.y, 10}) - grabbed;
    for (const char* name : {"MeshParent", "GridParent", "EquipParent", "SelectParent"}) {
        SCOPED_TRACE(name);
        // The release must hand the containers back to AllItem, or later lookups by path and the
        // next drag would start from the wrong parent.
        EXPECT_EQ(Container(name).Parent(), &engine::SceneObject::Find("AllItem")->transform());
    }
    const Vector3 now = Container("GridParent").Position();
    EXPECT_NEAR(now.x, start.x + moved.x, 1e-3f);
    EXPECT_NEAR(now.y, start.y + moved.y, 1e-3f);
    EXPECT_NEAR(now.z, start.z + moved.z, 1e-3f);
    // The left button picks nothing while panning: no cell was picked.
    EXPECT_TRUE(picker->Picked().empty());

    InputInjector::Scroll({0, 1.5f});
    world.Step();
    // A wheel step changes the size by 2: 8 - 1.5 * 2 = 5, and half a step back gives 5 + 0.5 * 2
    // = 6.
    EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
    InputInjector::Scroll({0, -0.5f});
    world.Step();
    EXPECT_FLOAT_EQ(camera.orthographicSize, 6);
}

}  // namespace
