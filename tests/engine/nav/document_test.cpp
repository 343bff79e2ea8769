/*
 * Checks that navigation components can be set up from content documents: registered fields,
 * parsing, validation, instantiation and packing. The level text is shared by the test that brings
 * it to life and the one that packs it, so a change to it touches both. Wrong field values are
 * expected to pass parsing and be caught by validation, and the packer must refuse them with a
 * message that says where they are.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavSurface.h"
#include "support/TempDir.h"
#include "support/World.h"

using namespace engine;

namespace {

// These names are what documents write, so renaming a field in the registry breaks existing
// content, and this test with it.
TEST(NavDocuments, TypesAreRegisteredWithTheirFields) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"NavSurface",
         {"agentRadius", "agentHeight", "agentClimb", "agentSlope", "voxelSize", "voxelHeight", "tileSize",
          "pathRequestsPerFrame"}},
        {"NavAgent",
         {"speed", "angularSpeed", "acceleration", "stoppingDistance", "radius", "height", "baseOffset",
          "obstacleAvoidanceType", "areaMask", "isStopped"}},
        {"NavArea", {"area"}},
    };
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        const ComponentType* t = ComponentRegistry::Find(name);
        // Stops here on a missing type, since the next line uses the pointer.
        ASSERT_NE(t, nullptr);
        for (const char* f : fields) EXPECT_NE(t->Field(f), nullptr) << f;
    }
}

// The floor is 12 wide with its top at height 0, so it reaches 6 each way, and both the car's
// start at (-4, -4) and the goal used later at (4, 4) lie on it.
const char* kLevel = R"({"kind": "template", "root": {"name": "Level",
  "components": [{"type": "NavSurface", "fields": {"agentRadius": 0.25, "agentHeight": 1.5, "agentClimb": 0.3,
                  "agentSlope": 30, "voxelSize": 0.25, "voxelHeight": 0.125, "tileSize": 32, "pathRequestsPerFrame": 2}}],
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [12, 1, 12]}},
                    {"type": "NavArea", "fields": {"area": 6}}]},
    {"name": "Car", "position": [-4, 0, -4],
     "components": [{"type": "NavAgent", "fields": {"speed": 5, "angularSpeed": 200, "acceleration": 100,
                     "stoppingDistance": 0.2, "radius": 0.4, "height": 0.5, "baseOffset": 0,
                     "obstacleAvoidanceType": 0, "areaMask": 81, "isStopped": false}}]}
  ]}})";

// Compares the fields after instantiation and then lets the car drive, which shows that the
// surface and the agent also work with the loaded values.
TEST(NavDocuments, ATemplateSetsTheSurfaceAndAgentAndTheyWork) {
    testsupport::World w;
    std::string error;
    auto doc = DocumentAsset::Parse("Level", kLevel, &error);
    // The error text is printed only when parsing fails and gives a null document.
    ASSERT_NE(doc, nullptr) << error;
    EXPECT_TRUE(doc->Validate().empty());
    SceneObject* level = doc->Instantiate();
    ASSERT_NE(level, nullptr);
    auto* surface = level->GetComponent<NavSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->agentRadius, 0.25f);
    EXPECT_EQ(surface->agentHeight, 1.5f);
    EXPECT_EQ(surface->agentClimb, 0.3f);
    EXPECT_EQ(surface->agentSlope, 30.0f);
    EXPECT_EQ(surface->voxelSize, 0.25f);
    EXPECT_EQ(surface->tileSize, 32);
    EXPECT_EQ(surface->pathRequestsPerFrame, 2);
    auto* car = level->transform().Find("Car")->gameObject().GetComponent<NavAgent>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->speed, 5.0f);
    EXPECT_EQ(car->angularSpeed, 200.0f);
    EXPECT_EQ(car->acceleration, 100.0f);
    EXPECT_EQ(car->stoppingDistance, 0.2f);
    EXPECT_EQ(car->radius, 0.4f);
    EXPECT_EQ(car->height, 0.5f);
    // The document writes the enum as the number 0.
    EXPECT_EQ(car->obstacleAvoidanceType, ObstacleAvoidanceType::NoObstacleAvoidance);
    // 81 is 64 + 16 + 1, the bits of areas 6, 4 and 0.
    EXPECT_EQ(car->areaMask, 81);

    // The mesh is built in this step, and the car can take a destination only after it.
    w.Step();
    ASSERT_GT(surface->PolygonCount(), 0);
    // The floor is area 6, which mask 81 holds.
    ASSERT_TRUE(car->SetDestination({4, 0, 4}));
    // The drive is about 11.3 units, a little over two seconds at speed 5. A pending path keeps
    // the loop going, and 0.2 is the car's own stopping distance.
    for (int f = 0; f < 200 && (car->pathPending() || car->remainingDistance() > 0.2f); ++f) w.Step();
    EXPECT_LT(std::hypot(car->transform().Position().x - 4, car->transform().Position().z - 4), 0.2f);

    // A copy of the tree keeps the settings.
    SceneObject& copy = SceneObject::Instantiate(*level);
    // One field of a child and one of the root, so the copy is checked at both levels.
    EXPECT_EQ(copy.transform().Find("Car")->gameObject().GetComponent<NavAgent>()->areaMask, 81);
    EXPECT_EQ(copy.GetComponent<NavSurface>()->pathRequestsPerFrame, 2);
}

// Four kinds of mistake: text for a mask, a misspelt field name, a list for a number, and a
// boolean for an area.
TEST(NavDocuments, BadFieldsAreProblemsTheCheckFinds) {
    const std::vector<std::string> bad = {
        R"({"kind": "template", "root": {"name": "A", "components": [{"type": "NavAgent", "fields": {"areaMask": "all"}}]}})",
        R"({"kind": "template", "root": {"name": "A", "components": [{"type": "NavAgent", "fields": {"sped": 2}}]}})",
        R"({"kind": "template", "root": {"name": "A", "components": [{"type": "NavSurface", "fields": {"agentRadius": [1]}}]}})",
        R"({"kind": "template", "root": {"name": "A", "components": [{"type": "NavArea", "fields": {"area": true}}]}})",
    };
    for (const auto& json : bad) {
        SCOPED_TRACE(json);
        auto doc = DocumentAsset::Parse("A", json);
        // Parsing must still succeed, because the text is well-formed JSON; the mistakes are for
        // Validate to find.
        ASSERT_NE(doc, nullptr);
        EXPECT_FALSE(doc->Validate().empty());
    }
}

// Packs the same path twice, first with good settings and then with bad ones, so only the
// document's content differs between the runs.
TEST(NavDocuments, ThePackerTakesGoodSettingsAndStopsAtBadOnes) {
    testsupport::World w;
    testsupport::TempDir content;
    auto pack = [&] {
        // The output goes into the world's directory and not into the content directory, so a
        // second run does not meet the first run's results among its sources.
        auto out = w.Dir().Path() / "out";
        return ContentPacker::Pack({content.Str(), out.string(), (out / "builtin.bundle").string(), "Android"});
    };
    content.Write("Blueprints/Level.blueprint", kLevel);
    auto report = pack();
    EXPECT_TRUE(report.ok) << report.error;

    // Replaces the good level. The bad value sits on a child, so the message has to give the
    // object's full path.
    content.Write("Blueprints/Level.blueprint", R"({"kind": "template", "root": {"name": "Level", "children": [
        {"name": "Car", "components": [{"type": "NavAgent", "fields": {"stoppingDistance": "near"}}]}]}})");
    report = pack();
    EXPECT_FALSE(report.ok);
    // Looks for a part of the message, so the wording after the field name is free to change,
    // while file, object, component and field must all be named in this order.
    EXPECT_NE(report.error.find("Blueprints/Level.blueprint: object 'Level/Car', component 'NavAgent', field "
                                "'stoppingDistance'"),
              std::string::npos)
        << report.error;
}

}  // namespace
