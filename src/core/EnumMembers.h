#pragma once
// The names (and optional descriptions) of an enumeration's members, for the conversions that
// read or write enumerations as text. An enumeration that is converted by name specialises it:
//   template <> struct EnumMembers<WorkType> {
//       static constexpr EnumMember<WorkType> list[] = {{WorkType::daytime, "daytime"}, {WorkType::night, "night"}};
//   };
#include <string_view>

template <class T>
struct EnumMember {
    T value;
    std::string_view name;
    const char* description = nullptr;  // nullptr: the member has no description
};

template <class T>
struct EnumMembers;
