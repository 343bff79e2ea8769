#pragma once
// Internal to engine/nav: turns triangles in world space into a tiled navigation mesh.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NavMeshData;

struct NavBuildInput {
    std::vector<Vector3> corners;  // three per triangle
    std::vector<int> areas;        // one per triangle, 0 to 31
    float agentRadius = 0.5f, agentHeight = 2, agentClimb = 0.4f, agentSlope = 45;
    float voxelSize = 0.125f, voxelHeight = 0.0625f;
    int tileSize = 128;
};

class NavMeshBuilder {
public:
    // The mesh, or nullptr with the reason in error.
    static std::unique_ptr<NavMeshData> Build(const NavBuildInput& input, std::string& error);
};

}  // namespace engine
