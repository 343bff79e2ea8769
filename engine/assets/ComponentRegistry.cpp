/*
 * Holds the process-wide table of component types and answers lookups by name and by C++ type.
 * Each ENGINE_COMPONENT line reaches Insert through Add; Insert turns away clashes, passes the
 * reference fields' remap functions to ComponentTypes and then stores the type. One vector owns
 * the types and both maps point to them, so a pointer from Find or All stays good while more types
 * register.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Registry {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, const ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};

// Registration runs during static initialisation, so the registry is built on first use.
Registry& R() {
    static Registry r;
    return r;
}

std::string Demangled(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, so it is released with std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

}  // namespace

// A registered name wins; otherwise the demangled name is cut after its last "::", so an
// unregistered game::Door gives "Door".
std::string TypeLabel(const std::type_info& type) {
    if (const ComponentType* t = ComponentRegistry::Find(std::type_index(type))) return t->name;
    std::string name = Demangled(type.name());
    size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : R().byName) out.push_back(t);
    return out;
}

// Spaces go first, so "game :: Door" and "game::Door" both give "Door".
std::string ComponentRegistry::ShortName(std::string_view written) {
    std::string name;
    for (char c : written)
        if (c != ' ' && c != '\t' && c != '\n') name += c;
    size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

bool ComponentRegistry::Insert(ComponentType type) {
    auto& r = R();
    if (r.byName.count(type.name)) {
        Log::Error("component type '" + type.name + "' is registered twice; the second registration (" +
                   Demangled(type.type.name()) + ") is ignored");
        return false;
    }
    if (r.byType.count(type.type)) {
        Log::Error("component type '" + type.name + "' is already registered as '" + r.byType[type.type]->name + "'");
        return false;
    }
    // All refusals come before SetRemapper below, so a refused type leaves nothing behind.
    for (size_t i = 0; i < type.fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (type.fields[i].name == type.fields[j].name) {
                Log::Error("component type '" + type.name + "' lists the field '" + type.fields[i].name + "' twice");
                return false;
            }
    // Copied out because type is moved away below, while the remapper keeps its own list.
    std::vector<std::function<void(Component&, const ComponentTypes::Remap&)>> remaps;
    for (auto& f : type.fields)
        if (f.reference) remaps.push_back(f.remap);
    if (!remaps.empty())
        ComponentTypes::SetRemapper(type.type, [remaps](Component& copy, const ComponentTypes::Remap& remap) {
            for (auto& fn : remaps) fn(copy, remap);
        });
    auto owned = std::make_unique<ComponentType>(std::move(type));
    // The pointers lead to the heap object, which stays put when the vector grows.
    r.byName.emplace(owned->name, owned.get());
    r.byType.emplace(owned->type, owned.get());
    r.types.push_back(std::move(owned));
    return true;
}

}  // namespace engine
