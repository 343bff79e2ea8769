#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem, FIELD(duration), FIELD(looping), FIELD(startDelay), FIELD(simulationSpeed),
                 FIELD(playOnAwake), FIELD(scale), FIELD(emissionRate), FIELD(startLifetime), FIELD(maxParticles));

template <class Fn>
void ParticleSystem::Each(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // GetComponentsInChildren starts with this object's own systems.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    playStart_ = clock_;
    emitted_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        // A system on an inactive object does not run, so it does not start either.
        if (p.IsActiveAndEnabled()) p.PlaySelf();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    Each(withChildren, [behavior](ParticleSystem& p) {
        p.state_ = State::Stopped;
        if (behavior == StopBehavior::StopEmittingAndClear) p.deaths_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(withChildren, [](ParticleSystem& p) { p.deaths_.clear(); });
}

bool ParticleSystem::isEmitting() const {
    if (state_ != State::Playing) return false;
    double t = clock_ - playStart_ - startDelay;
    return t >= 0 && (looping || t < duration);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    auto alive = [](const ParticleSystem& p) { return p.state_ != State::Stopped || !p.deaths_.empty(); };
    if (!withChildren) return alive(*this);
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (alive(*p)) return true;
    return false;
}

float ParticleSystem::time() const {
    if (state_ == State::Stopped) return 0;
    double t = clock_ - playStart_ - startDelay;
    if (t <= 0 || !(duration > 0)) return 0;
    return static_cast<float>(looping ? std::fmod(t, static_cast<double>(duration)) : std::min(t, static_cast<double>(duration)));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    state_ = State::Stopped;
    deaths_.clear();
}

void ParticleSystem::Emit() {
    double start = playStart_ + startDelay;
    double end = looping ? clock_ : std::min(clock_, start + std::max(0.0, static_cast<double>(duration)));
    if (!(emissionRate > 0) || end < start) return;
    double rate = emissionRate;
    // Particle k is born at start + k / rate; the count is worked out from the time, not added
    // up frame by frame, so it does not drift with the frame time.
    auto due = static_cast<int64_t>(std::floor((end - start) * rate)) + 1;
    if (!looping && end >= start + duration) due = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(duration * rate)));
    // Those born so long ago that they are dead already are skipped without a walk over them.
    auto firstAlive = static_cast<int64_t>(std::floor((clock_ - start - startLifetime) * rate)) + 1;
    size_t room = maxParticles > 0 ? static_cast<size_t>(maxParticles) : 0;
    for (int64_t k = std::max(emitted_, firstAlive); k < due && deaths_.size() < room; ++k) {
        double death = start + static_cast<double>(k) / rate + startLifetime;
        if (death > clock_) deaths_.push_back(death);
    }
    // What finds no room is lost, not emitted later.
    emitted_ = std::max(emitted_, due);
}

void ParticleSystem::Update() {
    if (state_ == State::Paused) return;
    if (state_ == State::Stopped && deaths_.empty()) return;
    clock_ += static_cast<double>(Time::DeltaTime()) * simulationSpeed;
    if (state_ == State::Playing) Emit();
    std::erase_if(deaths_, [this](double death) { return death <= clock_; });
    if (state_ == State::Playing && !looping && deaths_.empty() && clock_ - playStart_ >= startDelay + duration)
        state_ = State::Stopped;
}

}  // namespace engine
