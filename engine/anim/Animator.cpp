/*
 * Plays the states of a controller layer by layer and hands out the events they pass. The state
 * queries, the parameter calls and the frame step all go through Ready first, which settles which
 * controller is in use and rebuilds the per-layer and per-parameter data when it changes. That
 * data is tied to the controller by index: layers_[i] belongs to its layer i and values_[p] to its
 * parameter p, so the two must be replaced together with it. In a frame, Update moves time on with
 * Advance, ends a finished fade, looks for a transition with Holds and starts it with Fire. Misuse
 * by the game is logged once per problem and otherwise ignored.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The asset and the name are two ways to choose a controller; when both are set, Ready takes the
// asset first.
ENGINE_COMPONENT(Animator, FIELD_NAMED("controller", controllerAsset), FIELD(controllerName), FIELD(speed));

namespace {

using Controller = AnimatorController;

// More passes than this in one frame would only mean an absurdly short clip; their events are
// not worth a stalled frame.
constexpr int kMaxEventPassesPerFrame = 1000;

// Minus infinity is the value of kKeepTime and stands for "no time given", which leaves finite
// times free to be real starting points.
bool Keeps(float t) { return std::isinf(t) && t < 0; }

}  // namespace

Animator::Animator(const Animator& o)
    : Component(o), controllerName(o.controllerName), controllerAsset(o.controllerAsset), speed(o.speed) {
    // Going through SetController gives the copy its own layers and values, built from the
    // controller's defaults and not from the original's present state.
    if (o.controller_) SetController(o.controller_);
}

// Swaps the controller and rebuilds everything indexed by it, so running states, fades and
// parameter values are lost even when the same controller is set again. Both names are set to the
// new controller's name, so that Ready sees no pending change and does not look it up again. A
// null controller leaves the animator empty.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controllerAsset.reset();
    controller_ = std::move(controller);
    controllerName = controller_ ? controller_->Name() : std::string();
    resolvedName_ = controllerName;
    layers_.clear();
    values_.clear();
    if (!controller_) return;
    for (auto& layer : controller_->Layers()) {
        LayerState l;
        l.state = layer.defaultState;
        layers_.push_back(l);
    }
    for (auto& p : controller_->Parameters()) {
        Value v;
        v.number = p.number;
        v.integer = p.integer;
        v.flag = p.flag;
        values_.push_back(v);
    }
}

std::shared_ptr<AnimatorController> Animator::controller() {
    Ready();
    return controller_;
}

// Applies a pending asset or a changed name and tells whether there is a controller to run. It is
// cheap when nothing changed: one test and one string comparison.
bool Animator::Ready() {
    if (controllerAsset) SetController(std::move(controllerAsset));
    if (controllerName != resolvedName_) {
        // The name is noted before the lookup, so a name that is not found is searched for and
        // logged once, and tried again only after it changes.
        resolvedName_ = controllerName;
        if (controllerName.empty()) {
            SetController(nullptr);
        } else if (auto c = AnimatorController::Find(controllerName)) {
            SetController(std::move(c));
        } else {
            Log::Warning("animator on '" + Who() + "': no animator controller '" + controllerName +
                         "' in the loaded bundles");
            // The name no longer matches what it ran: it runs nothing rather than the old controller.
            controller_.reset();
            layers_.clear();
            values_.clear();
        }
    }
    return controller_ != nullptr;
}

std::string Animator::Who() const { return name(); }

void Animator::WarnOnce(const std::string& key, const std::string& text) {
    // The insert succeeds just the first time a key is seen. The key decides what counts as the
    // same problem: all calls made without a controller share one key, so only the first of them
    // is logged.
    if (warned_.insert(key).second) Log::Warning("animator on '" + Who() + "': " + text);
}

// Turns a state name and a layer argument into a layer index that is valid for both the
// controller's layers and layers_, or -1 after a warning. A result of 0 or more also promises that
// the layer has the state, so callers use FindState's index unchecked.
int Animator::ResolveLayer(std::string_view stateName, int layer, const char* what) {
    if (!Ready()) {
        WarnOnce("no controller", std::string(what) + " ignored: it has no controller");
        return -1;
    }
    const auto& layers = controller_->Layers();
    if (layer == -1) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].FindState(stateName) >= 0) return static_cast<int>(i);
    } else if (layer >= 0 && layer < static_cast<int>(layers.size())) {
        if (layers[layer].FindState(stateName) >= 0) return layer;
    } else {
        WarnOnce(std::string("layer ") + std::to_string(layer),
                 std::string(what) + " ignored: no layer " + std::to_string(layer));
        return -1;
    }
    WarnOnce(std::string("state ") + std::string(stateName),
             std::string(what) + " ignored: no state '" + std::string(stateName) + "'" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    return -1;
}

// Makes a state current at once and drops any fade. Marking it fresh lets an event exactly at the
// starting time fire in the next Advance.
void Animator::Enter(LayerState& l, int state, double time) {
    l.state = state;
    l.time = time;
    l.fresh = true;
    l.next = -1;
    l.fadeElapsed = l.fadeDuration = 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int li = ResolveLayer(stateName, layer, "Play");
    if (li < 0) return;
    int s = controller_->Layers()[li].FindState(stateName);
    LayerState& l = layers_[li];
    if (Keeps(normalizedTime)) {
        if (l.state == s && l.next < 0) return;
        normalizedTime = 0;
    }
    // NaN would pass through every later time calculation, so it is replaced by 0.
    Enter(l, s, std::isnan(normalizedTime) ? 0.0 : normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    int li = ResolveLayer(stateName, layer, "CrossFade");
    if (li < 0) return;
    const auto& states = controller_->Layers()[li].states;
    int s = controller_->Layers()[li].FindState(stateName);
    double offset = Keeps(normalizedTimeOffset) || std::isnan(normalizedTimeOffset) ? 0.0 : normalizedTimeOffset;
    LayerState& l = layers_[li];
    // The duration is a fraction of the current state's length: 0.25 of a 2 second clip gives a
    // fade of 0.5 seconds. A layer with no current state has nothing to fade from, so the target
    // is entered at once.
    double seconds = l.state >= 0 && normalizedTransitionDuration > 0
                         ? static_cast<double>(normalizedTransitionDuration) * states[l.state].length
                         : 0.0;
    if (!(seconds > 0)) {
        Enter(l, s, offset);
        return;
    }
    // The current state stays current until Update finishes the fade. A new call during a fade
    // replaces the target and starts the fade's clock again.
    l.next = s;
    l.nextTime = offset;
    l.nextFresh = true;
    l.fadeElapsed = 0;
    l.fadeDuration = seconds;
}

// Reads without resolving the controller, so the public queries call Ready first. With no such
// layer or state the result is a default AnimatorStateInfo.
AnimatorStateInfo Animator::Info(int layer, bool next) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& l = layers_[layer];
    int s = next ? l.next : l.state;
    if (s < 0) return info;
    const auto& st = controller_->Layers()[layer].states[s];
    info.name = st.name;
    // The time is not wrapped: 2.5 on a looping state means halfway through its third pass.
    info.normalizedTime = static_cast<float>(next ? l.nextTime : l.time);
    info.length = st.length;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    Ready();
    return Info(layer, false);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    Ready();
    return Info(layer, true);
}

bool Animator::IsInTransition(int layer) {
    Ready();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next >= 0;
}

int Animator::layerCount() { return Ready() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) { return Ready() ? controller_->FindLayer(layerName) : -1; }

// Finds a parameter and checks its type; the index it returns is also the one into values_. Types
// are not converted, so SetInteger on a float parameter is refused with a warning.
int Animator::Parameter(std::string_view name, AnimatorController::ParameterType type, const char* what, bool reading) {
    if (!Ready()) {
        WarnOnce("no controller", std::string(what) + " ignored: it has no controller");
        return -1;
    }
    int p = controller_->FindParameter(name);
    if (p < 0) {
        WarnOnce("parameter " + std::string(name),
                 std::string(what) + " ignored: no parameter '" + std::string(name) + "'");
        return -1;
    }
    auto has = controller_->Parameters()[p].type;
    // A trigger reads as a bool that is set until a transition uses it up.
    bool fits = has == type || (reading && type == Controller::ParameterType::Bool && has == Controller::ParameterType::Trigger);
    if (!fits) {
        WarnOnce("type " + std::string(name),
                 std::string(what) + " ignored: the parameter '" + std::string(name) + "' is of another type");
        return -1;
    }
    return p;
}

void Animator::SetTrigger(std::string_view name) {
    int p = Parameter(name, Controller::ParameterType::Trigger, "SetTrigger");
    if (p >= 0) values_[p].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    int p = Parameter(name, Controller::ParameterType::Trigger, "ResetTrigger");
    if (p >= 0) values_[p].flag = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    int p = Parameter(name, Controller::ParameterType::Bool, "SetBool");
    if (p >= 0) values_[p].flag = value;
}

bool Animator::GetBool(std::string_view name) {
    int p = Parameter(name, Controller::ParameterType::Bool, "GetBool", true);
    return p >= 0 && values_[p].flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    int p = Parameter(name, Controller::ParameterType::Int, "SetInteger");
    if (p >= 0) values_[p].integer = value;
}

int Animator::GetInteger(std::string_view name) {
    int p = Parameter(name, Controller::ParameterType::Int, "GetInteger", true);
    return p >= 0 ? values_[p].integer : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    int p = Parameter(name, Controller::ParameterType::Float, "SetFloat");
    if (p >= 0) values_[p].number = value;
}

float Animator::GetFloat(std::string_view name) {
    int p = Parameter(name, Controller::ParameterType::Float, "GetFloat", true);
    return p >= 0 ? values_[p].number : 0.0f;
}

void Animator::Advance(const AnimatorController::State& s, double& time, bool& fresh, double seconds,
                       std::vector<std::string>& events) {
    double from = time;
    double to = from + seconds * s.speed / s.length;
    time = to;
    bool inclusive = fresh;
    fresh = false;
    // Time running backwards fires nothing. A fresh state that does not move, as at speed 0, still
    // fires the events at its starting point.
    if (s.events.empty() || !(to > from || (inclusive && to == from))) return;
    struct Hit {
        double at;
        const std::string* name;
    };
    std::vector<Hit> hits;
    auto due = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
    for (auto& e : s.events) {
        if (!s.loop) {
            if (due(e.time)) hits.push_back({e.time, &e.name});
            continue;
        }
        int passes = 0;
        // Tries the event once per pass, from the pass that holds the old time. Going from 0.9 to
        // 1.2 with an event at 0.1, it tries 0.1, which is not due, and then 1.1, which is.
        for (double at = std::floor(from) + e.time; at <= to && passes < kMaxEventPassesPerFrame; at += 1, ++passes)
            if (due(at)) hits.push_back({at, &e.name});
    }
    // Hits were gathered event by event, so they are put in time order here; the stable sort keeps
    // events at the same time in the order the state lists them.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    for (auto& h : hits) events.push_back(*h.name);
}

// Tells whether a transition may fire now: its source fits, its exit time is reached and all of
// its conditions are met.
bool Animator::Holds(const AnimatorController::Transition& t, const LayerState& l) const {
    if (t.from >= 0 ? t.from != l.state : t.to == l.state) return false;
    // As the time does not wrap, an exit time of 0.75 is met from there on, in later passes of a
    // loop too.
    if (t.hasExitTime && l.time < t.exitTime) return false;
    for (auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        bool isInt = controller_->Parameters()[c.parameter].type == Controller::ParameterType::Int;
        double n = isInt ? static_cast<double>(v.integer) : static_cast<double>(v.number);
        bool ok = false;
        switch (c.mode) {
            case Controller::ConditionMode::If: ok = v.flag; break;
            case Controller::ConditionMode::IfNot: ok = !v.flag; break;
            case Controller::ConditionMode::Greater: ok = n > c.threshold; break;
            case Controller::ConditionMode::Less: ok = n < c.threshold; break;
            case Controller::ConditionMode::Equals: ok = n == c.threshold; break;
            case Controller::ConditionMode::NotEqual: ok = n != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Triggers are cleared before the switch, so one trigger starts one transition; a later layer
// testing it in the same frame finds it unset.
void Animator::Fire(LayerState& l, const AnimatorController::Transition& t) {
    for (auto& c : t.conditions)
        if (controller_->Parameters()[c.parameter].type == Controller::ParameterType::Trigger)
            values_[c.parameter].flag = false;
    if (!(t.duration > 0)) {
        Enter(l, t.to, t.offset);
        return;
    }
    l.next = t.to;
    l.nextTime = t.offset;
    l.nextFresh = true;
    l.fadeElapsed = 0;
    // This duration is in seconds, unlike the one CrossFade is given.
    l.fadeDuration = t.duration;
}

void Animator::Update() {
    if (!Ready()) return;
    // Nothing in the pass over the layers calls out (the events are handed on after it), so
    // the controller cannot change under it and needs no hold.
    const AnimatorController& controller = *controller_;
    double seconds = static_cast<double>(Time::DeltaTime()) * speed;
    std::vector<std::string> events;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layer = controller.Layers()[i];
        LayerState& l = layers_[i];
        // A layer without a current state stands still, and even its any-state transitions are not
        // tested until Play or CrossFade gives it one.
        if (l.state < 0) continue;
        Advance(layer.states[l.state], l.time, l.fresh, seconds, events);
        if (l.next >= 0) {
            Advance(layer.states[l.next], l.nextTime, l.nextFresh, seconds, events);
            // The absolute value lets a fade finish at a negative speed as well; at speed 0 it
            // stays where it is.
            l.fadeElapsed += std::abs(seconds);
            if (l.fadeElapsed >= l.fadeDuration) {
                // The target keeps the time it gathered while fading, so it goes on smoothly and
                // does not start over.
                l.state = l.next;
                l.time = l.nextTime;
                l.fresh = l.nextFresh;
                l.next = -1;
                l.fadeElapsed = l.fadeDuration = 0;
            }
        }
        // A fade still running blocks transitions, while one that ended just above lets the new
        // state's transitions be tested in the same frame.
        if (l.next >= 0) continue;
        const AnimatorController::Transition* chosen = nullptr;
        // The first pass looks at any-state transitions and the second at those with a source. At
        // most one fires per layer and frame.
        for (int pass = 0; pass < 2 && !chosen; ++pass)
            for (auto& t : layer.transitions)
                if ((t.from < 0) == (pass == 0) && Holds(t, l)) {
                    chosen = &t;
                    break;
                }
        if (chosen) Fire(l, *chosen);
    }
    if (events.empty() || !onEvent) return;
    // The handler is called through a copy, and the names are held in a local list, so it may
    // replace onEvent or change the controller while events are being delivered.
    auto handler = onEvent;
    for (auto& e : events) handler(e);
}

}  // namespace engine
