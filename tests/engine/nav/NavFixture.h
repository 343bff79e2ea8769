#pragma once
// A floor for agents to walk: a surface object at the origin with boxes under it.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/BoxCollider.h"
#include "support/World.h"

namespace navtest {

inline engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vector3 center,
                                engine::Vector3 size, int area = -1) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent.transform());
    o.transform().SetLocalPosition(center);
    o.AddComponent<engine::BoxCollider>().size = size;
    if (area >= 0) o.AddComponent<engine::NavArea>().area = area;
    return o;
}

// A 20 x 20 floor whose top is at height 0, centred on the origin.
inline engine::NavSurface& Floor(int pathsPerFrame = 32) {
    engine::SceneObject& root = engine::SceneObject::Create("Ground");
    auto& surface = root.AddComponent<engine::NavSurface>();
    surface.pathRequestsPerFrame = pathsPerFrame;
    Box(root, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    return surface;
}

inline engine::NavAgent& Agent(const char* name, engine::Vector3 at, engine::Transform* parent = nullptr) {
    engine::SceneObject& o = engine::SceneObject::Create(name, parent);
    o.transform().SetLocalPosition(at);
    auto& agent = o.AddComponent<engine::NavAgent>();
    agent.speed = 2;
    agent.angularSpeed = 1000;
    return agent;
}

inline float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Steps until the agent has a path and stands still at its end (or the frame limit).
inline int WalkUntilArrived(testsupport::World& w, engine::NavAgent& a, int maxFrames = 2000) {
    for (int f = 1; f <= maxFrames; ++f) {
        w.Step();
        if (!a.pathPending() && a.hasPath() && a.remainingDistance() <= a.stoppingDistance &&
            a.velocity() == engine::Vector3{})
            return f;
    }
    return -1;
}

}  // namespace navtest
