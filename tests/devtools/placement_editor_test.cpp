// The placement editor: taking models from the model list, dropping, stamping, moving and
// copying the selection, the Ctrl selection, turning, nudging and deleting, settling of models
// put back, the camera keys, and the layout save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "devtools/CheckGravity.h"
#include "devtools/DrawMeshMain.h"
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "support/TempDir.h"
#include "tests/devtools/PlacementFixture.h"
#include "world/FileSystemManager.h"
#include "world/MapInfo.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

using engine::InputInjector;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using placementtest::PlacementTest;

// Compares the position on the ground plane and leaves out the height, which changes while a model
// is lifted or falling; tests that care about y check it themselves.
void ExpectAt(const Vector3& actual, float x, float z) {
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.z, z, 1e-3f);
}

// A unit quaternion and its negative describe the same rotation, so the tests compare the absolute
// value of this product with 1 instead of comparing components. A rotation that is 45 degrees off
// gives about 0.924, far outside the 1e-4 tolerance.
float Dot4(const engine::Quaternion& a, const engine::Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// A kinematic body is no longer moved by gravity, which is how a model at rest is told from one
// still falling. A model without a Rigidbody counts as not settled.
bool Settled(SceneObject& o) {
    auto* body = o.GetComponent<engine::Rigidbody>();
    return body && body->isKinematic;
}

TEST_F(PlacementTest, AModelTakenFromTheListIsDroppedOnTheCellOrLetGo) {
    struct Case {
        const char* name;
        bool onGrid;
        int placed;
    };
    for (const Case& c : {Case{"over a ground cell", true, 1}, Case{"beside the grid", false, 0}}) {
        SCOPED_TRACE(c.name);
        ListEntry(*builder->Models[2]);
        Press(EntryPoint());
        SceneObject* held = builder->_choseSceneNode.Get();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->GetComponent<Model>()->ModelType, 101);
        EXPECT_EQ(held->Layer(), engine::Layers::NameToLayer("Model"));
        EXPECT_TRUE(held->CompareTag("Model"));
        MoveTo(ScreenOfCell(3, 1));
        Release(c.onGrid ? ScreenOfCell(3, 1) : OffGrid());
        world.Step();
        // Asked through the builder's reference and not through the held pointer, since a model
        // let go beside the grid may already be destroyed.
        EXPECT_FALSE(builder->_choseSceneNode);
        ASSERT_EQ(Placed().size(), size_t(c.placed));
        if (c.placed) {
            SceneObject& model = *Placed().front();
            EXPECT_EQ(model.GetComponent<Model>()->ModelStateType, ModelStateType::Equip);
            ExpectAt(Local(model), 3, 1);
            // Half its height (2) above the cell.
            EXPECT_NEAR(model.transform().Position().y, 1, 1e-3f);
            // A model dropped from the list stays selected, so it can be moved on at once.
            EXPECT_EQ(Selected().size(), 1u);
            SceneObject::Destroy(&model);
            world.Step();
        }
        // Removes the model from the list entry if one is there, so the next case starts without
        // leftovers.
        SceneObject::Destroy(entry->transform().GetChild(1) ? &entry->transform().GetChild(1)->gameObject() : nullptr);
        world.Step();
    }
}

TEST_F(PlacementTest, ADropLooksThroughTheRegionCellsToTheGroundCell) {
    // A region cell of the grid editor lies over the ground cell.
    auto& region = SceneObject::Create("Mesh3-1", &all->transform().Find("MeshParent")->gameObject().transform());
    region.SetTag("Mesh");
    region.SetLayer(engine::Layers::NameToLayer("Mesh"));
    region.transform().SetLocalPosition({3, 0.3f, 1});
    // The box reaches from 0.25 to 0.35 in its parent's space, above the ground cell's top, so a
    // pick that took the first hit would end on the region cell.
    region.AddComponent<engine::BoxCollider>().size = {1, 0.1f, 1};
    ListEntry(*builder->Models[1]);
    Press(EntryPoint());
    MoveTo(ScreenOfCell(3, 1));
    Release(ScreenOfCell(3, 1));
    ASSERT_EQ(Placed().size(), 1u);
    // The dropped model hangs under the selection node until it is let go, not yet under the node
    // for placed models.
    EXPECT_EQ(Placed().front()->transform().Parent(), &select->transform());
    ExpectAt(Local(*Placed().front()), 3, 1);
}

TEST_F(PlacementTest, AShiftDragStampsOneCopyPerCellAndDropsTheHeldModel) {
    ListEntry(*builder->Models[1]);
    Press(EntryPoint());
    InputInjector::KeyDown(engine::KeyCode::LeftShift);
    // Five moves over three cells: the immediate repeat of (1,0) and the later return to it must
    // not stamp a second copy, which leaves (0,0), (1,0) and (2,0).
    for (auto [x, z] : {std::pair{0, 0}, {1, 0}, {1, 0}, {2, 0}, {1, 0}}) MoveTo(ScreenOfCell(x, z));
    // Shift goes up before the button does, so the release at (4,4) drops the held model itself
    // and gives the fourth entry.
    InputInjector::KeyUp(engine::KeyCode::LeftShift);
    Release(ScreenOfCell(4, 4));
    world.Step();
    std::vector<std::pair<int, int>> where;
    for (SceneObject* o : Placed()) where.emplace_back(std::lround(Local(*o).x), std::lround(Local(*o).z));
    std::sort(where.begin(), where.end());
    EXPECT_EQ(where, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {4, 4}}));
}

TEST_F(PlacementTest, DraggingTheSelectionMovesCopiesOrDeletesIt) {
    struct Case {
        const char* name;
        bool shift;
        bool onGrid;
        // Cells expected after the drag, listed in ascending order because the found cells are
        // sorted before the comparison.
        std::vector<std::pair<int, int>> after;
    };
    const Case cases[] = {
        {"both onto one cell", false, true, {{4, 4}, {4, 4}}},
        {"off the grid: deleted", false, false, {}},
        {"shift: copies stay behind", true, true, {{0, 2}, {1, 2}, {4, 4}, {4, 4}}},
        {"shift off the grid: only the copies stay", true, false, {{0, 2}, {1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Models of the previous case would change the counts. Destruction takes effect with the
        // step that follows, so the new pair is placed after it.
        for (SceneObject* o : Placed()) SceneObject::Destroy(o);
        world.Step();
        SceneObject& a = Placed("chair", 0, 2);
        SceneObject& b = Placed("chair", 1, 2);
        InputInjector::KeyDown(engine::KeyCode::LeftControl);
        Click(ScreenOf(a.transform().Position()));
        Click(ScreenOf(b.transform().Position()));
        InputInjector::KeyUp(engine::KeyCode::LeftControl);
        world.Step();
        ASSERT_EQ(Selected().size(), 2u);
        // Shift goes down after the Ctrl clicks, so it affects the drag and not the building of
        // the selection.
        if (c.shift) InputInjector::KeyDown(engine::KeyCode::LeftShift);
        const Vector2 to = c.onGrid ? ScreenOfCell(4, 4) : OffGrid();
        // The drag passes over (3,3) on its way. With shift, copies stay at the starting cells
        // (0,2) and (1,2) and none appears at (3,3), unlike stamping from the list. The pair is
        // gathered on the target: both end on (4,4), although they started one cell apart.
        Drag(ScreenOf(a.transform().Position()), {ScreenOfCell(3, 3), to});
        if (c.shift) InputInjector::KeyUp(engine::KeyCode::LeftShift);
        world.Step();
        std::vector<std::pair<int, int>> where;
        for (SceneObject* o : Placed()) where.emplace_back(std::lround(Local(*o).x), std::lround(Local(*o).z));
        std::sort(where.begin(), where.end());
        EXPECT_EQ(where, c.after);
    }
}

TEST_F(PlacementTest, AClickOrACtrlClickOnTheOnlySelectedModelLetsItFallBack) {
    for (bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "ctrl click" : "click");
        for (SceneObject* o : Placed()) SceneObject::Destroy(o);
        world.Step();
        SceneObject& a = Placed("chair", 2, 2);
        // Taken once, before the first click, and used for both clicks, because selecting the
        // model lifts it.
        const Vector2 at = ScreenOf(a.transform().Position());
        Click(at);
        ASSERT_EQ(Selected(), std::vector<SceneObject*>{&a});
        if (ctrl) InputInjector::KeyDown(engine::KeyCode::LeftControl);
        Click(at);
        if (ctrl) InputInjector::KeyUp(engine::KeyCode::LeftControl);
        EXPECT_TRUE(Selected().empty());
        EXPECT_EQ(a.transform().Parent(), &equip->transform());
        // Right after the click the model is still high up under its new parent; it is not set
        // down at once but falls during the following seconds.
        EXPECT_GT(Local(a).y, 5);
        EXPECT_FALSE(Settled(a));
        world.Seconds(3);
        // Lands on the cell (top at 0.1) and holds.
        EXPECT_NEAR(Local(a).y, 0.6f, 1e-3f);
        ExpectAt(Local(a), 2, 2);
        EXPECT_TRUE(Settled(a));
    }
}

TEST_F(PlacementTest, KeysTurnNudgeAndDeleteTheSelection) {
    struct Case {
        const char* key;
        float yaw;
        Vector3 step;
        bool deleted;
    };
    const Case cases[] = {
        {"left", -45, {}, false},         {"right", 45, {}, false},
        {"w", 0, {0.05f, 0, 0.05f}, false}, {"s", 0, {-0.05f, 0, -0.05f}, false},
        {"a", 0, {-0.05f, 0, 0.05f}, false}, {"d", 0, {0.05f, 0, -0.05f}, false},
        {"delete", 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (SceneObject* o : Placed()) SceneObject::Destroy(o);
        world.Step();
        SceneObject& a = Placed("chair", 2, 2);
        Click(ScreenOf(a.transform().Position()));
        ASSERT_EQ(Selected().size(), 1u);
        // Measured after the click, so the lift caused by selecting is not counted as part of the
        // nudge.
        const Vector3 before = a.transform().LocalPosition();
        Key(c.key);
        if (c.deleted) {
            // The model is gone after this key, so the case ends here before the reference to it
            // is used again. The builder's own list must be emptied too, or it would keep an entry
            // for a destroyed object.
            EXPECT_TRUE(Placed().empty());
            EXPECT_TRUE(builder->_selectSceneNodes.empty());
            continue;
        }
        // One key press is one step along a diagonal of the grid: "w" changes x and z by 0.05
        // each, about 0.071 in length, and "d" moves at a right angle to it with 0.05 and -0.05.
        const Vector3 moved = a.transform().LocalPosition() - before;
        EXPECT_NEAR(moved.x, c.step.x, 1e-4f);
        EXPECT_NEAR(moved.z, c.step.z, 1e-4f);
        const engine::Quaternion expected = engine::Quaternion::Euler({0, c.yaw, 0});
        EXPECT_NEAR(std::abs(Dot4(a.transform().LocalRotation(), expected)), 1, 1e-4f);
    }
}

TEST_F(PlacementTest, TheMiddleButtonSwitchesViewsAndTheWheelZooms) {
    auto& rig = SceneObject::Create("Rig");
    // The camera gets a parent because the positions checked below are local ones; passing false
    // keeps its local transform while the parent changes.
    camera->transform().SetParent(&rig.transform(), false);
    const engine::Quaternion start = camera->transform().LocalRotation();
    Press({400, 300}, 2);
    Release({400, 300}, 2);
    EXPECT_EQ(camera->transform().LocalPosition(), (Vector3{48, -75, 61}));
    // The tilt is applied after the starting rotation, so it turns about the camera's own x axis.
    // The second press has to undo it exactly, or repeated switching would add up.
    const engine::Quaternion turned = start * engine::Quaternion::Euler({-59, 0, 0});
    EXPECT_NEAR(std::abs(Dot4(camera->transform().LocalRotation(), turned)), 1, 1e-4f);
    EXPECT_FALSE(builder->overlook);
    Press({400, 300}, 2);
    Release({400, 300}, 2);
    EXPECT_EQ(camera->transform().LocalPosition(), (Vector3{127, -75, 135}));
    EXPECT_TRUE(builder->overlook);
    EXPECT_NEAR(std::abs(Dot4(camera->transform().LocalRotation(), start)), 1, 1e-4f);

    // A known starting size. A scroll of 1.5 takes it from 30 to 12, and since a smaller
    // orthographic size shows less of the scene, a positive scroll zooms in.
    camera->orthographicSize = 30;
    InputInjector::Scroll({0, 1.5f});
    world.Step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12);
}

TEST_F(PlacementTest, SavingSettlesTheSelectionFirst) {
    testsupport::TempDir dir;
    // The project root is shared static state: it points the save at the temporary folder and is
    // cleared straight after it. The saved file is then read by its full path.
    FileSystemManager::ProjectRoot = dir.Str();
    SceneObject::Create("DrawMeshManager").AddComponent<DrawMeshMain>();
    world.Step();
    SceneObject& a = Placed("chair", 1, 3);
    Placed("table", 3, 0);
    Click(ScreenOf(a.transform().Position()));
    ASSERT_EQ(Selected().size(), 1u);

    // No step runs between the click and this call, so the lifted chair has to be brought to rest
    // within the save itself. Its height of 0.6 is the one a real fall ends at in the fall-back
    // test.
    builder->SaveMapItemData("7");
    FileSystemManager::ProjectRoot.clear();
    EXPECT_TRUE(Selected().empty());
    const MapInfo saved =
        FileSystemManager::GetInstance().GetMapData(dir.Str() + "/Assets/Resources/Stage/Map7.json");
    std::vector<std::string> positions;
    // Models are stored per region, so the entries of all regions are flattened and sorted; the
    // result then does not depend on which region holds which model.
    for (const auto& region : saved.SaveRegionInfo)
        for (const auto& item : region.MapItemData) positions.push_back(item.StartPosition);
    std::sort(positions.begin(), positions.end());
    // The lifted chair came to rest on its cell's top at 0.1; the table was not lifted.
    EXPECT_EQ(positions, (std::vector<std::string>{"1,0.6,3", "3,1,0"}));
}

TEST_F(PlacementTest, ALayoutNameThatLeavesTheProjectFolderIsRefused) {
    Placed("chair", 1, 1);
    for (const char* name : {"", "../x", "a/b", "a\\b", "/etc/x", "C:x"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        builder->LoadMapItemData(name);
        EXPECT_TRUE(log.Contains("refused layout name"));
        // The chair placed beforehand must survive, so the name has to be checked before the
        // current layout is cleared.
        EXPECT_EQ(Placed().size(), 1u);
    }
}

}  // namespace
