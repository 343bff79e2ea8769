#pragma once
// A particle system's state; nothing is drawn. While it plays, particles are emitted at
// `emissionRate` per second from the end of the start delay until the end of the duration
// (for ever when it loops) and each lives `startLifetime` seconds, at most `maxParticles` at a
// time. Its clock is the scaled frame time times `simulationSpeed`.
//
// A system that does not loop stops playing by itself once its duration has passed and its
// last particle has died. Stopping ends emission at once; the particles left die in their own
// time unless the stop clears them. Playing again starts the duration and delay anew; playing
// a paused system goes on where it was. Enabling the object plays it when `playOnAwake` is
// set; disabling stops and clears it.
#include <cstdint>
#include <deque>

#include "engine/core/Component.h"

namespace engine {

class ParticleSystem : public Component {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    float duration = 5;
    bool looping = true;
    float startDelay = 0;
    float simulationSpeed = 1;
    bool playOnAwake = true;
    float scale = 1;  // size of the effect relative to its authored size
    float emissionRate = 10;
    float startLifetime = 5;
    int maxParticles = 1000;

    ParticleSystem() = default;
    // A copy starts stopped and empty, as a new system does.
    ParticleSystem(const ParticleSystem& o)
        : Component(o),
          duration(o.duration),
          looping(o.looping),
          startDelay(o.startDelay),
          simulationSpeed(o.simulationSpeed),
          playOnAwake(o.playOnAwake),
          scale(o.scale),
          emissionRate(o.emissionRate),
          startLifetime(o.startLifetime),
          maxParticles(o.maxParticles) {}

    // withChildren: the systems on the active objects below this one as well.
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Playing, paused, or with particles still alive.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(deaths_.size()); }
    // Seconds into the duration (within the pass, for a looping system); 0 during the delay.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class Fn>
    void Each(bool withChildren, Fn fn);
    void PlaySelf();
    void Emit();

    State state_ = State::Stopped;
    double clock_ = 0;      // seconds this system has simulated
    double playStart_ = 0;  // the clock when it last started playing
    int64_t emitted_ = 0;   // particles emitted since then
    std::deque<double> deaths_;  // when each living particle dies
};

}  // namespace engine
