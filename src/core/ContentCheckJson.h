#pragma once
// What the packer's content checks read of a template or an atlas: the document, a component
// of an object by type and its children by index or by name. A check that finds nothing passes
// it by: a missing or unparsable file is the packer's own error.
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace contentcheck {

using Json = nlohmann::json;

// The document, or null when the file is missing or does not parse.
Json ReadJson(const std::filesystem::path& path);
// The object's first component of that type, or null.
const Json* Component(const Json& object, const std::string& type);
// The object's child at that index, or null.
const Json* Child(const Json& object, size_t index);
// The object's first child of that name, or null.
const Json* ChildNamed(const Json& object, const std::string& name);

}  // namespace contentcheck
