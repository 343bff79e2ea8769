#pragma once
// A clip as the simpler players know it: its name, its length in seconds and whether it
// repeats. Documents write one as ["idle", 2.5] or ["idle", 2.5, true].
#include <string>

#include "engine/assets/FieldCodec.h"

namespace engine {

struct AnimationClipInfo {
    std::string name;
    float length = 0;
    bool loop = false;
};

template <>
struct FieldCodec<AnimationClipInfo> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "clip [name, seconds] or [name, seconds, loop]"; }
    static bool Read(const FieldValue& v, AnimationClipInfo& out, std::string& error) {
        if (v.kind != FieldValue::Kind::List || (v.items.size() != 2 && v.items.size() != 3))
            return Fail(error);
        const FieldValue& name = v.items[0];
        const FieldValue& length = v.items[1];
        if (name.kind != FieldValue::Kind::String || name.text.empty() || !length.IsNumber() || !(length.number >= 0))
            return Fail(error);
        if (v.items.size() == 3 && v.items[2].kind != FieldValue::Kind::Bool) return Fail(error);
        out.name = name.text;
        out.length = static_cast<float>(length.number);
        out.loop = v.items.size() == 3 && v.items[2].boolean;
        return true;
    }

private:
    static bool Fail(std::string& error) {
        error = "expects a clip [name, seconds] or [name, seconds, loop] with a name and a length of 0 or more";
        return false;
    }
};

}  // namespace engine
