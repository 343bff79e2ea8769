#pragma once
// Reading the server's JSON records. Server JSON is read with member order kept, because
// records are applied "in member order". Values are taken in their text form, as the
// server's fields are texts, and then converted with ExtensionString.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// A server record that lacks a required part or has one of the wrong kind. The record is
// not stored; the guard around the whole snapshot or reply logs it.
class ServerRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServerJson {
public:
    using Json = nlohmann::ordered_json;

    // The value's text: a string as it is, a whole number in decimal (also a float with no
    // fraction, "5" rather than "5.0"), other numbers in their shortest form, true/false as
    // "True"/"False", null as the empty text, lists and objects as compact JSON.
    static std::string Text(const Json& value);
    static int Int(const Json& value);
    static int64_t Long(const Json& value);
    static float Float(const Json& value);
    static double Double(const Json& value);

    // a - b for server stamps, saturated so that absurd stamps cannot overflow.
    static int64_t StampDiff(int64_t a, int64_t b);

    // The member, or nullptr when the value is not an object or lacks the key.
    static const Json* Member(const Json& object, std::string_view key);
    // The member; throws ServerRecordError naming the record when it is missing.
    static const Json& Required(const Json& object, std::string_view key, std::string_view record);
    // Required, and a list (or an object).
    static const Json& RequiredList(const Json& object, std::string_view key, std::string_view record);
    static const Json& RequiredObject(const Json& object, std::string_view key, std::string_view record);
};
