/*
 * Turns a FieldValue into a typed component field, the codec being chosen at compile time from the
 * field's C++ type. Value codecs work in one step: Read checks the value and assigns the field
 * only once all of it has passed, so a refused value leaves the field as it was and a message in
 * error. Reference codecs work in two: Targets turns the value into RefTargets, and Assign stores
 * the objects found for them. kReference tells callers which of the two forms a codec has. Lists
 * reuse their element's reader and put the item's index before its message.
 */
#pragma once
// How each kind of component field is set from a document value. A field type documents can
// set has a FieldCodec; any other type stops the build at its ENGINE_COMPONENT line.
//
//   value fields:      bool, whole numbers (int, int64_t, ...), float, double, enums (written
//                      as whole numbers), std::string, Vector2 [x,y], Vector3 [x,y,z],
//                      Color [r,g,b(,a)] or "#RRGGBB(AA)", Rect [x,y,w,h], Quaternion as Euler
//                      angles [x,y,z] or [x,y,z,w], and std::vector of any of these
//   reference fields:  Ref<SceneObject>, Ref<T> for a component type T, std::vector of those;
//                      written {"ref": "Path/Within/Document"} with an optional
//                      "component": "RegisteredType", or null
//   asset fields:      std::shared_ptr<an asset type>, std::optional<Sprite> and lists of those,
//                      written as the asset's name (engine/assets/AssetFieldCodec.h)
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/FieldValue.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The name documents use for a type: its registered component name, else its own class name.
std::string TypeLabel(const std::type_info& type);

// Chosen when no specialization fits M. Enable is the slot through which the specializations below
// test a whole family of types with enable_if.
template <class M, class Enable = void>
struct FieldCodec {
    // The condition depends on M, so it is checked only when this template is instantiated; a
    // plain false could stop every build that includes this header.
    static_assert(sizeof(M) == 0, "documents cannot set a field of this type (see engine/assets/FieldCodec.h)");
};

namespace field_detail {

// Returns false in all cases, so a reader can set the message and fail in one return statement. A
// text given to a float field yields "expects a number, not a text".
inline bool WrongType(const FieldValue& v, const char* wanted, std::string& error) {
    error = std::string("expects ") + wanted + ", not " + FieldValue::KindName(v.kind);
    return false;
}

// Reads a list of exactly one of the given counts of numbers.
inline bool Numbers(const FieldValue& v, size_t countA, size_t countB, const char* wanted, float* out,
                    size_t& count, std::string& error) {
    // out needs room for the larger of the two counts. A type with a single length passes the same
    // count twice. On failure out may be partly filled and count is not set, which is why callers
    // read into a local array first.
    if (v.kind != FieldValue::Kind::List) return WrongType(v, wanted, error);
    if (v.items.size() != countA && v.items.size() != countB) {
        error = std::string("expects ") + wanted + ", not a list of " + std::to_string(v.items.size());
        return false;
    }
    for (size_t i = 0; i < v.items.size(); ++i) {
        if (!v.items[i].IsNumber()) {
            error = std::string("expects ") + wanted + "; item " + std::to_string(i) + " is " +
                    FieldValue::KindName(v.items[i].kind);
            return false;
        }
        // Whole numbers pass too, since number is also set for Integer; the double is narrowed to
        // float here.
        out[i] = static_cast<float>(v.items[i].number);
    }
    // Tells a caller that accepts two lengths which one was written.
    count = v.items.size();
    return true;
}

// Codecs of asset fields (AssetFieldCodec.h) say so.
template <class Codec>
concept IsAssetCodec = requires { Codec::kAsset; };

// Returns 0 to 15, or -1 for a character that is no hex digit.
inline int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace field_detail

template <>
struct FieldCodec<bool> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "bool"; }
    static bool Read(const FieldValue& v, bool& out, std::string& error) {
        // There is no conversion from numbers: 0 and 1 are refused.
        if (v.kind != FieldValue::Kind::Bool) return field_detail::WrongType(v, "true or false", error);
        out = v.boolean;
        return true;
    }
};

// bool is an integral type as well, so it is excluded here to keep it with its own codec.
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "whole number"; }
    static bool Read(const FieldValue& v, M& out, std::string& error) {
        // A value of kind Number is refused rather than rounded.
        if (v.kind != FieldValue::Kind::Integer) return field_detail::WrongType(v, "a whole number", error);
        using L = std::numeric_limits<M>;
        // The value arrives as int64_t. For 8-byte types the upper test is skipped, because no
        // int64_t can exceed their maximum and the maximum of uint64_t would turn negative in the
        // cast. For int8_t the range is -128 to 127, so 200 is refused with "the number 200 is out
        // of range"; any unsigned type refuses -1.
        bool fits = std::is_signed_v<M> ? (v.integer >= static_cast<int64_t>(L::min()) &&
                                           (sizeof(M) >= 8 || v.integer <= static_cast<int64_t>(L::max())))
                                        : (v.integer >= 0 && (sizeof(M) >= 8 || v.integer <= static_cast<int64_t>(L::max())));
        if (!fits) {
            error = "the number " + std::to_string(v.integer) + " is out of range";
            return false;
        }
        out = static_cast<M>(v.integer);
        return true;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "number"; }
    static bool Read(const FieldValue& v, M& out, std::string& error) {
        if (!v.IsNumber()) return field_detail::WrongType(v, "a number", error);
        out = static_cast<M>(v.number);
        return true;
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "enumeration value"; }
    static bool Read(const FieldValue& v, M& out, std::string& error) {
        std::underlying_type_t<M> raw{};
        // The range is that of the underlying type: an enum based on uint8_t takes 0 to 255,
        // whether or not an enumerator has that number.
        if (!FieldCodec<std::underlying_type_t<M>>::Read(v, raw, error)) return false;
        out = static_cast<M>(raw);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "text"; }
    static bool Read(const FieldValue& v, std::string& out, std::string& error) {
        if (v.kind != FieldValue::Kind::String) return field_detail::WrongType(v, "a text", error);
        out = v.text;
        return true;
    }
};

template <>
struct FieldCodec<Vector2> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Vector2"; }
    static bool Read(const FieldValue& v, Vector2& out, std::string& error) {
        float f[2];
        size_t n;
        if (!field_detail::Numbers(v, 2, 2, "[x, y]", f, n, error)) return false;
        out = {f[0], f[1]};
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Vector3"; }
    static bool Read(const FieldValue& v, Vector3& out, std::string& error) {
        float f[3];
        size_t n;
        if (!field_detail::Numbers(v, 3, 3, "[x, y, z]", f, n, error)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Color"; }
    static bool Read(const FieldValue& v, Color& out, std::string& error) {
        if (v.kind == FieldValue::Kind::String) {
            const std::string& t = v.text;
            // Seven characters are '#' and three pairs of digits, nine are '#' and four pairs;
            // other lengths go straight to the error.
            if ((t.size() == 7 || t.size() == 9) && t[0] == '#') {
                // Alpha starts at 1, so the six-digit form is opaque.
                float c[4] = {0, 0, 0, 1};
                bool ok = true;
                // Pair k sits at characters 1 + 2k and 2 + 2k. In "#FF8000" the loop runs three
                // times, and k = 1 reads "80", which is 8 * 16 + 0 = 128, or about 0.502 after the
                // division by 255.
                for (size_t k = 0; k < (t.size() - 1) / 2; ++k) {
                    int hi = field_detail::HexDigit(t[1 + 2 * k]), lo = field_detail::HexDigit(t[2 + 2 * k]);
                    // A bad digit makes c[k] meaningless, but c is used only while ok holds.
                    if (hi < 0 || lo < 0) ok = false;
                    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                if (ok) {
                    out = {c[0], c[1], c[2], c[3]};
                    return true;
                }
            }
            error = "expects [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\", not the text '" + t + "'";
            return false;
        }
        float f[4] = {0, 0, 0, 1};
        size_t n;
        if (!field_detail::Numbers(v, 3, 4, "[r, g, b] or [r, g, b, a]", f, n, error)) return false;
        out = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
        return true;
    }
};

template <>
struct FieldCodec<Rect> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Rect"; }
    static bool Read(const FieldValue& v, Rect& out, std::string& error) {
        float f[4];
        size_t n;
        if (!field_detail::Numbers(v, 4, 4, "[x, y, width, height]", f, n, error)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
};

template <>
struct FieldCodec<Quaternion> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "Quaternion"; }
    static bool Read(const FieldValue& v, Quaternion& out, std::string& error) {
        float f[4];
        size_t n;
        if (!field_detail::Numbers(v, 3, 4, "Euler angles [x, y, z] or [x, y, z, w]", f, n, error)) return false;
        // The count decides the meaning: three numbers are Euler angles, four are the components
        // themselves. With three, f[3] was never written and must not be read.
        out = n == 3 ? Quaternion::Euler(f[0], f[1], f[2]) : Quaternion(f[0], f[1], f[2], f[3]);
        return true;
    }
};

// Lists of references and of asset fields are left out, so that this general form does not compete
// with the codecs meant for them.
template <class E>
struct FieldCodec<std::vector<E>, std::enable_if_t<!FieldCodec<E>::kReference && !field_detail::IsAssetCodec<FieldCodec<E>>>> {
    static constexpr bool kReference = false;
    static std::string Kind() { return "list of " + FieldCodec<E>::Kind(); }
    static bool Read(const FieldValue& v, std::vector<E>& out, std::string& error) {
        if (v.kind != FieldValue::Kind::List) return field_detail::WrongType(v, "a list", error);
        // The items gather in a separate list, so a bad item leaves the field's old list whole.
        std::vector<E> items(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i) {
            // Reading into a local also serves std::vector<bool>, whose elements cannot be bound
            // to the bool& that Read takes.
            E item{};
            if (!FieldCodec<E>::Read(v.items[i], item, error)) {
                // Nested lists stack their prefixes, as in "item 2: item 0: expects a number, not
                // a text".
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }
};

namespace field_detail {

inline bool OneTarget(const FieldValue& v, RefTarget& out, std::string& error) {
    if (v.kind == FieldValue::Kind::Null) {
        out = {};
        return true;
    }
    if (v.kind != FieldValue::Kind::Reference)
        return WrongType(v, "a reference {\"ref\": \"path\"} or null", error);
    // empty is false even when the path is "", since that path can name a template's root; only
    // null gives an empty target.
    out = {false, v.text, v.component};
    return true;
}

// The component (or object) a reference to T stands for on one object.
template <class T>
struct RefKind {
    static constexpr bool kObject = std::is_same_v<T, SceneObject>;
    static_assert(kObject || std::is_base_of_v<Component, T>,
                  "a reference field holds Ref<SceneObject> or Ref<a component type>");
    // Used to find the component meant on an object. It accepts types derived from T; for
    // SceneObject nothing matches, because the object itself is the target.
    static bool Matches(const Component& c) {
        if constexpr (kObject) {
            return false;
        } else {
            return dynamic_cast<const T*>(&c) != nullptr;
        }
    }
    // A null pointer or an object of another type casts to null.
    static Ref<T> Cast(Object* o) { return Ref<T>(dynamic_cast<T*>(o)); }
    // Redirects a reference after a copy: remap is asked for the counterpart of the current
    // target. An unset reference is left alone.
    static void Remap(Ref<T>& r, const ComponentTypes::Remap& remap) {
        if (!r.Raw()) return;
        // References that leave the copied tree keep their target.
        if (Object* to = remap(r.Raw())) r = Cast(to);
    }
};

}  // namespace field_detail

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kReference = true;
    static constexpr bool kWantsObject = field_detail::RefKind<T>::kObject;
    static std::string Kind() { return "reference to " + TypeLabel(typeid(T)); }
    // Gives exactly one target on success, an empty one for null.
    static bool Targets(const FieldValue& v, std::vector<RefTarget>& out, std::string& error) {
        RefTarget t;
        if (!field_detail::OneTarget(v, t, error)) return false;
        out = {t};
        return true;
    }
    static bool Matches(const Component& c) { return field_detail::RefKind<T>::Matches(c); }
    static void Assign(Ref<T>& field, const std::vector<Object*>& targets) {
        // No targets clears the field; otherwise only the first counts.
        field = targets.empty() ? Ref<T>() : field_detail::RefKind<T>::Cast(targets[0]);
    }
    static void Remap(Ref<T>& field, const ComponentTypes::Remap& remap) { field_detail::RefKind<T>::Remap(field, remap); }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
    static constexpr bool kReference = true;
    static constexpr bool kWantsObject = field_detail::RefKind<T>::kObject;
    static std::string Kind() { return "list of references to " + TypeLabel(typeid(T)); }
    static bool Targets(const FieldValue& v, std::vector<RefTarget>& out, std::string& error) {
        if (v.kind != FieldValue::Kind::List) return field_detail::WrongType(v, "a list of references", error);
        // One target per item, null items included, so positions match the written list. Unlike
        // Read, a failure here leaves out partly filled.
        out.assign(v.items.size(), RefTarget{});
        for (size_t i = 0; i < v.items.size(); ++i)
            if (!field_detail::OneTarget(v.items[i], out[i], error)) {
                error = "item " + std::to_string(i) + ": " + error;
                return false;
            }
        return true;
    }
    static bool Matches(const Component& c) { return field_detail::RefKind<T>::Matches(c); }
    // Replaces the old list. A null target still adds an entry, which keeps the later ones at
    // their index.
    static void Assign(std::vector<Ref<T>>& field, const std::vector<Object*>& targets) {
        field.clear();
        field.reserve(targets.size());
        for (Object* o : targets) field.push_back(field_detail::RefKind<T>::Cast(o));
    }
    static void Remap(std::vector<Ref<T>>& field, const ComponentTypes::Remap& remap) {
        for (auto& r : field) field_detail::RefKind<T>::Remap(r, remap);
    }
};

}  // namespace engine
