// The grid editor's reduced window form, and the region objects built from a region set.
#include <gtest/gtest.h>

#include "devtools/DrawMeshEditorWindow.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "support/World.h"
#include "world/DataManager.h"
#include "world/SaveMeshData.h"

namespace {

using engine::Vector3;

// The fixture packs a content tree holding a single material into a builtin bundle and registers a
// "mesh" template, so the window and the region set find both without the shipped content. The
// tests call the editor code directly and step the world only where a new component must start or
// a destroyed object must go.
class GridFormsTest : public ::testing::Test {
protected:
    GridFormsTest() {
        world.Dir().Write("forms/Builtin/cc2019.material",
                          R"({"shader": "cc2019", "textures": {"_MainTex": "cell_tex"}})");
        engine::ContentPacker::Options o;
        o.contentDir = world.Dir().Str() + "/forms";
        o.outDir = world.Dir().Str() + "/streaming";
        o.builtinFile = world.Dir().Str() + "/builtin.bundle";
        auto report = engine::ContentPacker::Pack(o);
        // These are EXPECT checks because a fatal ASSERT returns from its function, which a
        // constructor does not allow.
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
        DataManager::Instance().ConfigurationBlueprints["mesh"] = engine::DocumentAsset::Parse("mesh", R"({"kind": "template", "root": {
          "name": "mesh", "tag": "Mesh",
          "components": [{"type": "Renderer", "fields": {"localBounds": [[0, 0, 0], [1, 0.2, 1]]}}, {"type": "BoxCollider"}]}})");
    }
    // The blueprints and the open bundle are global, so they are emptied here or the next test
    // would start with them. This body runs before the world member is destroyed.
    ~GridFormsTest() override {
        DataManager::Instance().ConfigurationBlueprints.clear();
        engine::BuiltinResources::Close();
    }

    // Builds a region as saving would leave it: each cell lies at height 0 and carries the
    // region's own name.
    static MeshData Region(const std::string& name, const std::string& level, bool rule,
                           std::vector<std::pair<int, int>> cells) {
        MeshData m;
        m.saveName = name;
        m.levelId = level;
        m.isRule = rule;
        for (auto [x, z] : cells) m.areaMeshData.push_back({x, 0, z, name});
        return m;
    }

    testsupport::World world;
};

TEST_F(GridFormsTest, TheWindowFormAddsCellsOnEveryCallAndPaintsRegionsInOneMaterial) {
    auto& window = engine::SceneObject::Create("GridWindow").AddComponent<DrawMeshEditorWindow>();
    world.Step();
    // The window works without the scene editor; creating it registers no DrawMeshMain.
    EXPECT_EQ(DrawMeshMain::Instance(), nullptr);
    ASSERT_TRUE(window.noSelectMat && window.selectMat && window.meshObject);
    EXPECT_EQ(window.selectMat->shaderName, "cc2019");
    EXPECT_EQ(window.selectMat->mainTexture(), "cell_tex");
    // The colour is written in bytes and compared in the 0 to 1 range, so 142 becomes about 0.557.
    EXPECT_EQ(window.selectMat->GetColor("_RimColor"), (engine::Color{142 / 255.f, 40 / 255.f, 40 / 255.f, 53 / 255.f}));
    EXPECT_FLOAT_EQ(window.selectMat->GetFloat("_InnerAlphaBase"), 0.09f);

    window.sceneLength = "2";
    window.sceneWidth = "3";
    window.CreationMesh(0, 0);
    window.CreationMap(0, 0);
    engine::Transform& cells = engine::SceneObject::Find("MeshParent")->transform();
    ASSERT_EQ(cells.ChildCount(), 6);
    // Cells are made x first with z running inside, so child 5 of a 2 by 3 grid is 1 * 3 + 2, the
    // cell at x 1, z 2.
    EXPECT_EQ(cells.GetChild(5)->gameObject().Name(), "Mesh1-2");
    EXPECT_EQ(cells.GetChild(5)->gameObject().Layer(), 0);
    window.CreationMesh(0, 0);
    EXPECT_EQ(cells.ChildCount(), 12);

    // The cell (9,9) lies outside the 2 by 3 grid and is skipped, which leaves two painted cells
    // from three recorded ones.
    window.meshSaveData.meshDataList = {Region("a", "1", true, {{0, 0}}), Region("b", "1", true, {{1, 2}, {9, 9}})};
    window.SelectMeshsRender();
    ASSERT_EQ(window.meshLish.size(), 2u);
    for (const auto& o : window.meshLish)
        EXPECT_EQ(o->GetComponent<engine::Renderer>()->sharedMaterial(), window.selectMat);
    EXPECT_FLOAT_EQ(window.selectMat->GetFloat("_AllPower"), 1);

    // Removing forgets the painted cells and the regions; the cells stay.
    window.DestroyAll();
    world.Step();
    EXPECT_TRUE(window.meshLish.empty());
    EXPECT_TRUE(window.meshSaveData.meshDataList.empty());
    EXPECT_EQ(cells.ChildCount(), 12);
}

TEST_F(GridFormsTest, RegionObjectsCarryTheirCellsBoxAndLevel) {
    SaveMeshData set;
    set.Init();
    set.parentVec = "(10,0,5)";
    set.meshDataList = {Region("room0", "2", true, {{0, 0}, {1, 0}, {1, 1}}), Region("pool", "7", false, {{3, 3}})};
    set.CreateGameMesh();
    ASSERT_EQ(set.GetDataList().size(), 2u);
    engine::SceneObject& room = *set.GetDataList()[0];
    EXPECT_EQ(room.Name(), "room0");
    ASSERT_EQ(room.transform().ChildCount(), 2);
    // Child 0 is the body with the collider; child 1 is named after the level id.
    EXPECT_EQ(room.transform().GetChild(1)->gameObject().Name(), "2");
    // The holder sits at the centre of its cells (the set's container moved them by parentVec).
    const Vector3 centre = room.transform().Position();
    // The centre is the middle of the cells' extent, not their average: x runs from 0 to 1, so 10
    // + 0.5 = 10.5, while the average of 0, 1 and 1 would give 10.67.
    EXPECT_NEAR(centre.x, 10.5f, 1e-4f);
    EXPECT_NEAR(centre.z, 5.5f, 1e-4f);
    engine::SceneObject& body = room.transform().GetChild(0)->gameObject();
    auto* box = body.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box spans the whole extent, two cells each way, although the cell (0,1) is not part of
    // the region.
    EXPECT_NEAR(box->bounds().size.x, 2, 1e-4f);
    EXPECT_NEAR(box->bounds().size.z, 2, 1e-4f);
    engine::SceneObject& pool = *set.GetDataList()[1];
    engine::SceneObject& poolBody = pool.transform().GetChild(0)->gameObject();
    // A region with isRule false gets a mesh collider in place of the box.
    EXPECT_EQ(poolBody.GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(poolBody.GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(poolBody.GetComponent<engine::MeshCollider>()->triangles.size(), 6u);

    struct Case { const char* name; int level; };
    // A name that no region carries yields -1.
    for (const Case& c : {Case{"room0", 2}, Case{"pool", 7}, Case{"bar", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set.GetDataLevel(c.name), c.level);
    }
    // The cell copies go with their container at the end of the frame.
    world.Step();
    EXPECT_EQ(engine::SceneObject::Find("MeshParent"), nullptr);
    set.OnDestroyList();
    world.Step();
    EXPECT_EQ(engine::SceneObject::Find("room0"), nullptr);
    EXPECT_TRUE(set.GetDataList().empty());
}

TEST(GridVectorText, ReadsThreeNumbersBetweenBrackets) {
    // The brackets are optional, a missing number reads as 0, and an unreadable one becomes 0
    // without spoiling its neighbours: "(a,2,b)" gives (0,2,0).
    struct Case { const char* text; Vector3 v; };
    for (const Case& c : {Case{"(0,0,0)", {0, 0, 0}}, Case{"(1.5,-2,30)", {1.5f, -2, 30}}, Case{"1,2,3", {1, 2, 3}},
                          Case{"(4,5)", {4, 5, 0}}, Case{"(a,2,b)", {0, 2, 0}}, Case{"", {0, 0, 0}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SaveMeshData::Parse(c.text), c.v);
    }
}

}  // namespace
