/*
 * Brings server JSON values of differing types to one text form before converting them, and
 * fetches members either tolerantly or with an exception. The numeric readers all go through Text,
 * and the throwing look-ups all go through Member, adding their own checks on what it finds.
 * Look-ups hand out pointers or references into the object passed in, so that object must outlive
 * their use.
 */
#include "core/ServerJson.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/ExtensionString.h"

namespace {
std::string Describe(std::string_view record, std::string_view key, std::string_view problem) {
    return std::string(record) + ": " + std::string(problem) + " \"" + std::string(key) + "\"";
}
}  // namespace

std::string ServerJson::Text(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string:
            return value.get_ref<const std::string&>();
        case Json::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case Json::value_t::number_float: {
            double d = value.get<double>();
            // 9.0e15 keeps every whole number exact, so the integer text is the same number.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                return std::to_string(static_cast<int64_t>(d));
            // Fractions, non-finite values and sizes from 9.0e15 up end here; the library writes a
            // non-finite number as null.
            return value.dump();
        }
        case Json::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Json::value_t::null:
        case Json::value_t::discarded:
            return "";
        default:
            return value.dump();
    }
}

// The string "12" and the number 12.0 both reach the conversion as "12", so a field may come in
// either form.
int ServerJson::Int(const Json& value) { return ExtensionString::ToInt(Text(value)); }
int64_t ServerJson::Long(const Json& value) { return ExtensionString::ToLong(Text(value)); }
float ServerJson::Float(const Json& value) { return ExtensionString::ToFloat(Text(value)); }
double ServerJson::Double(const Json& value) { return ExtensionString::ToDouble(Text(value)); }

int64_t ServerJson::StampDiff(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    // Subtracting a negative can only overflow upwards, and subtracting a positive only downwards,
    // so the sign of b picks the limit: INT64_MAX - (-1) gives INT64_MAX.
    return b < 0 ? INT64_MAX : INT64_MIN;
}

const ServerJson::Json* ServerJson::Member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(std::string(key));
    return it == object.end() ? nullptr : &*it;
}

const ServerJson::Json& ServerJson::Required(const Json& object, std::string_view key, std::string_view record) {
    // Member returns nullptr for a non-object as well as for an absent key, so testing the kind
    // first keeps the two messages apart.
    if (!object.is_object()) throw ServerRecordError(std::string(record) + ": not an object");
    const Json* m = Member(object, key);
    if (!m) throw ServerRecordError(Describe(record, key, "missing"));
    return *m;
}

const ServerJson::Json& ServerJson::RequiredList(const Json& object, std::string_view key, std::string_view record) {
    const Json& m = Required(object, key, record);
    if (!m.is_array()) throw ServerRecordError(Describe(record, key, "not a list:"));
    return m;
}

const ServerJson::Json& ServerJson::RequiredObject(const Json& object, std::string_view key,
                                                   std::string_view record) {
    const Json& m = Required(object, key, record);
    if (!m.is_object()) throw ServerRecordError(Describe(record, key, "not an object:"));
    return m;
}
