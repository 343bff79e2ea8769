/*
 * Reads a controller from JSON text, checks it in full and offers lookups by name. Parse drives
 * the reading: parameters come first, then each layer with its states before its transitions,
 * because names are turned into indexes on the way and must already be known. The helpers report a
 * problem by throwing Bad with a text that says where it lies, and Parse turns that into an error
 * string and a null result. Find searches the loaded bundles for a finished controller.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/Bundle.h"

namespace engine {
namespace {

using nlohmann::json;
using Controller = AnimatorController;

// Carries an error message up to Parse, the one place that catches it.
struct Bad {
    std::string text;
};

// Being marked noreturn, it lets functions such as ModeOf end in a call to it without returning a
// value.
[[noreturn]] void Fail(std::string text) { throw Bad{std::move(text)}; }

// Refuses anything but an object, and any key not in the list, so a misspelt key is an error and
// not a setting silently left out. The helpers below rely on having an object when they look up
// keys.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    if (!j.is_object()) Fail(where + "expects an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(where + "unknown key '" + it.key() + "'");
    }
}

// An empty text is refused when the key is present, so an empty result can only mean that an
// optional key was absent.
std::string Text(const json& j, const char* key, const std::string& where, bool required = true) {
    if (!j.contains(key)) {
        if (required) Fail(where + "'" + key + "' is missing");
        return "";
    }
    if (!j[key].is_string() || j[key].get<std::string>().empty())
        Fail(where + "'" + key + "' must be a text that is not empty");
    return j[key];
}

// The fallback is for an absent key alone; a null or a text under the key is an error. The type is
// checked before the value is read, since Parse catches Bad but not the JSON library's own
// exceptions.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) Fail(where + "'" + key + "' must be a number");
    double v = j[key].get<double>();
    if (!std::isfinite(v)) Fail(where + "'" + key + "' must be a finite number");
    return static_cast<float>(v);
}

bool Flag(const json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(where + "'" + key + "' must be true or false");
    return j[key];
}

// Returns a reference into the document, so the document must outlive it. For an absent key it
// refers to a static empty array, which callers can loop over like any other list.
const json& List(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) Fail(where + "'" + key + "' must be a list");
    return j[key];
}

// The names must match exactly, including lower case.
Controller::ParameterType ParameterTypeOf(const std::string& t, const std::string& where) {
    if (t == "float") return Controller::ParameterType::Float;
    if (t == "int") return Controller::ParameterType::Int;
    if (t == "bool") return Controller::ParameterType::Bool;
    if (t == "trigger") return Controller::ParameterType::Trigger;
    Fail(where + "unknown parameter type '" + t + "' (float, int, bool or trigger)");
}

// The order of the list matters: a parameter's position is the index that conditions store and
// that the animator uses for its values.
std::vector<Controller::Parameter> ReadParameters(const json& root) {
    std::vector<Controller::Parameter> out;
    std::set<std::string> seen;
    const json& list = List(root, "parameters", "");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "parameter " + std::to_string(i) + ": ";
        OnlyKeys(list[i], {"name", "type", "default"}, where);
        Controller::Parameter p;
        p.name = Text(list[i], "name", where);
        where = "parameter " + std::to_string(i) + " ('" + p.name + "'): ";
        // Names must be unique, or a lookup by name would reach only one of the two.
        if (!seen.insert(p.name).second) Fail(where + "listed twice");
        p.type = ParameterTypeOf(Text(list[i], "type", where), where);
        if (list[i].contains("default")) {
            const json& d = list[i]["default"];
            switch (p.type) {
                case Controller::ParameterType::Float: p.number = Number(list[i], "default", 0, where); break;
                case Controller::ParameterType::Int:
                    if (!d.is_number_integer()) Fail(where + "'default' must be a whole number");
                    p.number = static_cast<float>(d.get<int64_t>());
                    break;
                case Controller::ParameterType::Bool: p.flag = Flag(list[i], "default", false, where); break;
                // The key itself is refused for a trigger, even with the value false.
                case Controller::ParameterType::Trigger: Fail(where + "a trigger has no default");
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Finds the mode by name and checks that it suits the parameter's type. Bools and triggers take if
// and ifNot, ints take the four comparisons, and floats take only greater and less.
Controller::ConditionMode ModeOf(const std::string& m, Controller::ParameterType type, const std::string& where) {
    using M = Controller::ConditionMode;
    using T = Controller::ParameterType;
    struct Known {
        const char* name;
        M mode;
    };
    static const Known known[] = {{"if", M::If},           {"ifNot", M::IfNot},   {"greater", M::Greater},
                                  {"less", M::Less},       {"equals", M::Equals}, {"notEqual", M::NotEqual}};
    for (auto& k : known) {
        if (m != k.name) continue;
        bool truth = k.mode == M::If || k.mode == M::IfNot;
        bool exact = k.mode == M::Equals || k.mode == M::NotEqual;
        // For example, equals on a float has truth false and exact true, so the last branch gives
        // false and the mode is refused; on an int the same mode fits because truth is false.
        bool fits = (type == T::Bool || type == T::Trigger) ? truth : type == T::Int ? !truth : !truth && !exact;
        if (!fits) Fail(where + "the mode '" + m + "' does not fit the parameter's type");
        return k.mode;
    }
    Fail(where + "unknown condition mode '" + m + "'");
}

// Reads one layer. States are finished before the default and the transitions are read, since both
// name states and may only name those of this layer. The parameters must be the complete list the
// controller will hold, as conditions keep indexes into it.
Controller::Layer ReadLayer(const json& j, size_t index, const std::vector<Controller::Parameter>& parameters) {
    std::string where = "layer " + std::to_string(index) + ": ";
    OnlyKeys(j, {"name", "default", "states", "transitions"}, where);
    Controller::Layer layer;
    layer.name = Text(j, "name", where);
    where = "layer " + std::to_string(index) + " ('" + layer.name + "'): ";
    const json& states = List(j, "states", where);
    if (states.empty()) Fail(where + "a layer needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        std::string at = where + "state " + std::to_string(i) + ": ";
        OnlyKeys(states[i], {"name", "length", "loop", "speed", "events"}, at);
        Controller::State s;
        s.name = Text(states[i], "name", at);
        at = where + "state '" + s.name + "': ";
        // The layer holds just the states read so far, so a match here means that an earlier state
        // has the same name.
        if (layer.FindState(s.name) >= 0) Fail(at + "listed twice");
        if (!states[i].contains("length")) Fail(at + "'length' is missing");
        s.length = Number(states[i], "length", 0, at);
        // The animator divides by the length to get normalised time, so 0 must not get through.
        if (!(s.length > 0)) Fail(at + "'length' must be above 0 seconds");
        s.loop = Flag(states[i], "loop", false, at);
        // Speed has no range check: 0 holds the state still and a negative value runs it
        // backwards.
        s.speed = Number(states[i], "speed", 1, at);
        const json& events = List(states[i], "events", at);
        for (size_t e = 0; e < events.size(); ++e) {
            std::string ev = at + "event " + std::to_string(e) + ": ";
            OnlyKeys(events[e], {"time", "name"}, ev);
            Controller::Event event;
            event.name = Text(events[e], "name", ev);
            if (!events[e].contains("time")) Fail(ev + "'time' is missing");
            event.time = Number(events[e], "time", 0, ev);
            // Event times are fractions of the clip and not seconds: 0.5 in a 2 second clip is one
            // second in at speed 1.
            if (event.time < 0 || event.time > 1) Fail(ev + "'time' must lie between 0 and 1");
            s.events.push_back(std::move(event));
        }
        layer.states.push_back(std::move(s));
    }
    // The default is optional. Without one, defaultState keeps the value the layer was constructed
    // with.
    std::string def = Text(j, "default", where, false);
    if (!def.empty()) {
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) Fail(where + "the default state '" + def + "' is not a state of the layer");
    }
    const json& transitions = List(j, "transitions", where);
    for (size_t i = 0; i < transitions.size(); ++i) {
        std::string at = where + "transition " + std::to_string(i) + ": ";
        OnlyKeys(transitions[i], {"from", "to", "conditions", "exitTime", "duration", "offset"}, at);
        Controller::Transition t;
        // Gives the index of the named state, or -1 when an optional key is absent. A name that is
        // given but unknown is an error, so -1 cannot hide a typing mistake.
        auto state = [&](const char* key, bool required) {
            std::string name = Text(transitions[i], key, at, required);
            if (name.empty()) return -1;
            int s = layer.FindState(name);
            if (s < 0) Fail(at + "'" + key + "' names '" + name + "', which is not a state of the layer");
            return s;
        };
        // No source leaves -1 here, which the animator takes as a transition from any state.
        t.from = state("from", false);
        t.to = state("to", true);
        // Whether the key is there is kept apart from its value, because an exit time of 0 is a
        // real setting and differs from having none.
        t.hasExitTime = transitions[i].contains("exitTime");
        t.exitTime = Number(transitions[i], "exitTime", 0, at);
        // There is no upper limit: since the animator's time keeps counting through loops, 2.5
        // waits until the middle of the third pass.
        if (t.exitTime < 0) Fail(at + "'exitTime' must not be negative");
        // The duration is in seconds, whereas the offset below is a fraction of the target state's
        // length.
        t.duration = Number(transitions[i], "duration", 0, at);
        if (t.duration < 0) Fail(at + "'duration' must not be negative");
        t.offset = Number(transitions[i], "offset", 0, at);
        if (t.offset < 0 || t.offset > 1) Fail(at + "'offset' must lie between 0 and 1");
        const json& conditions = List(transitions[i], "conditions", at);
        for (size_t c = 0; c < conditions.size(); ++c) {
            std::string co = at + "condition " + std::to_string(c) + ": ";
            OnlyKeys(conditions[c], {"parameter", "mode", "value"}, co);
            std::string name = Text(conditions[c], "parameter", co);
            Controller::Condition cond;
            // Conditions store the parameter's index, so the animator needs no name lookup when it
            // tests them each frame. The value -1 marks "not found" until the loop has run.
            cond.parameter = -1;
            for (size_t p = 0; p < parameters.size(); ++p)
                if (parameters[p].name == name) cond.parameter = static_cast<int>(p);
            if (cond.parameter < 0) Fail(co + "no parameter '" + name + "'");
            cond.mode = ModeOf(Text(conditions[c], "mode", co), parameters[cond.parameter].type, co);
            bool numeric = cond.mode != Controller::ConditionMode::If && cond.mode != Controller::ConditionMode::IfNot;
            if (numeric && !conditions[c].contains("value")) Fail(co + "'value' is missing");
            // A value beside if or ifNot is refused, since those modes test only the flag and
            // would ignore it.
            if (!numeric && conditions[c].contains("value")) Fail(co + "'value' has no meaning for this mode");
            cond.threshold = Number(conditions[c], "value", 0, co);
            t.conditions.push_back(cond);
        }
        if (t.conditions.empty() && !t.hasExitTime)
            Fail(at + "a transition needs a condition or an exit time, or it would fire every frame");
        layer.transitions.push_back(std::move(t));
    }
    return layer;
}

}  // namespace

// Compares names exactly, from the first state on, and returns -1 when none matches. The same
// search serves the reader above and the animator.
int AnimatorController::Layer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Takes the parts as they are, without checking them. Whoever builds a controller directly has to
// keep what Parse ensures: lengths above 0, and state and parameter indexes within their lists.
AnimatorController::AnimatorController(std::string name, std::vector<Parameter> parameters, std::vector<Layer> layers)
    : Asset(std::move(name), AssetType::AnimatorController),
      parameters_(std::move(parameters)),
      layers_(std::move(layers)) {}

// The result is all or nothing: at the first problem it returns null with the reason in error, and
// no partly read controller gets out.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& name, std::string_view text,
                                                              std::string& error) {
    json root;
    if (!AssetCodec::ParseJson(text, root, error)) return nullptr;
    try {
        OnlyKeys(root, {"parameters", "layers"}, "");
        // Read before the layers, whose conditions need the parameters to find indexes and check
        // modes.
        auto parameters = ReadParameters(root);
        const json& list = List(root, "layers", "");
        if (list.empty()) Fail("a controller needs at least one layer");
        std::vector<Layer> layers;
        std::set<std::string> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            layers.push_back(ReadLayer(list[i], i, parameters));
            // The name is checked after the layer has been read, so an error inside a repeated
            // layer is reported before the repetition.
            if (!seen.insert(layers.back().name).second)
                Fail("layer " + std::to_string(i) + " ('" + layers.back().name + "'): listed twice");
        }
        return std::make_shared<AnimatorController>(name, std::move(parameters), std::move(layers));
    } catch (const Bad& b) {
        error = b.text;
        return nullptr;
    }
}

// The first bundle that has the name wins, so the order of the loaded bundles decides between
// controllers of the same name.
std::shared_ptr<AnimatorController> AnimatorController::Find(std::string_view name) {
    for (auto& b : Bundle::Loaded())  // the built-in resources among them
        if (auto c = b->LoadAsset<AnimatorController>(name)) return c;
    return nullptr;
}

// The position returned is the one conditions use and the one into the animator's values; -1 means
// there is no such parameter.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
