/*
 * Reads a JSON document and searches it in place. The pointers handed back lead into the caller's
 * document, so they hold only while it lives unchanged.
 */
#include "core/ContentCheckJson.h"

#include <fstream>
#include <sstream>

namespace contentcheck {

Json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which the next line
    // turns into null.
    Json doc = Json::parse(text.str(), nullptr, false);
    return doc.is_discarded() ? Json(nullptr) : doc;
}

const Json* Component(const Json& object, const std::string& type) {
    // On a value that is not an object, find gives end(), so the null from ReadJson simply yields
    // no component.
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

const Json* Child(const Json& object, size_t index) {
    auto it = object.find("children");
    return it != object.end() && it->is_array() && index < it->size() && (*it)[index].is_object() ? &(*it)[index]
                                                                                                 : nullptr;
}

const Json* ChildNamed(const Json& object, const std::string& name) {
    for (size_t i = 0; const Json* c = Child(object, i); ++i)
        if (c->value("name", std::string()) == name) return c;
    return nullptr;
}

}  // namespace contentcheck
