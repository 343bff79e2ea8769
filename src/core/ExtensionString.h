#pragma once
// Text of table cells and server fields to values. A text that is not a number reads as 0,
// never as an error. Parsing does not depend on the locale: '.' is the decimal mark.
#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/EnumMembers.h"
#include "engine/core/Math.h"

class ExtensionString {
public:
    // Optional blanks around, an optional sign, decimal digits; 0 when not such a number or
    // out of the type's range.
    static int ToInt(std::string_view text);
    static int64_t ToLong(std::string_view text);
    // Decimal numbers with an optional fraction and exponent; 0 when not a finite number.
    static float ToFloat(std::string_view text);
    // For amounts that pass the precision of a float.
    static double ToDouble(std::string_view text);

    static bool ToBool01(std::string_view text) { return ToInt(text) == 1; }
    // True when the text is four characters long ("true", not "false").
    static bool ToBoolTrueOrFalse(std::string_view text);
    static bool ToBoolNotZero(std::string_view text) { return text != "0"; }

    // A list cell "[a,b]": drops the first and last character and splits the rest at every
    // separator, keeping empty parts; nothing for a text of two characters or fewer.
    static std::vector<std::string> ToStrArray(std::string_view text, char separator);
    // Splits the whole text at every separator.
    static std::vector<std::string> ToStrArray2(std::string_view text, char separator);
    // "x|y|z" to a vector; anything but three numbers logs and gives the zero vector.
    static engine::Vector3 ToVector3Array(std::string_view text, char separator);
    // As ToVector3Array, the parts taken as x, y, z with w = 1; the identity on failure.
    static engine::Quaternion ToQuaternion(std::string_view text, char separator);
    // "[a,b,c,d]" to four numbers; two or three parts fill the rest with 0, other counts give
    // all zero.
    static std::array<float, 4> ToVector(std::string_view text);
    // A text pattern's "{0}" placeholders replaced by the one argument; other braces stay.
    static std::string FormatOne(std::string_view pattern, std::string_view arg);

    template <class T>
    static void AddClone(std::vector<T>& list, T item) {
        list.push_back(std::move(item));
    }

    // The member named by the text, or the value of a number in it; throws
    // std::invalid_argument for any other text. T specialises EnumMembers.
    template <class T>
    static T StringToEnum(std::string_view text) {
        static_assert(std::is_enum_v<T>);
        std::string_view t = Trim(text);
        long long number = 0;
        if (TryParseInteger(t, number)) {
            using U = std::underlying_type_t<T>;
            if (number < static_cast<long long>(std::numeric_limits<U>::min()) ||
                number > static_cast<long long>(std::numeric_limits<U>::max()))
                throw std::invalid_argument("Value '" + std::string(text) + "' is out of the enumeration's range.");
            return static_cast<T>(number);
        }
        for (const auto& m : EnumMembers<T>::list)
            if (m.name == t) return m.value;
        throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found.");
    }

    // Strict forms for callers that must tell 0 from "not a number".
    static bool TryParseInteger(std::string_view text, long long& value);
    static bool TryParseFloat(std::string_view text, float& value);
    static bool TryParseDouble(std::string_view text, double& value);
    // Strips the blanks that the number parsers allow around a number.
    static std::string_view Trim(std::string_view text);
};
