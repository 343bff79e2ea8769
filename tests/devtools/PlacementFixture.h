#pragma once
// The placement editor's scene: a camera looking straight down on a 5 x 5 ground grid, the
// editor's containers under "AllItem", a scene builder with the editor switch on, and a model
// list entry on a canvas in the screen's upper left corner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"

namespace engine {
class Camera;
}
class ModelManager;

namespace placementtest {

class PlacementTest : public ::testing::Test {
protected:
    PlacementTest();
    ~PlacementTest() override;

    // The ground cell at grid point (x, z), 0 to 4 each.
    engine::SceneObject& Cell(int x, int z) const;
    // A model standing on the cell, placed and settled.
    engine::SceneObject& Placed(const std::string& name, int x, int z);
    // A model template for the list entry and for the builder's templates.
    engine::SceneObject& Template(const std::string& name, float height);
    // Puts the template's copy into the model list entry (its second child).
    void ListEntry(engine::SceneObject& blueprint);

    engine::Vector2 ScreenOf(engine::Vector3 world) const;
    engine::Vector2 ScreenOfCell(int x, int z) const;
    engine::Vector2 EntryPoint() const;
    engine::Vector2 OffGrid() const { return ScreenOf({20, 0, 20}); }

    // A press, a drag over the points (one frame each, waiting `hold` seconds first) and a release.
    void Press(engine::Vector2 at, int button = 0);
    void MoveTo(engine::Vector2 at);
    void Release(engine::Vector2 at, int button = 0);
    void Drag(engine::Vector2 from, const std::vector<engine::Vector2>& path, float hold = 0.25f);
    void Click(engine::Vector2 at);
    void Key(const char* name);

    std::vector<engine::SceneObject*> Placed() const;
    std::vector<engine::SceneObject*> Selected() const;
    // A placed model's position in "EquipParent"'s space.
    engine::Vector3 Local(engine::SceneObject& o) const;

    coretest::CoreWorld world;
    worldtest::Tables tables;
    engine::Camera* camera = nullptr;
    engine::SceneObject* all = nullptr;
    engine::SceneObject* equip = nullptr;
    engine::SceneObject* select = nullptr;
    engine::SceneObject* grid = nullptr;
    engine::SceneObject* entry = nullptr;
    engine::SceneObject* templates = nullptr;
    ModelManager* builder = nullptr;
};

}  // namespace placementtest
