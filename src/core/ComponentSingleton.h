#pragma once
// Base of the component managers that outlive scene changes:
//   class AssetManager : public Brindle::ComponentSingleton<AssetManager> { ... };
// Instance() finds or makes a scene object named after the type, with the component on it,
// and keeps it across scene loads. A derived Awake or OnApplicationQuit must call the base's.
// The process-wide reset removes the registered component, so that the next Instance() makes
// a fresh one even while the engine runs on.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"

namespace Brindle {

namespace detail {
// The scene object of a component singleton carries the type's simple class name.
std::string ComponentSingletonObjectName(const std::type_info& type);
}  // namespace detail

template <class T>
class ComponentSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* t = m_Instance.Get()) return *t;
        const std::string name = detail::ComponentSingletonObjectName(typeid(T));
        engine::SceneObject* obj = engine::SceneObject::Find(name);
        T* component = nullptr;
        if (!obj) {
            component = &engine::SceneObject::Create(name).template AddComponent<T>();
        } else {
            component = &obj->template GetOrAddComponent<T>();
        }
        Register(*component);
        return *component;
    }

    // Never called; kept as the hook derived managers may fill.
    virtual void Init() {}

    void Awake() override {
        if (!m_Instance) Register(static_cast<T&>(*this));
    }

    void OnApplicationQuit() override { m_Instance.Reset(); }

private:
    static void Register(T& component) {
        m_Instance = engine::Ref<T>(component);
        engine::SceneObject::KeepAcrossLoads(&component.gameObject());
        ResetSlot().Arm();
    }

    static engine::ProcessState::Slot& ResetSlot() {
        static engine::ProcessState::Slot slot(detail::ComponentSingletonObjectName(typeid(T)), [] {
            T* component = m_Instance.Get();
            m_Instance.Reset();
            if (component && engine::Engine::Current()) engine::SceneObject::DestroyImmediate(component);
        });
        return slot;
    }

    static inline engine::Ref<T> m_Instance;
};

}  // namespace Brindle
