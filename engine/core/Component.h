#pragma once
// Behaviour attached to a scene object. The engine calls the lifecycle hooks:
// Awake when created (or when its object first becomes active), OnEnable/OnDisable as it
// becomes active and enabled or stops being so, Start before its first Update (in the next
// frame when created during one), Update and LateUpdate every frame, OnDestroy when destroyed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Component : public Object {
public:
    Component() = default;
    // A copy (for instantiating) belongs to no object yet and has not run any hook.
    Component(const Component& o) : Object(o), enabled_(o.enabled_), receivesGui_(o.receivesGui_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    // False only between construction and being attached to an object.
    bool HasObject() const { return owner_ != nullptr; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->Name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy() && !removed_; }

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }

    // Runs the routine at once up to its first wait, then frame by frame. It ends with this
    // component and when the object goes inactive. Refused (empty handle) on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls fn after a delay in scaled seconds (repeatedly every rate seconds if rate > 0).
    void Invoke(std::function<void()> fn, double delaySeconds, double rateSeconds = 0);
    void CancelInvoke();

    // Opts in to the immediate-mode GUI pass (OnGUI), which most components do not use.
    void SetReceivesGui(bool on);
    bool ReceivesGui() const { return receivesGui_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // The base body tells the engine that the class has no late work, and the component leaves
    // the late pass (an override need not call it; one that did would leave the pass too).
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Engine;

    void RefreshLive() { live_ = started_ && enabled_ && !removed_ && owner_ && owner_->activeInHierarchy_; }

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool receivesGui_ = false;
    bool awoken_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable is still due
    bool started_ = false;
    bool removed_ = false;
    bool startQueued_ = false;
    // Started, enabled, not removed and on an active object: what the per-frame passes test,
    // kept here so that they need not reach into the object. Refreshed wherever one changes.
    bool live_ = false;
    bool noLateUpdate_ = false;
    long slot_ = -1;               // index in the engine's update list
    long lateSlot_ = -1;           // index in the engine's late update list
    std::vector<std::weak_ptr<RoutineState>> routines_;
    std::vector<RoutineHandle> invokes_;
};

}  // namespace engine
