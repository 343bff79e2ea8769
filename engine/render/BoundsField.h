#pragma once
// Lets documents set Bounds fields, written [[centre x, y, z], [size x, y, z]].
#include "engine/assets/FieldCodec.h"
#include "engine/render/Bounds.h"

namespace engine {

template <>
struct FieldCodec<Bounds> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Bounds"; }
    static bool Read(const FieldValue& v, Bounds& out, std::string& error) {
        if (v.kind != FieldValue::Kind::List || v.items.size() != 2)
            return field_detail::WrongType(v, "[[centre x, y, z], [size x, y, z]]", error);
        Bounds b;
        if (!FieldCodec<Vector3>::Read(v.items[0], b.center, error) || !FieldCodec<Vector3>::Read(v.items[1], b.size, error)) {
            error = "bounds: " + error;
            return false;
        }
        out = b;
        return true;
    }
};

}  // namespace engine
