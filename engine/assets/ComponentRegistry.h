#pragma once
// Component types by name, with the fields that documents may set. A component registers in
// its own source file, outside the class:
//
//   ENGINE_COMPONENT(SelectMapProperty,
//       FIELD(mapSum), FIELD(initParent), FIELD(closeButtle), FIELD(starRatioText))
//
// The type is named in documents by its class name without namespaces ("SelectMapProperty").
// Fields must be public members; their types are those of engine/assets/FieldCodec.h. The
// type must be default-constructible. Registering also tells the scene layer how to copy the
// component (its copy constructor, when it has one) and how to point a copy's references at
// the copied tree, so SceneObject::Instantiate of a built template keeps its references inside.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetFieldCodec.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldValue.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

// One field documents may set, with its type erased.
struct ComponentField {
    std::string name;
    std::string (*kind)() = nullptr;  // what the field holds, for messages
    bool reference = false;
    // Value fields: stores the value, or says why it cannot.
    std::function<bool(Component&, const FieldValue&, std::string& error)> read;
    // Reference fields: the references written, the test whether a component can be the
    // target, whether the target is the object itself, storing the resolved targets (objects
    // or components, nullptr for an empty reference), and pointing them at a copied tree.
    std::function<bool(const FieldValue&, std::vector<RefTarget>&, std::string& error)> targets;
    std::function<bool(const Component&)> matches;
    bool wantsObject = false;
    std::function<void(Component&, const std::vector<Object*>&)> assign;
    std::function<void(Component&, const ComponentTypes::Remap&)> remap;
    // Asset fields (also value fields: read stores the assets found by name at once): the
    // names written, whether packed content holds a name, and storing the assets the loaded
    // bundles hold by those names (the names not found are added to missing).
    bool asset = false;
    std::string (*assetKind)() = nullptr;  // of one asset: "sprite", "AudioClip", ...
    std::function<bool(const FieldValue&, std::vector<std::string>&, std::string& error)> assetNames;
    bool (*assetPacked)(const AssetCatalog&, const std::string&) = nullptr;
    std::function<void(Component&, const std::vector<std::string>&, std::vector<std::string>& missing)> resolveAssets;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    bool copyable = false;
    std::vector<ComponentField> fields;

    const ComponentField* Field(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

// A member pointer with its field name, before the registration erases its type.
template <class C, class M>
struct FieldSpec {
    const char* name;
    M C::*member;
};

template <class C, class M>
FieldSpec<C, M> MakeField(const char* name, M C::*member) {
    return {name, member};
}

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // Every registered type, sorted by name.
    static std::vector<const ComponentType*> All();

    // Used by ENGINE_COMPONENT; the name is the type as written there.
    template <class T, class... Makers>
    static bool Add(std::string_view writtenName, Makers... makers) {
        static_assert(std::is_base_of_v<Component, T>, "ENGINE_COMPONENT names a component type");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        ComponentType t{ShortName(writtenName), std::type_index(typeid(T)),
                        [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                        std::is_copy_constructible_v<T>, {}};
        (t.fields.push_back(Erase<T>(makers(static_cast<T*>(nullptr)))), ...);
        if (!Insert(std::move(t))) return false;
        ComponentTypes::RegisterCopyable<T>();
        return true;
    }

private:
    static std::string ShortName(std::string_view written);
    static bool Insert(ComponentType type);

    template <class T, class C, class M>
    static ComponentField Erase(FieldSpec<C, M> spec) {
        static_assert(std::is_base_of_v<C, T>, "FIELD names a member of the component");
        using Codec = FieldCodec<M>;
        M C::*member = spec.member;
        ComponentField f;
        f.name = spec.name;
        f.kind = &Codec::Kind;
        f.reference = Codec::kReference;
        auto field = [member](Component& c) -> M& { return static_cast<C&>(static_cast<T&>(c)).*member; };
        if constexpr (Codec::kReference) {
            f.targets = &Codec::Targets;
            f.matches = &Codec::Matches;
            f.wantsObject = Codec::kWantsObject;
            f.assign = [field](Component& c, const std::vector<Object*>& to) { Codec::Assign(field(c), to); };
            f.remap = [field](Component& c, const ComponentTypes::Remap& r) { Codec::Remap(field(c), r); };
        } else if constexpr (field_detail::IsAssetCodec<Codec>) {
            f.asset = true;
            f.assetKind = &Codec::AssetLabel;
            f.assetNames = &Codec::Names;
            f.assetPacked = &Codec::Packed;
            f.resolveAssets = [field](Component& c, const std::vector<std::string>& names, std::vector<std::string>& missing) {
                Codec::Resolve(field(c), names, missing);
            };
            f.read = [field](Component& c, const FieldValue& v, std::string& error) {
                std::vector<std::string> names, missing;
                if (!Codec::Names(v, names, error)) return false;
                Codec::Resolve(field(c), names, missing);
                if (missing.empty()) return true;
                error = "no loaded bundle holds the " + Codec::AssetLabel() + " '" + missing.front() + "'";
                return false;
            };
        } else {
            f.read = [field](Component& c, const FieldValue& v, std::string& error) {
                return Codec::Read(v, field(c), error);
            };
        }
        return f;
    }
};

}  // namespace engine

#define ENGINE_COMPONENT_CONCAT2(a, b) a##b
#define ENGINE_COMPONENT_CONCAT(a, b) ENGINE_COMPONENT_CONCAT2(a, b)

#define ENGINE_COMPONENT(Type, ...)                                                                   \
    [[maybe_unused]] static const bool ENGINE_COMPONENT_CONCAT(engineComponentRegistered_, __COUNTER__) = \
        ::engine::ComponentRegistry::Add<Type>(#Type __VA_OPT__(, ) __VA_ARGS__)

#define FIELD(m) \
    [](auto* self_) { return ::engine::MakeField(#m, &std::remove_pointer_t<decltype(self_)>::m); }
