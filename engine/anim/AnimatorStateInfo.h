#pragma once
// What an animator tells of the state a layer plays (or fades to). The normalised time counts
// passes of the clip: 0.5 halfway through the first, 1 at its end, 2.25 a quarter into the
// third pass of a looping state; a state that does not loop goes on counting past 1 while it
// stays current. Empty name and time 0 when there is no such state.
#include <string>
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;   // the state's own speed
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace engine
