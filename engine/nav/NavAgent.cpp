/*
 * Forwards an agent's requests to the shared NavWorld and reads results back from a private state
 * block. Enabling registers the agent there; disabling drops its path and unregisters it. The
 * plain getters return what that state last held, while remaining distance and corners are asked
 * of NavWorld on each call.
 */
#include "engine/nav/NavAgent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavWorld.h"

namespace engine {

ENGINE_COMPONENT(NavAgent, FIELD(speed), FIELD(angularSpeed), FIELD(acceleration), FIELD(stoppingDistance),
                 FIELD(radius), FIELD(height), FIELD(baseOffset), FIELD(obstacleAvoidanceType), FIELD(areaMask),
                 FIELD(isStopped));

NavAgent::NavAgent() : state_(std::make_unique<NavAgentState>()) {}

// Copies the settings but gives the copy a fresh state, so two agents do not share a path. A new
// setting has to be added here by hand.
NavAgent::NavAgent(const NavAgent& o)
    : Component(o),
      speed(o.speed),
      angularSpeed(o.angularSpeed),
      acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance),
      radius(o.radius),
      height(o.height),
      baseOffset(o.baseOffset),
      obstacleAvoidanceType(o.obstacleAvoidanceType),
      areaMask(o.areaMask),
      isStopped(o.isStopped),
      state_(std::make_unique<NavAgentState>()) {}

// Runs after OnDisable too, so Remove can be called twice for one agent.
NavAgent::~NavAgent() { NavWorld::Get().Remove(*this); }

void NavAgent::OnEnable() {
    state_->generation = 0;
    NavWorld::Get().Add(*this);
}

// A disabled agent loses its path; it is placed again where its object is when enabled.
void NavAgent::OnDisable() {
    NavWorld::Get().ResetPath(*this);
    NavWorld::Get().Remove(*this);
    state_->generation = 0;
}

bool NavAgent::SetDestination(Vector3 point) { return NavWorld::Get().SetDestination(*this, point); }

bool NavAgent::Warp(Vector3 point) { return NavWorld::Get().Warp(*this, point); }

void NavAgent::ResetPath() { NavWorld::Get().ResetPath(*this); }

// Without a destination this is the object's own position.
Vector3 NavAgent::destination() const {
    return state_->hasDestination ? state_->destination : transform().Position();
}

bool NavAgent::hasPath() const { return state_->hasPath; }

bool NavAgent::pathPending() const { return state_->pending; }

float NavAgent::remainingDistance() const { return NavWorld::Get().RemainingDistance(const_cast<NavAgent&>(*this)); }

std::vector<Vector3> NavAgent::corners() const { return NavWorld::Get().Corners(const_cast<NavAgent&>(*this)); }

NavMeshPathStatus NavAgent::pathStatus() const { return state_->status; }

Vector3 NavAgent::velocity() const { return state_->velocity; }

}  // namespace engine
