// The shipped editor scene: its containers, grid editor, picker and panels are wired so that
// the panel's size fields build the grids and a click through the scene's camera picks a cell.
#include <gtest/gtest.h>

#include "devtools/DrawMeshMain.h"
#include "devtools/SelectionObject.h"
#include "devtools/UIDrawMesh.h"
#include "devtools/UIEdit.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "support/ShippedContent.h"
#include "support/World.h"

namespace {

// Packs the editor scene and the few assets it needs into the test's own directory and opens the
// result. The tests then load the scene by name from a bundle built just for them.
class EditorSceneTest : public ::testing::Test {
protected:
    EditorSceneTest() {
        engine::Screen::SetSize(540, 960);
        // Only the scene, two cell blueprints and two materials are copied. An asset added to the
        // scene later has to be listed here too, or it will not be in the bundle.
        for (const char* f : {"MapEditor.scene", "EditorMeshCell.blueprint", "EditorMapCell.blueprint", "cc2019.material",
                              "cc2019_select.material"})
            world.Dir().Write(std::string("editor/Builtin/") + f, testsupport::ShippedContent(std::string("Builtin/") + f));
        engine::ContentPacker::Options o;
        o.contentDir = world.Dir().Str() + "/editor";
        o.outDir = world.Dir().Str() + "/streaming";
        o.builtinFile = world.Dir().Str() + "/builtin.bundle";
        auto report = engine::ContentPacker::Pack(o);
        // The fatal assertions of the test library return from the function and cannot be used in
        // a constructor. After a failure here the test body still runs, and its own assertion on
        // the load stops it.
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_TRUE(engine::BuiltinResources::Open(o.builtinFile));
    }
    // The opened bundle is static state, so it is closed here, while the world member and its
    // directory still exist.
    ~EditorSceneTest() override { engine::BuiltinResources::Close(); }

    testsupport::World world;
};

TEST_F(EditorSceneTest, ThePanelBuildsTheGridsAndTheCameraPicksTheirCells) {
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("MapEditor"));
    world.Step();
    // Grid mode hides the placed models' container.
    EXPECT_NE(engine::SceneObject::Find("AllItem/EquipParent"), nullptr);
    // The editor controller starts with the panels hidden; the edit bar's button opens grid mode.
    engine::SceneObject::Find("Canvas/Edit/Btn_editmap")->GetComponent<engine::Button>()->onClick.Invoke();
    world.Step();
    DrawMeshMain* grid = DrawMeshMain::Instance();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(SelectionObject::Selection(), nullptr);
    for (const char* path : {"AllItem/MeshParent", "AllItem/GridParent", "AllItem/SelectParent",
                             "AllItem/MoveParent", "Canvas/Edit/Btn_getmodel", "Canvas/DrawMesh/BG/Btn_cancelSelect",
                             "Canvas/DrawMesh/BG/ChoseRegionText/ChoseRegionDropdown",
                             "Canvas/DrawMesh/BG/RegionRankText/RegionRankInput"})
        EXPECT_NE(engine::SceneObject::Find(path), nullptr) << path;
    auto* panel = engine::SceneObject::Find("Canvas/DrawMesh")->GetComponent<UIDrawMesh>();
    ASSERT_NE(panel, nullptr);
    // Checked before the fields are used, as the lines below write through two of them.
    ASSERT_TRUE(panel->LengthText && panel->WidthText && panel->RegionRankText && panel->ChoseRegionDropdown);
    EXPECT_NE(engine::SceneObject::Find("Canvas/Edit")->GetComponent<UIEdit>(), nullptr);

    // The sizes go in as text through the panel, as a user would type them, so the count of cells
    // below also tests the wiring of the fields.
    panel->LengthText->SetText("6");
    panel->WidthText->SetText("5");
    // The step lies between typing and building, so the panel has a frame in which to pass the
    // sizes on.
    world.Step();
    grid->CreationMesh(0, 0);
    grid->CreationMap(0, 0);
    world.Step();
    engine::Transform& cells = engine::SceneObject::Find("AllItem/MeshParent")->transform();
    // 6 times 5 cells. This is asserted because the test goes on to take a child by index.
    ASSERT_EQ(cells.ChildCount(), 30);
    EXPECT_EQ(engine::SceneObject::Find("AllItem/GridParent")->transform().GetChild(0)->gameObject().Tag(), "Map");
    // Child 13, the fourth cell after two full rows of five, so it lies inside the grid and not at
    // a corner.
    engine::SceneObject& cell = cells.GetChild(2 * 5 + 3)->gameObject();
    EXPECT_EQ(cell.Tag(), "Mesh");
    // The plain material is checked before the click, so the selected one found at the end must
    // come from the pick.
    EXPECT_EQ(cell.GetComponent<engine::Renderer>()->sharedMaterial()->name, "cc2019");

    // The click point is worked out from the cell through the scene's own camera, so the test
    // holds no pixel position and keeps working if the camera is moved with the cell still in
    // view.
    engine::Vector3 at = engine::Camera::Main()->WorldToScreenPoint(cell.transform().Position());
    engine::InputInjector::PointerDown({at.x, at.y});
    // Press and release each get a step of their own, so the picker sees them in different frames.
    world.Step();
    engine::InputInjector::PointerUp({at.x, at.y});
    world.Step();
    // Exactly one: the map grid was built at the same place, and the click must not pick a part of
    // it or a neighbouring cell as well.
    ASSERT_EQ(SelectionObject::Selection()->Picked().size(), 1u);
    EXPECT_EQ(SelectionObject::Selection()->Picked()[0].Get(), &cell);
    // A search from the back limited to position 0 tests for a prefix, so a suffix after the
    // material's name is allowed.
    EXPECT_EQ(cell.GetComponent<engine::Renderer>()->sharedMaterial()->name.rfind("cc2019_select", 0), 0u);
}

}  // namespace
