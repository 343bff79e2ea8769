#pragma once
// How to copy each kind of component when an object tree is instantiated, and how to point
// the copy's references at the copied tree. The content layer registers these for every
// component type it knows.
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace engine {

class Component;
class Object;

class ComponentTypes {
public:
    using CloneFn = std::function<std::unique_ptr<Component>(const Component&)>;
    // Maps an object of the original tree to its copy (nullptr when outside the tree).
    using Remap = std::function<Object*(const Object*)>;
    using RemapFn = std::function<void(Component& copy, const Remap& remap)>;

    static void SetCloner(std::type_index type, CloneFn clone);
    static void SetRemapper(std::type_index type, RemapFn remap);
    static const CloneFn* Cloner(std::type_index type);
    static const RemapFn* Remapper(std::type_index type);

    // Registers copying through T's copy constructor, when it has one.
    template <class T>
    static void RegisterCopyable() {
        if constexpr (std::is_copy_constructible_v<T>) {
            SetCloner(typeid(T), [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            });
        }
    }
};

}  // namespace engine
