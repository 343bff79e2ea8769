#pragma once
// Runs an animator controller's state machine on its object: per layer the current state and
// its normalised time, which advances every frame by the scaled frame time times the
// animator's speed times the state's speed over the clip length; cross-fades and the
// controller's transitions; parameters and triggers. Nothing is posed headless: the state is
// what the game reads.
//
// The controller is set with SetController or named by the field `controllerName`, which is
// looked up among the loaded bundles the first time the animator is used. A disabled animator
// (or one on an inactive object) holds its state and time where they are.
//
// Per frame and layer: the current state (and during a cross-fade the target state too)
// advances, its events fire, a finished cross-fade makes the target current, and then, when no
// cross-fade runs, the first transition whose conditions hold fires (any-state transitions
// before the current state's own; an any-state transition never re-enters the current state),
// using up the triggers it tested. Events are delivered after all layers have advanced.
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    std::string controllerName;  // an AnimatorController asset, looked up by name
    float speed = 1;
    // Called with the event's name when a state's normalised time passes one of its events.
    std::function<void(const std::string& eventName)> onEvent;

    Animator() = default;
    // A copy (an instantiated object) starts afresh in the default states, as a new animator
    // does; the event handler, bound to the original, is not copied.
    Animator(const Animator& o);

    void SetController(std::shared_ptr<AnimatorController> controller);
    // The controller in use (resolving `controllerName` when none is set yet), or nullptr.
    std::shared_ptr<AnimatorController> controller();

    // Makes the state current at once, cancelling a cross-fade. Layer -1: the first layer that
    // has the state. Without a time, a state that is already current goes on where it is and
    // another starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Fades from the current state to the target over the duration, given as a part of the
    // current state's length; the target starts at the offset (0 without one). A duration of
    // 0 switches at once.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    int layerCount();
    int GetLayerIndex(std::string_view layerName);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);

    void Update() override;

private:
    struct LayerState {
        int state = -1;
        double time = 0;  // normalised
        bool fresh = true;  // no frame has advanced the state yet: events at its start time are due
        int next = -1;      // target of a running cross-fade
        double nextTime = 0;
        bool nextFresh = true;
        double fadeElapsed = 0, fadeDuration = 0;  // seconds
    };
    struct Value {
        float number = 0;
        int integer = 0;
        bool flag = false;
    };

    bool Ready();
    int ResolveLayer(std::string_view stateName, int layer, const char* what);
    int Parameter(std::string_view name, AnimatorController::ParameterType type, const char* what);
    void Advance(const AnimatorController::State& s, double& time, bool& fresh, double seconds,
                 std::vector<std::string>& events);
    void Enter(LayerState& l, int state, double time);
    bool Holds(const AnimatorController::Transition& t, const LayerState& l) const;
    void Fire(LayerState& l, const AnimatorController::Transition& t);
    AnimatorStateInfo Info(int layer, bool next) const;
    std::string Who() const;
    // Logs a problem the first time it happens on this animator, not every frame the game repeats it.
    void WarnOnce(const std::string& key, const std::string& text);

    std::shared_ptr<AnimatorController> controller_;
    std::string resolvedName_;  // the name last looked up, so a missing controller is logged once
    std::vector<LayerState> layers_;
    std::vector<Value> values_;
    std::set<std::string> warned_;
};

}  // namespace engine
