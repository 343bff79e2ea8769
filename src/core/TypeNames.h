#pragma once
// Readable names of C++ types, for log lines and for objects named after their component type.
#include <string>
#include <typeinfo>

class TypeNames {
public:
    // The qualified name, e.g. "Brindle::Asset::AssetManager".
    static std::string Of(const std::type_info& type);
    // The name without namespaces or enclosing classes, e.g. "AssetManager".
    static std::string Simple(const std::type_info& type);
};
