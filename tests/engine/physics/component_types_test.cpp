/*
 * Checks that the collider types can be found by name in the component registry along with the
 * listed fields, and that a collider made by copying an object answers raycasts like one added by
 * hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "support/World.h"

using namespace engine;

namespace {

TEST(PhysicsComponentTypes, RegisteredWithTheFieldsDocumentsSet) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"MeshCollider", {"isTrigger", "vertices", "triangles", "convex"}},
    };
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        const ComponentType* t = ComponentRegistry::Find(name);
        // Fatal on a missing type, because the loop below reads through the pointer.
        ASSERT_NE(t, nullptr);
        for (const char* f : fields) EXPECT_NE(t->Field(f), nullptr) << f;
    }
}

TEST(PhysicsComponentTypes, InstantiatedCollidersTakePartInQueries) {
    testsupport::World world;
    SceneObject& wall = SceneObject::Create("wall");
    wall.AddComponent<BoxCollider>().size = {4, 4, 1};
    SceneObject& copy = SceneObject::Instantiate(wall);
    copy.transform().SetPosition({0, 0, 10});
    auto hits = Physics::RaycastAll(Ray{{0, 0, -5}, {0, 0, 1}});
    ASSERT_EQ(hits.size(), 2u);
    // The near faces lie at z = -0.5 and 9.5, so from z = -5 the original is hit at 4.5 and the
    // copy, second in the list, at 14.5.
    EXPECT_EQ(hits[1].object.Get(), &copy);
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->size, (Vector3{4, 4, 1}));
}

}  // namespace
