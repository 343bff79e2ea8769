#pragma once
// Enumerations to and from numbers and text, signs, and a one-level JSON text writer.
// Conversions by name need EnumMembers<T> (core/EnumMembers.h).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/EnumMembers.h"
#include "core/ExtensionString.h"

class CoreExtensions {
public:
    template <class T>
    static int EnumToInt(T value) {
        static_assert(std::is_enum_v<T>);
        return static_cast<int>(value);
    }

    // The member's name; empty for a value that has no member.
    template <class T>
    static std::string EnumToString(T value) {
        for (const auto& m : EnumMembers<T>::list)
            if (m.value == value) return std::string(m.name);
        return {};
    }

    // The value with that number, whether a member has it or not.
    template <class T>
    static T IntToEnum(int value) {
        static_assert(std::is_enum_v<T>);
        return static_cast<T>(value);
    }

    // The member named by the text, or the value of a number in it; std::invalid_argument
    // for any other text.
    template <class T>
    static T IntToEnum(std::string_view text) {
        return ExtensionString::StringToEnum<T>(text);
    }

    // As IntToEnum of a text, but every failure becomes a std::runtime_error with its message.
    template <class T>
    static T StringToEnum(std::string_view text) {
        try {
            return ExtensionString::StringToEnum<T>(text);
        } catch (const std::exception& e) {
            throw std::runtime_error(e.what());
        }
    }

    // The member's description; without one its name when nameInstead, else empty; empty for
    // a value that has no member.
    template <class T>
    static std::string GetDescription(T value, bool nameInstead) {
        for (const auto& m : EnumMembers<T>::list) {
            if (m.value != value) continue;
            if (m.description) return m.description;
            return nameInstead ? std::string(m.name) : std::string();
        }
        return {};
    }

    // Each member's number to the function's text for it, in ascending order of the numbers.
    template <class T>
    static std::map<int, std::string> EnumToDictionary(const std::function<std::string(T)>& text) {
        static_assert(std::is_enum_v<T>, "enumType: 传入的参数必须是枚举类型！");
        std::map<int, std::string> out;
        for (const auto& m : EnumMembers<T>::list) out.emplace(static_cast<int>(m.value), text ? text(m.value) : "");
        return out;
    }

    template <class Interface, class T>
    static bool IsRealizedInterface(const T& object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<const Interface*>(&object) != nullptr;
        else
            return std::is_base_of_v<Interface, T>;
    }

    static int Normalize(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
    static float Normalize(float value) { return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f); }

    // {"key":"value",...} without escaping; an empty value is written as one blank, and every
    // backslash written before a non-empty value becomes '/'.
    static std::string ToJsonData(const std::vector<std::pair<std::string, std::string>>& table);
};
