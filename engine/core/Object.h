#pragma once
// Identity of engine objects and the weak handle that reads empty once its target is gone.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

// Thrown when code reaches through an empty handle; the engine catches it around every
// callback and logs it, so a stale reference ends that callback, not the game.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with its own identity
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    int InstanceId() const { return instanceId_; }
    bool IsAlive() const { return *alive_; }
    const std::shared_ptr<bool>& LifeToken() const { return alive_; }
    // How many objects have died so far: a holder of many handles need not look for empty
    // ones again while this has not changed.
    static uint64_t DeathCount();

protected:
    // Called by owners just before the object is freed.
    void MarkDead();

private:
    std::shared_ptr<bool> alive_;
    int instanceId_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) alive_ = p->LifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.Raw()), alive_(o.Token()) {}

    // The target, or nullptr once it was destroyed.
    T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

    template <class U>
    bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

    // For conversions between handles; not for use as a pointer.
    T* Raw() const { return ptr_; }
    const std::shared_ptr<bool>& Token() const { return alive_; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw MissingReference("reference to a destroyed or missing object");
        return p;
    }
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
