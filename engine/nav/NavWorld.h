#pragma once
// Internal to engine/nav: the mesh that serves the agents, the enabled agents in the order they
// were enabled, and the path requests in the order they were made. The surface that built the
// mesh runs a frame of it: a slice of path requests, then every agent's move.
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavAgent.h"

namespace engine {

struct NavMeshData;
class NavSurface;

struct NavAgentState {
    NavAgentState();
    dtPathCorridor corridor;
    unsigned generation = 0;  // of the mesh the agent stands on; 0 while it stands on none
    bool hasPath = false;
    bool pending = false;
    bool queued = false;
    bool hasDestination = false;
    bool warnedOffMesh = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 destination;
    Vector3 partialEnd;  // where the last partial path ended, so a re-plan that gets no further stops
    Vector3 velocity;
    Vector3 desired;  // the velocity it wanted, for the agents that avoid it
    Vector3 written;  // the object's position and rotation as the agent last set them
    Quaternion writtenRotation;
    float yaw = 0;
    // The next turns of the path. Walking straight at the first keeps it in sight, so they are
    // found again only at a turn or when the path changes (count -1).
    static constexpr int kCorners = 4;
    int cornerCount = -1;
    float corners[kCorners * 3] = {};
    bool endInCorners = false;
    float beyondFirst = 0;  // path length from the first corner on, when the end is among them
    // The last point that was found off the mesh, with the mask and mesh it was tried on: the
    // same try fails again, so an agent left standing off the mesh is not searched for anew
    // every frame.
    Vector3 offMeshAt;
    int offMeshMask = 0;
    unsigned offMeshGeneration = 0;
};

class NavWorld {
public:
    static NavWorld& Get();

    NavMeshData* Mesh() const { return mesh_; }
    const NavSurface* Owner() const { return owner_; }
    void SetMesh(NavMeshData* mesh, const NavSurface* owner);

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    // A frame: up to pathsPerFrame path requests, then the agents' moves.
    void Step(float dt, int pathsPerFrame);

    bool SetDestination(NavAgent& agent, Vector3 point);
    bool Warp(NavAgent& agent, Vector3 point);
    void ResetPath(NavAgent& agent);
    float RemainingDistance(NavAgent& agent);
    std::vector<Vector3> Corners(NavAgent& agent);

private:
    // Puts the agent on the mesh at its object's position when it stands on none or was moved
    // by hand; false when it is not on the mesh.
    bool Sync(NavAgent& agent);
    bool Place(NavAgent& agent, Vector3 at);
    void Request(NavAgent& agent);
    void ComputePath(NavAgent& agent);
    void Move(NavAgent& agent, float dt);
    void FindCorners(NavAgent& agent, const dtQueryFilter& filter);
    void MoveTo(NavAgentState& s, Vector3 to, const dtQueryFilter& filter);
    void Write(NavAgent& agent);
    void WarnNoMesh();
    // The wanted velocity turned aside from the agents near it.
    Vector3 Avoid(NavAgent& agent, Vector3 wanted);

    struct AvoidanceDeleter {
        void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
    };
    std::unique_ptr<dtObstacleAvoidanceQuery, AvoidanceDeleter> avoidance_;

    NavMeshData* mesh_ = nullptr;
    const NavSurface* owner_ = nullptr;
    unsigned generation_ = 1;
    bool warnedNoMesh_ = false;
    std::vector<NavAgent*> agents_;
    std::deque<NavAgent*> requests_;
    std::vector<dtPolyRef> path_;
};

}  // namespace engine
