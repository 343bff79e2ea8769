#pragma once
// Base of the plain process-wide managers: class Foo : public Brindle::Utils::Singleton<Foo>.
// The instance is made with T's default constructor on first access and lives until the
// process ends (or DestroyInstance).
#include <memory>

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
        if (!_Instance) _Instance = std::make_unique<T>();
    }
    // The next Instance() makes a new one. Tests use it to start from a clean state.
    static void DestroyInstance() { _Instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> _Instance;
};

}  // namespace Brindle::Utils
