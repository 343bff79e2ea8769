/*
 * Reads a RectOffset from a list of four whole numbers, leaving each item to the int codec and
 * reporting failure through error.
 */
#pragma once
// Lets documents set RectOffset fields, written [left, right, top, bottom].
#include "engine/assets/FieldCodec.h"
#include "engine/ui/RectOffset.h"

namespace engine {

template <>
struct FieldCodec<RectOffset> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "RectOffset"; }
    static bool Read(const FieldValue& v, RectOffset& out, std::string& error) {
        const char* wanted = "[left, right, top, bottom] in whole pixels";
        if (v.kind != FieldValue::Kind::List || v.items.size() != 4) return field_detail::WrongType(v, wanted, error);
        // Collected aside first, so out keeps its old value when a later item fails.
        int f[4];
        for (size_t i = 0; i < 4; ++i)
            if (!FieldCodec<int>::Read(v.items[i], f[i], error)) {
                // Items count from 0: a bad top value is named item 2.
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

}  // namespace engine
