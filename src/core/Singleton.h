#pragma once
// Base of the plain process-wide managers: class Foo : public Brindle::Utils::Singleton<Foo>.
// The instance is made with T's default constructor on first access and lives until the
// process ends, DestroyInstance, or the process-wide reset (which it joins when it is made).
#include <memory>
#include <typeinfo>

#include "core/TypeNames.h"
#include "engine/core/ProcessState.h"

namespace Brindle::Utils {

template <class T>
class Singleton {
public:
    static T& Instance() { return GetInstance(); }
    static T& GetInstance() {
        CreateInstance();
        return *_Instance;
    }
    static void CreateInstance() {
        if (_Instance) return;
        _Instance = std::make_unique<T>();
        // Joined after the constructor: a singleton it reached for is older and goes later.
        ResetSlot().Arm();
    }
    // The next Instance() makes a new one.
    static void DestroyInstance() {
        auto gone = std::move(_Instance);
        gone.reset();
        ResetSlot().Disarm();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static engine::ProcessState::Slot& ResetSlot() {
        static engine::ProcessState::Slot slot(TypeNames::Simple(typeid(T)), [] { DestroyInstance(); });
        return slot;
    }

    static inline std::unique_ptr<T> _Instance;
};

}  // namespace Brindle::Utils
