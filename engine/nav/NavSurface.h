#pragma once
// Builds the navigation mesh at scene start from the walkable geometry under its object: the
// box and mesh colliders (not triggers) of active objects, each in the area of the nearest
// NavArea above it. The mesh is cut into square tiles; surfaces flat at a whole number of
// voxel heights come out at their exact height. The surface that built last serves the agents
// and queries, and it moves the agents every frame.
#include <memory>

#include "engine/core/Component.h"

namespace engine {

struct NavMeshData;

class NavSurface : public Component {
public:
    NavSurface();
    NavSurface(const NavSurface& o);
    ~NavSurface() override;

    // The agent the mesh is built for: radius and height in world units, the step it climbs,
    // the steepest slope in degrees it walks.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // Voxel width and height, and the side of a tile in voxels.
    float voxelSize = 0.125f;
    float voxelHeight = 0.0625f;
    int tileSize = 128;
    // Path requests computed per frame; the others wait for the next frames, in order.
    int pathRequestsPerFrame = 32;

    // Builds (again) from the geometry under this object; false with a log line when there
    // is no walkable geometry or a setting is out of range.
    bool BuildNavMesh();
    // Polygons of the built mesh (0 before a build).
    int PolygonCount() const;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<NavMeshData> data_;
};

}  // namespace engine
