/*
 * Turns the colliders under a surface's object into a triangle soup, builds a mesh from it and
 * lends that mesh to NavWorld. Start runs the build: the settings are checked, AddBox and AddMesh
 * append world-space triangles with an area each, and NavMeshBuilder makes the data. The surface
 * owns the result, while NavWorld holds only a raw pointer, so disabling or destroying the owning
 * surface has to withdraw it. Being the owner also decides which surface's Update steps the
 * agents.
 */
#include "engine/nav/NavSurface.h"

#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

ENGINE_COMPONENT(NavSurface, FIELD(agentRadius), FIELD(agentHeight), FIELD(agentClimb), FIELD(agentSlope),
                 FIELD(voxelSize), FIELD(voxelHeight), FIELD(tileSize), FIELD(pathRequestsPerFrame));

namespace {

// The area of the nearest mark on the way up to the surface's own object.
int AreaOf(const SceneObject& object, const SceneObject& surface) {
    // The surface's own object is tested before the loop stops, so a mark there serves as the
    // default for everything below it. Disabled marks are passed over.
    for (const SceneObject* o = &object; o; o = o->ParentObject()) {
        if (const NavArea* mark = o->GetComponent<NavArea>(); mark && mark->enabled()) {
            if (mark->area >= 0 && mark->area < NavArea::kCount) return mark->area;
            Log::Error("navigation area " + std::to_string(mark->area) + " of '" + o->Name() +
                       "' is not between 0 and 31; area 0 is used");
            // A mark out of range ends the walk with area 0; marks higher up are not tried.
            return 0;
        }
        if (o == &surface) break;
    }
    return 0;
}

void AddBox(const BoxCollider& box, int area, NavBuildInput& in) {
    const Transform& t = box.transform();
    // The absolute value makes a negative size give the same box as a positive one.
    Vector3 half{std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f};
    Vector3 c[8];
    // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 (binary 101) is
    // +x, -y, +z. The face table relies on this numbering.
    for (int i = 0; i < 8; ++i)
        c[i] = t.TransformPoint(box.center + Vector3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                     i & 4 ? half.z : -half.z});
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces) {
        // Each quad splits along its f[0]-f[2] diagonal into two triangles, so a box adds 36
        // corners and 12 areas. The builder input needs one area for every three corners.
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) in.corners.push_back(c[k]);
        in.areas.push_back(area);
        in.areas.push_back(area);
    }
}

void AddMesh(const MeshCollider& mesh, int area, NavBuildInput& in) {
    const Transform& t = mesh.transform();
    int n = static_cast<int>(mesh.vertices.size());
    // Leftover indices that don't fill a triangle are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // Skipping before either list is touched keeps corners and areas in step.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // the collider logs these
        for (int k : {a, b, c}) in.corners.push_back(t.TransformPoint(mesh.vertices[static_cast<size_t>(k)]));
        in.areas.push_back(area);
    }
}

bool Usable(const Collider& c) { return c.IsActiveAndEnabled() && !c.isTrigger; }

}  // namespace

NavSurface::NavSurface() = default;

// The built mesh is not copied: the copy starts with an empty data_ and has to build its own.
NavSurface::NavSurface(const NavSurface& o)
    : Component(o),
      agentRadius(o.agentRadius),
      agentHeight(o.agentHeight),
      agentClimb(o.agentClimb),
      agentSlope(o.agentSlope),
      voxelSize(o.voxelSize),
      voxelHeight(o.voxelHeight),
      tileSize(o.tileSize),
      pathRequestsPerFrame(o.pathRequestsPerFrame) {}

NavSurface::~NavSurface() {
    // This body runs before data_ is destroyed, so the world lets go of the pointer while the mesh
    // still exists.
    if (NavWorld::Get().Owner() == this) NavWorld::Get().SetMesh(nullptr, nullptr);
}

bool NavSurface::BuildNavMesh() {
    auto refuse = [this](const std::string& why) {
        Log::Error("navigation surface '" + name() + "': " + why + "; no mesh is built");
        return false;
    };
    // The comparisons are negated so that NaN, which fails every comparison, is refused too.
    if (!(agentRadius >= 0) || !(agentHeight > 0) || !(agentClimb >= 0) || !(agentSlope >= 0 && agentSlope <= 90))
        return refuse("the agent needs radius and climb of 0 or more, a height above 0 and a slope of 0 to 90");
    if (!(voxelSize >= 0.01f) || !(voxelHeight >= 0.01f) || tileSize < 16 || tileSize > 1024)
        return refuse("voxels need a size and height of 0.01 or more and tiles 16 to 1024 voxels");
    NavBuildInput in;
    in.agentRadius = agentRadius;
    in.agentHeight = agentHeight;
    in.agentClimb = agentClimb;
    in.agentSlope = agentSlope;
    in.voxelSize = voxelSize;
    in.voxelHeight = voxelHeight;
    in.tileSize = tileSize;
    for (const BoxCollider* b : gameObject().GetComponentsInChildren<BoxCollider>())
        if (Usable(*b)) AddBox(*b, AreaOf(b->gameObject(), gameObject()), in);
    for (const MeshCollider* m : gameObject().GetComponentsInChildren<MeshCollider>())
        if (Usable(*m)) AddMesh(*m, AreaOf(m->gameObject(), gameObject()), in);
    std::string error;
    auto data = NavMeshBuilder::Build(in, error);
    // Returning here leaves data_ alone, so a failed rebuild keeps the mesh built earlier.
    if (!data) return refuse(error);
    // The assignment frees the previous mesh, so an active surface hands over the new pointer at
    // once.
    data_ = std::move(data);
    if (IsActiveAndEnabled()) NavWorld::Get().SetMesh(data_.get(), this);
    return true;
}

int NavSurface::PolygonCount() const { return data_ ? data_->polygonCount : 0; }

void NavSurface::Start() { BuildNavMesh(); }

void NavSurface::OnEnable() {
    // Nothing happens until a build has succeeded; a later enable puts the kept mesh back without
    // rebuilding.
    if (data_) NavWorld::Get().SetMesh(data_.get(), this);
}

void NavSurface::Update() {
    // With several surfaces only the owner steps, so agents move once a frame.
    if (NavWorld::Get().Owner() == this) NavWorld::Get().Step(Time::DeltaTime(), pathRequestsPerFrame);
}

void NavSurface::OnDisable() {
    // A mesh that another surface has since installed stays in place.
    if (NavWorld::Get().Owner() == this) NavWorld::Get().SetMesh(nullptr, nullptr);
}

void NavSurface::OnDestroy() { OnDisable(); }

}  // namespace engine
