#pragma once
// Numbers from the server (and figures computed from them) made into a narrower type. A value
// outside the target's range is clamped to its nearest end and NaN reads as 0, so no
// conversion is ever undefined; fractions are cut toward zero, as a cast cuts them. The first
// value that had to be clamped at each site is logged, later ones are not: a bad push repeated
// every frame never floods the log.
#include <cmath>
#include <concepts>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

class CheckedNarrow {
public:
    template <class T, class V>
        requires std::is_arithmetic_v<T> && std::is_arithmetic_v<V> && (!std::is_same_v<T, bool>)
    static T To(V value, const char* site) {
        bool clamped = false;
        const T out = Clamp<T>(value, clamped);
        if (clamped) Report(site, Describe(value), Describe(out));
        return out;
    }

    // The sites logged so far, forgotten (for tests that read the log of one site twice).
    static void ResetForTests();

private:
    template <class T, class V>
    static T Clamp(V v, bool& clamped) {
        using L = std::numeric_limits<T>;
        if constexpr (std::is_floating_point_v<V>) {
            if (std::isnan(v)) {
                clamped = true;
                return T{0};
            }
            if constexpr (std::is_floating_point_v<T>) {
                if (static_cast<long double>(v) > static_cast<long double>(L::max())) return clamped = true, L::max();
                if (static_cast<long double>(v) < static_cast<long double>(L::lowest())) return clamped = true, L::lowest();
                return static_cast<T>(v);
            } else {
                // 2^digits is exact in every floating type; [lo, hi) truncates into T.
                const V hi = std::ldexp(V{1}, L::digits);
                const V lo = std::is_signed_v<T> ? -hi : V{0};
                if (v >= hi) return clamped = true, L::max();
                if (v < lo && std::trunc(v) < lo) return clamped = true, L::min();
                return static_cast<T>(v);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(v);  // every integer is within a float's range
        } else if constexpr (std::is_signed_v<V> == std::is_signed_v<T>) {
            if (v > L::max()) return clamped = true, L::max();
            if (v < L::min()) return clamped = true, L::min();
            return static_cast<T>(v);
        } else if constexpr (std::is_signed_v<V>) {  // signed into unsigned
            if (v < 0) return clamped = true, T{0};
            if (static_cast<std::make_unsigned_t<V>>(v) > L::max()) return clamped = true, L::max();
            return static_cast<T>(v);
        } else {  // unsigned into signed
            if (v > static_cast<std::make_unsigned_t<T>>(L::max())) return clamped = true, L::max();
            return static_cast<T>(v);
        }
    }

    template <class V>
    static std::string Describe(V v) {
        if constexpr (std::is_floating_point_v<V>) {
            if (std::isnan(v)) return "NaN";
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
            return buf;
        } else {
            return std::to_string(v);
        }
    }

    static void Report(const char* site, const std::string& value, const std::string& clamped);
};
