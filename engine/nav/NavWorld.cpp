/*
 * Keeps agents on the navigation mesh, plans their paths and walks them along. SetDestination
 * snaps the goal to the mesh and queues a request; Step spends its path budget on the queue
 * through ComputePath, then runs Move for each agent. The corridor in NavAgentState holds the
 * agent's true position and remaining polygons, and Write copies that position to the transform.
 * Sync compares the transform with what was last written to notice outside changes. SetMesh raises
 * a generation number, which marks every agent's polygon references as stale until Sync or Warp
 * places the agent on the new mesh.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshData.h"

namespace engine {
namespace {

// Upper limit on the polygons in a path. Each corridor is allocated for this many, so searches
// must not return more.
constexpr int kMaxPath = 512;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Brings an angle into the range above -180 up to 180: 270 becomes -90, and -180 becomes 180.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

NavAgentState::NavAgentState() { corridor.init(kMaxPath); }

NavWorld& NavWorld::Get() {
    static NavWorld world;
    return world;
}

void NavWorld::SetMesh(NavMeshData* mesh, const NavSurface* owner) {
    mesh_ = mesh;
    owner_ = mesh ? owner : nullptr;
    // Raised even when the mesh is removed, because agents' polygon references belong to the old
    // mesh. The counter starts at 1, so that 0 can mean an agent stands on no mesh.
    ++generation_;
    if (mesh) warnedNoMesh_ = false;
}

void NavWorld::Add(NavAgent& agent) {
    // Adding an agent twice has no effect, so it can't be moved twice in a frame.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavWorld::Remove(NavAgent& agent) {
    std::erase(agents_, &agent);
    // The queue holds raw pointers, so a waiting request must go as well. Clearing the queued flag
    // lets a later Request enter the queue again.
    std::erase(requests_, &agent);
    agent.state_->queued = false;
}

void NavWorld::WarnNoMesh() {
    if (warnedNoMesh_) return;
    warnedNoMesh_ = true;
    Log::Warning("navigation: the scene has no navigation mesh; agents get no paths");
}

bool NavWorld::Place(NavAgent& agent, Vector3 at) {
    NavAgentState& s = *agent.state_;
    // Repeats the last failure without a search, provided mesh, mask and point are all unchanged.
    // Changing any one of them allows a fresh try.
    if (s.offMeshGeneration == generation_ && s.offMeshMask == agent.areaMask && s.offMeshAt == at) {
        s.generation = 0;
        return false;
    }
    const dtQueryFilter& filter = mesh_->Filter(agent.areaMask);
    float p[3] = {at.x, at.y, at.z};
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(mesh_->query->findNearestPoly(p, mesh_->extents, &filter, &ref, nearest)) || !ref) {
        s.generation = 0;
        s.offMeshAt = at;
        s.offMeshMask = agent.areaMask;
        s.offMeshGeneration = generation_;
        return false;
    }
    s.corridor.reset(ref, nearest);
    // The cached corners belong to the former position; -1 makes Move find them again.
    s.cornerCount = -1;
    s.generation = generation_;
    s.warnedOffMesh = false;
    return true;
}

bool NavWorld::Sync(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    Transform& t = agent.transform();
    // A rotation set from outside becomes the new starting yaw, so turning goes on from there
    // instead of snapping back.
    if (t.Rotation() != s.writtenRotation) {
        s.yaw = t.EulerAngles().y;
        s.writtenRotation = t.Rotation();
    }
    Vector3 at = t.Position();
    if (s.generation == generation_ && at == s.written) return true;
    // Placed anew: the old path's polygons are not where the agent now stands.
    bool replan = s.hasPath || s.pending;
    s.hasPath = false;
    s.velocity = s.desired = Vector3{};
    // The object sits baseOffset above its mesh point, so the offset comes off before the search
    // and Write adds it again.
    if (!Place(agent, at - Vector3{0, agent.baseOffset, 0})) {
        s.written = at;
        return false;
    }
    Write(agent);
    // The request comes after placing, since the path must start from the new polygon.
    if (replan && s.hasDestination) Request(agent);
    return true;
}

void NavWorld::Write(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    Transform& t = agent.transform();
    Vector3 p = V(s.corridor.getPos());
    t.SetPosition({p.x, p.y + agent.baseOffset, p.z});
    // Read back from the transform, not taken from the value passed in, so that Sync's equality
    // test compares like with like even if the transform rounds.
    s.written = t.Position();
}

void NavWorld::Request(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    s.pending = true;
    // An agent holds at most one place in the queue. Asking again while queued keeps that place,
    // and the path is computed to whatever destination is set by then.
    if (!s.queued) {
        s.queued = true;
        requests_.push_back(&agent);
    }
}

bool NavWorld::SetDestination(NavAgent& agent, Vector3 point) {
    if (!agent.IsActiveAndEnabled()) {
        Log::Warning("navigation: the agent of '" + agent.name() + "' is not active; it takes no destination");
        return false;
    }
    if (!mesh_) {
        WarnNoMesh();
        return false;
    }
    NavAgentState& s = *agent.state_;
    // Sync must succeed first: it makes the corridor's first polygon valid for this mesh, and the
    // Connected test below starts from that polygon.
    if (!Sync(agent)) {
        if (!s.warnedOffMesh) {
            s.warnedOffMesh = true;
            Log::Warning("navigation: the agent of '" + agent.name() + "' is not on the navigation mesh");
        }
        return false;
    }
    const dtQueryFilter& filter = mesh_->Filter(agent.areaMask);
    float p[3] = {point.x, point.y, point.z};
    float nearest[3];
    dtPolyRef end = 0;
    if (dtStatusFailed(mesh_->query->findNearestPoly(p, mesh_->extents, &filter, &end, nearest)) || !end) return false;
    // Refusing a goal on another island here leaves the previous destination and path untouched.
    if (!mesh_->Connected(agent.areaMask, s.corridor.getFirstPoly(), end)) return false;
    s.destination = V(nearest);
    s.hasDestination = true;
    // Infinity matches no real position, so the first partial path to this destination may always
    // be followed by another search.
    s.partialEnd = {std::numeric_limits<float>::infinity(), 0, 0};
    Request(agent);
    return true;
}

void NavWorld::ComputePath(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    s.pending = false;
    if (s.generation != generation_) {
        s.hasPath = false;
        s.status = NavMeshPathStatus::PathInvalid;
        return;
    }
    const dtQueryFilter& filter = mesh_->Filter(agent.areaMask);
    float target[3] = {s.destination.x, s.destination.y, s.destination.z};
    float nearest[3];
    dtPolyRef end = 0;
    // Only the point of the destination is stored, so its polygon is looked up again. If none is
    // found, end stays 0 and the path is invalid.
    mesh_->query->findNearestPoly(target, mesh_->extents, &filter, &end, nearest);
    path_.resize(kMaxPath);
    int count = 0;
    dtPolyRef start = s.corridor.getFirstPoly();
    dtStatus st = end ? mesh_->query->findPath(start, end, s.corridor.getPos(), nearest, &filter, path_.data(),
                                               &count, kMaxPath)
                      : DT_FAILURE;
    if (dtStatusFailed(st) || count == 0) {
        s.hasPath = false;
        s.status = NavMeshPathStatus::PathInvalid;
        return;
    }
    // The search returns the polygons leading closest to the goal when it can't reach it, so a
    // last polygon other than end means a partial path. The target then becomes the point of that
    // polygon nearest the destination.
    bool partial = path_[static_cast<size_t>(count - 1)] != end;
    if (partial) mesh_->query->closestPointOnPoly(path_[static_cast<size_t>(count - 1)], target, nearest, nullptr);
    s.corridor.setCorridor(nearest, path_.data(), count);
    s.cornerCount = -1;
    s.hasPath = true;
    s.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

void NavWorld::Step(float dt, int pathsPerFrame) {
    if (!mesh_) return;
    // At least one path is computed per frame, so a setting of 0 or less can't stall the queue.
    int budget = std::max(1, pathsPerFrame);
    while (budget > 0 && !requests_.empty()) {
        NavAgent* agent = requests_.front();
        requests_.pop_front();
        agent->state_->queued = false;
        // A dropped request costs none of the budget.
        if (!agent->state_->pending) continue;  // warped or reset since it asked
        ComputePath(*agent);
        --budget;
    }
    for (size_t i = 0; i < agents_.size(); ++i) Move(*agents_[i], dt);
}

void NavWorld::MoveTo(NavAgentState& s, Vector3 to, const dtQueryFilter& filter) {
    float p[3] = {to.x, to.y, to.z};
    // The corridor slides the move along the mesh and stops it at edges, so the agent may end
    // short of the point asked for. It also drops polygons left behind.
    s.corridor.movePosition(p, mesh_->query.get(), &filter);
}

void NavWorld::FindCorners(NavAgent& agent, const dtQueryFilter& filter) {
    NavAgentState& s = *agent.state_;
    constexpr int k = NavAgentState::kCorners;
    unsigned char flags[k];
    dtPolyRef polys[k];
    // Needs the second corner from the previous search, at offset 3 in the array. A radius of 0.5
    // lets the shortcut look 15 units ahead.
    if (s.cornerCount > 1)  // the corridor may have a shorter way to the corner after next
        s.corridor.optimizePathVisibility(s.corners + 3, 30 * std::max(agent.radius, 0.1f), mesh_->query.get(),
                                          &filter);
    int n = s.corridor.findCorners(s.corners, flags, polys, k, mesh_->query.get(), &filter);
    s.cornerCount = n;
    // The end flag can only be on the last corner. Without it more path lies beyond the four
    // corners, and Move treats the remaining length as infinite.
    s.endInCorners = n > 0 && (flags[n - 1] & DT_STRAIGHTPATH_END);
    s.beyondFirst = 0;
    // Adds up the legs after the first corner: legs of 3 and 4 give 7. Move adds the changing
    // distance to the first corner itself.
    for (int i = 1; i < n; ++i) s.beyondFirst += Vector3::Distance(V(s.corners + 3 * (i - 1)), V(s.corners + 3 * i));
}

void NavWorld::Move(NavAgent& agent, float dt) {
    NavAgentState& s = *agent.state_;
    // Sync runs even when no time passes, so an agent moved by hand is still put back on the mesh.
    if (!Sync(agent) || dt <= 0) return;
    if (!s.hasPath) {
        s.velocity = s.desired = Vector3{};
        return;
    }
    const dtQueryFilter& filter = mesh_->Filter(agent.areaMask);
    Vector3 pos = V(s.corridor.getPos());
    if (s.cornerCount > 0) {
        float dx = s.corners[0] - pos.x, dz = s.corners[2] - pos.z;
        // Height is left out, since corner and agent heights may differ slightly at the same spot.
        if (dx * dx + dz * dz < 0.01f * 0.01f) s.cornerCount = -1;  // at the turn
    }
    if (s.cornerCount < 0) FindCorners(agent, filter);
    int n = s.cornerCount;
    Vector3 next = n > 0 ? V(s.corners) : pos;
    float toNext = Vector3::Distance(pos, next);
    float toEnd = s.endInCorners ? toNext + s.beyondFirst : std::numeric_limits<float>::infinity();
    float stop = std::max(0.0f, agent.stoppingDistance);
    if (n == 0 || toEnd <= stop) {
        s.velocity = s.desired = Vector3{};
        // Corners this close to the end are dropped; the last step lands on the end itself.
        if (n == 0 && stop <= 0 && !(pos == V(s.corridor.getTarget()))) {
            s.corridor.movePosition(s.corridor.getTarget(), mesh_->query.get(), &filter);
            Write(agent);
        }
        // A partial path was all the search could hold: go on from where it ended.
        if (s.status == NavMeshPathStatus::PathPartial && !s.pending && !(pos == s.partialEnd)) {
            // Remembering the spot ends the retries: if the next partial path brings the agent no
            // further, the position matches and no new request is made.
            s.partialEnd = pos;
            Request(agent);
        }
        return;
    }

    Vector3 dir = (next - pos).Normalized();
    float accel = agent.acceleration;
    float wanted = agent.isStopped ? 0.0f : std::max(0.0f, agent.speed);
    // Caps the speed at what the acceleration can still brake away, from v² = 2ad: with
    // acceleration 8 and 1 unit left the cap is 4 units per second.
    if (s.endInCorners && accel > 0) wanted = std::min(wanted, std::sqrt(2 * accel * (toEnd - stop)));
    Vector3 desired = dir * wanted;
    if (agent.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance && wanted > 0)
        desired = Avoid(agent, desired);
    s.desired = desired;
    Vector3 change = desired - s.velocity;
    // Limits the change of velocity per frame: acceleration 8 over 0.02 seconds allows 0.16. An
    // acceleration of 0 or less means velocity changes at once.
    float maxChange = accel > 0 ? accel * dt : std::numeric_limits<float>::infinity();
    float c = change.Magnitude();
    if (c > maxChange) change = change * (maxChange / c);
    s.velocity += change;
    Vector3 step = s.velocity * dt;
    float len = step.Magnitude();
    bool last = n == 1 && s.endInCorners;
    bool arrived = false;
    if (last && len >= toEnd - stop) {
        // The last leg: stop on the end rather than step past it.
        Vector3 to = len >= toEnd ? next : pos + step;
        // With 0.3 left, a stopping distance of 0.2 and a step of 0.15, the step passes the 0.1
        // still to go but not the end, so it is taken whole.
        MoveTo(s, to, filter);
        arrived = true;
    } else if (!last && n > 1 && len >= toNext) {
        // Round the turn within the frame: to the corner, then on toward the one after.
        MoveTo(s, next, filter);
        Vector3 after = V(s.corners + 3);
        // Whatever is left of the step goes into the next leg, capped at its length: a step of 0.5
        // with 0.2 to the corner goes 0.3 beyond it.
        Vector3 to = next + (after - next).Normalized() * std::min(len - toNext, Vector3::Distance(next, after));
        MoveTo(s, to, filter);
        // The first corner has been passed, so the cached list no longer fits.
        s.cornerCount = -1;
    } else {
        Vector3 to = pos + step;
        MoveTo(s, to, filter);
    }
    if (arrived) s.velocity = s.desired = Vector3{};

    float vx = step.x, vz = step.z;
    // A step this short has no dependable direction, so the yaw is kept.
    if (vx * vx + vz * vz > 1e-10f) {
        // Yaw 0 faces +z and 90 faces +x, hence atan2(x, z). Wrapping picks the shorter way round:
        // from 170 to -170 is a turn of 20, not -340.
        float turn = WrapDegrees(std::atan2(vx, vz) * kRad2Deg - s.yaw);
        float most = std::max(0.0f, agent.angularSpeed) * dt;
        s.yaw = WrapDegrees(s.yaw + std::clamp(turn, -most, most));
        Transform& t = agent.transform();
        t.SetRotation(Quaternion::Euler(0, s.yaw, 0));
        s.writtenRotation = t.Rotation();
    }
    Write(agent);
}

// Picks up to six nearby agents as moving circles and lets Detour sample for a velocity close to
// the wanted one that avoids them. If the query can't be set up, the wanted velocity is returned
// unchanged.
Vector3 NavWorld::Avoid(NavAgent& agent, Vector3 wanted) {
    constexpr int kNeighbours = 6;
    if (!avoidance_) {
        avoidance_.reset(dtAllocObstacleAvoidanceQuery());
        if (!avoidance_ || !avoidance_->init(kNeighbours, 0)) {
            avoidance_.reset();
            return wanted;
        }
    }
    NavAgentState& s = *agent.state_;
    Vector3 pos = V(s.corridor.getPos());
    float range = 12 * std::max(agent.radius, 0.1f);
    // The nearest agents within range, nearest first (ties in the order agents were enabled).
    std::pair<float, NavAgent*> near[kNeighbours];
    int count = 0;
    for (NavAgent* other : agents_) {
        if (other == &agent || other->state_->generation != generation_) continue;
        Vector3 p = V(other->state_->corridor.getPos());
        // Agents further apart in height than the taller one are taken to be on different floors.
        if (std::fabs(p.y - pos.y) > std::max(agent.height, other->height)) continue;
        float d2 = (p.x - pos.x) * (p.x - pos.x) + (p.z - pos.z) * (p.z - pos.z);
        if (d2 > range * range) continue;
        // Insertion into a sorted array: the slot is found from the back, farther entries shift by
        // one, and when all six slots are full the farthest falls out.
        int at = count;
        while (at > 0 && near[at - 1].first > d2) --at;
        if (at >= kNeighbours) continue;
        for (int i = std::min(count, kNeighbours - 1); i > at; --i) near[i] = near[i - 1];
        near[at] = {d2, other};
        count = std::min(count + 1, kNeighbours);
    }
    if (count == 0) return wanted;
    // One query serves all agents, so the circles of the previous caller must be cleared first.
    avoidance_->reset();
    for (int i = 0; i < count; ++i) {
        const NavAgentState& o = *near[i].second->state_;
        float vel[3] = {o.velocity.x, o.velocity.y, o.velocity.z};
        float des[3] = {o.desired.x, o.desired.y, o.desired.z};
        avoidance_->addCircle(o.corridor.getPos(), near[i].second->radius, vel, des);
    }
    // More samples, and finer, for the better qualities.
    static const unsigned char kSampling[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    // The clamp keeps the index inside the four rows of the table.
    int quality = std::clamp(static_cast<int>(agent.obstacleAvoidanceType) - 1, 0, 3);
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.5f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = kSampling[quality][0];
    params.adaptiveRings = kSampling[quality][1];
    params.adaptiveDepth = kSampling[quality][2];
    float p[3] = {pos.x, pos.y, pos.z};
    float vel[3] = {s.velocity.x, s.velocity.y, s.velocity.z};
    float des[3] = {wanted.x, wanted.y, wanted.z};
    float out[3];
    avoidance_->sampleVelocityAdaptive(p, agent.radius, std::max(0.0f, agent.speed), vel, des, out, &params);
    return V(out);
}

bool NavWorld::Warp(NavAgent& agent, Vector3 point) {
    if (!mesh_) {
        WarnNoMesh();
        return false;
    }
    NavAgentState& s = *agent.state_;
    const dtQueryFilter& filter = mesh_->Filter(agent.areaMask);
    float p[3] = {point.x, point.y, point.z};
    float nearest[3];
    dtPolyRef ref = 0;
    if (dtStatusFailed(mesh_->query->findNearestPoly(p, mesh_->extents, &filter, &ref, nearest)) || !ref) return false;
    // Also clears a pending request; if the agent is still in the queue, Step skips it.
    ResetPath(agent);
    s.corridor.reset(ref, nearest);
    s.cornerCount = -1;
    // A disabled agent is only carried along; it is placed again when enabled.
    s.generation = agent.IsActiveAndEnabled() ? generation_ : 0;
    Write(agent);
    return true;
}

void NavWorld::ResetPath(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    s.hasPath = false;
    s.pending = false;
    s.velocity = s.desired = Vector3{};
    s.cornerCount = -1;
    // Shrinks the corridor to the polygon underfoot. With a stale generation that reference
    // belongs to another mesh, so it is left alone.
    if (s.generation == generation_) s.corridor.reset(s.corridor.getFirstPoly(), s.corridor.getPos());
}

float NavWorld::RemainingDistance(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    Vector3 pos = s.generation == generation_ ? V(s.corridor.getPos()) : agent.transform().Position();
    // No path exists yet while a request waits, so the straight-line distance stands in for it.
    if (s.pending) return Vector3::Distance(pos, s.destination);
    if (!s.hasPath || !mesh_) return 0;
    // The full corner list is used because the cached one stops at four corners.
    auto c = Corners(agent);
    float sum = 0;
    for (size_t i = 1; i < c.size(); ++i) sum += Vector3::Distance(c[i - 1], c[i]);
    return sum;
}

std::vector<Vector3> NavWorld::Corners(NavAgent& agent) {
    NavAgentState& s = *agent.state_;
    std::vector<Vector3> out;
    // Empty without a current path; otherwise the first point is the agent's own position on the
    // mesh.
    if (!s.hasPath || !mesh_ || s.generation != generation_) return out;
    out.push_back(V(s.corridor.getPos()));
    std::vector<float> cv(kMaxPath * 3);
    std::vector<unsigned char> cf(kMaxPath);
    std::vector<dtPolyRef> cp(kMaxPath);
    int n = s.corridor.findCorners(cv.data(), cf.data(), cp.data(), kMaxPath, mesh_->query.get(),
                                   &mesh_->Filter(agent.areaMask));
    for (int i = 0; i < n; ++i) out.push_back(V(&cv[static_cast<size_t>(i) * 3]));
    return out;
}

}  // namespace engine
