#pragma once
// Walks its object over the navigation mesh: it takes a path to a destination, follows it at
// its speed, acceleration and angular speed, and stops within its stopping distance. Paths are
// computed by the surface a few per frame, so right after SetDestination the path is pending.
// The object's position is the agent's point on the mesh raised by the base offset; moving
// the object by hand puts the agent where it was moved (on the mesh) and re-plans its path.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

struct NavAgentState;

class NavAgent : public Component {
public:
    NavAgent();
    NavAgent(const NavAgent& o);
    ~NavAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::NoObstacleAvoidance;
    int areaMask = -1;  // bit n lets the agent walk area n
    bool isStopped = false;

    // True when the point is on the mesh (near it, on an area of the mask) and reachable from
    // the agent under its mask; the path then follows in a later frame. False, keeping the
    // current path, when the agent is disabled, off the mesh or there is no mesh.
    bool SetDestination(Vector3 point);
    // Puts the agent at the point of the mesh nearest to point, without a path; false and
    // nothing moves when no mesh point is near.
    bool Warp(Vector3 point);
    // Drops the path and the pending request.
    void ResetPath();

    // The destination on the mesh as last set.
    Vector3 destination() const;
    bool hasPath() const;
    bool pathPending() const;
    // Along the path; the straight distance to the destination while its path is pending;
    // 0 without a path.
    float remainingDistance() const;
    // The agent's position, then the turns of the path up to its end.
    std::vector<Vector3> corners() const;
    NavMeshPathStatus pathStatus() const;
    Vector3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    std::unique_ptr<NavAgentState> state_;
};

}  // namespace engine
