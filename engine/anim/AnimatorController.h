#pragma once
// The state machine an Animator runs: parameters, and per layer the states by name (clip
// length, loop flag, speed, events at normalised times), a default state and transitions on
// triggers, parameters and exit times. Packed from a ".controller" content file:
//
//   {"parameters": [{"name": "Normal", "type": "trigger"},
//                   {"name": "Walking", "type": "bool", "default": false}],
//    "layers": [{"name": "Base Layer", "default": "idle",
//                "states": [{"name": "idle", "length": 1.5, "loop": true},
//                           {"name": "wave", "length": 0.75, "speed": 2,
//                            "events": [{"time": 0.5, "name": "Hand"}]}],
//                "transitions": [{"from": "idle", "to": "wave", "duration": 0.25,
//                                 "conditions": [{"parameter": "Normal", "mode": "if"}]},
//                                {"from": "wave", "to": "idle", "exitTime": 1}]}]}
//
// Parameter types: "float", "int", "bool", "trigger". Condition modes: "if" and "ifNot" for
// bools and triggers, "greater" and "less" for numbers, "equals" and "notEqual" for ints.
// A transition without "from" leaves any state; "duration" is in seconds, "offset" the
// normalised time the target starts at, "exitTime" the normalised time the source must reach.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AnimatorController : public Asset {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float number = 0;  // default of a float or int
        bool flag = false;  // default of a bool
    };
    struct Event {
        float time = 0;  // normalised, within one pass of the clip
        std::string name;
    };
    struct State {
        std::string name;
        float length = 1;  // seconds of one pass at speed 1
        bool loop = false;
        float speed = 1;
        std::vector<Event> events;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0;
        float duration = 0;
        float offset = 0;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> transitions;

        int FindState(std::string_view stateName) const;
    };

    AnimatorController(std::string name, std::vector<Parameter> parameters, std::vector<Layer> layers);

    static bool Holds(AssetType t) { return t == AssetType::AnimatorController; }

    // Reads the JSON form; nullptr with the reason ("layer 0 ('Base Layer'), state 1: ...").
    static std::shared_ptr<AnimatorController> Parse(const std::string& name, std::string_view json,
                                                     std::string& error);
    // The controller of that name in the loaded bundles, the built-in resources among them, in
    // load order; nullptr when none holds one.
    static std::shared_ptr<AnimatorController> Find(std::string_view name);

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<Layer>& Layers() const { return layers_; }
    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;

private:
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

}  // namespace engine
