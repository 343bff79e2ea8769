#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Folders.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WallClock.h"
#include "engine/host/HostBridge.h"
#include "engine/net/HttpClient.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// The hidden component that hosts routines of plain classes.
class RoutineHost : public Component {};

std::string Describe(const Component* c) {
    if (!c) return "engine";
    const Component& ref = *c;
    std::string type = typeid(ref).name();
    return c->IsAlive() ? "'" + c->name() + "' (" + type + ")" : type;
}

template <class F>
inline void Call(const char* hook, Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + hook + " of " + Describe(c) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + hook + " of " + Describe(c));
    }
}

}  // namespace

void Engine::Guard(const char* hook, const Component* c, const std::function<void()>& fn) {
    Call(hook, const_cast<Component*>(c), fn);
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
    if (g_current) Log::Error("a second engine was created; the first one is no longer current");
    g_current = this;
    Folders::SetApplicationData(settings_.applicationData);
    Folders::SetStreamingAssets(settings_.streamingAssets);
    Folders::SetPersistentData(settings_.persistentData);
    Folders::SetTemporaryCache(settings_.temporaryCache);
    Platform::SetSystemLanguage(settings_.systemLanguage);
    Random::Seed(settings_.randomSeed);
    if (settings_.wallClockStartMillis != 0)
        WallClock::SetVirtual(settings_.wallClockStartMillis);
    else
        WallClock::UseSystemClock();
    if (settings_.preferencesFile.empty())
        Prefs::UseMemory();
    else
        Prefs::UseFile(settings_.preferencesFile);
    scenes_.reset(new SceneManager());
    // Platform callbacks reach the game at the start of a frame, on the main thread.
    AddHook(FramePhase::FrameStart, [this] {
        HostBridge::Current().Poll();
        if (http_) http_->Poll();
    });
}

HttpClient& Engine::Http() {
    if (!http_) http_ = std::make_unique<HttpClient>();
    return *http_;
}

Engine::~Engine() {
    scenes_->DestroyAll();
    routines_.clear();
    http_.reset();
    Call("preference save", nullptr, [] { Prefs::Save(); });
    scenes_.reset();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        Call("frame hook", nullptr, fn);
    }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Engine::Step(double dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    clock_.deltaTime = static_cast<float>(dt * clock_.timeScale);
    clock_.time += dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.realtime += dt;
    ++clock_.frameCount;
    if (WallClock::IsVirtual()) WallClock::Advance(dt);

    RunHooks(FramePhase::FrameStart);
    scenes_->AdvanceAsync();
    RunStarts();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_) Call("Update", c, [c] { c->Update(); });
    }
    RunRoutines(false);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_)
            Call("LateUpdate", c, [c] { c->LateUpdate(); });
    }
    RunHooks(FramePhase::Render);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->receivesGui_ && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_)
            Call("OnGUI", c, [c] { c->OnGUI(); });
    }
    RunRoutines(true);
    RunHooks(FramePhase::FrameEnd);
    RunDestroys();
    scenes_->RunPendingLoad();
    Compact();
    inFrame_ = false;
    Call("preference flush", nullptr, [] { Prefs::FlushIfDirty(); });
}

long Engine::RunFor(double seconds, double dt) {
    long frames = 0;
    // Compare in whole frames so that 1/32 s frames reach the exact second count.
    long target = dt > 0 ? static_cast<long>(seconds / dt + 1e-9) : 0;
    while (frames < target && !quitRequested_) {
        Step(dt);
        ++frames;
    }
    return frames;
}

void Engine::StepRealtime() {
    using clock = std::chrono::steady_clock;
    double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    double dt = lastRealtimeStep_ < 0 ? 0 : now - lastRealtimeStep_;
    lastRealtimeStep_ = now;
    Step(std::min(dt, 0.25));
}

void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->owner_->activeInHierarchy_)
            Call("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
    Call("preference save", nullptr, [] { Prefs::Save(); });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->owner_->activeInHierarchy_)
            Call("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
    if (paused) Call("preference save", nullptr, [] { Prefs::Save(); });
}

// --- components -----------------------------------------------------------------------

void Engine::Register(Component& c) {
    c.slot_ = static_cast<long>(components_.size());
    components_.push_back(&c);
    if (c.owner_->activeInHierarchy_) Activate(c);
}

void Engine::Unregister(Component& c) {
    if (c.slot_ >= 0 && c.slot_ < static_cast<long>(components_.size()) && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        ++holes_;
    }
    c.slot_ = -1;
    c.removed_ = true;
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(deferred_.begin(), deferred_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::Activate(Component& c) {
    if (c.removed_) return;
    if (deferAwake_ > 0) {
        if (std::find(deferred_.begin(), deferred_.end(), &c) == deferred_.end()) deferred_.push_back(&c);
        return;
    }
    auto alive = c.LifeToken();
    if (!c.awoken_) {
        c.awoken_ = true;
        Call("Awake", &c, [&c] { c.Awake(); });
        if (!*alive || c.removed_) return;
    }
    if (c.enabled_ && !c.enableNotified_ && c.owner_->activeInHierarchy_) {
        c.enableNotified_ = true;
        Call("OnEnable", &c, [&c] { c.OnEnable(); });
        if (!*alive || c.removed_) return;
    }
    if (c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::Deactivate(Component& c) {
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        Call("OnDisable", &c, [&c] { c.OnDisable(); });
    }
}

Engine::DeferAwake::DeferAwake() {
    if (g_current) ++g_current->deferAwake_;
}

Engine::DeferAwake::~DeferAwake() {
    Engine* e = g_current;
    if (!e || --e->deferAwake_ > 0) return;
    auto pending = std::move(e->deferred_);
    e->deferred_.clear();
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());
    for (auto& r : refs)
        if (Component* c = r.Get(); c && !c->removed_ && c->owner_->activeInHierarchy_) e->Activate(*c);
}

void Engine::RunStarts() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
        if (!c || c->removed_ || c->started_) continue;
        if (!(c->enabled_ && c->owner_->activeInHierarchy_)) {
            c->startQueued_ = false;  // queued again when it is enabled
            continue;
        }
        c->started_ = true;
        Call("Start", c, [c] { c->Start(); });
    }
}

// --- destruction ----------------------------------------------------------------------

void Engine::QueueDestroy(SceneObject* obj, Component* c, double delay) {
    if (obj) {
        if (delay <= 0) obj->destroying_ = true;
        destroys_.push_back({clock_.time + std::max(0.0, delay), obj->LifeToken(), obj, nullptr});
    } else if (c) {
        destroys_.push_back({clock_.time + std::max(0.0, delay), c->LifeToken(), nullptr, c});
    }
}

void Engine::RunDestroys() {
    // Entries queued while destroying (from OnDestroy) are handled in the same pass.
    for (size_t i = 0; i < destroys_.size(); ++i) {
        PendingDestroy d = destroys_[i];
        if (!*d.alive) {
            d.obj = nullptr;
            d.component = nullptr;
        } else if (d.due > clock_.time + 1e-9) {
            continue;
        }
        destroys_[i].alive = nullptr;
        if (d.obj)
            DestroyNow(*d.obj);
        else if (d.component)
            DestroyComponentNow(*d.component);
    }
    std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.alive; });
}

void Engine::DestroyNow(SceneObject& obj) {
    if (!obj.IsAlive()) return;
    // OnDisable and OnDestroy may destroy anything at once, this object too: walk handles.
    auto alive = obj.LifeToken();
    obj.destroying_ = true;
    std::vector<Ref<SceneObject>> tree;
    obj.VisitTree(true, [&](const SceneObject& o) {
        tree.push_back(Ref<SceneObject>(const_cast<SceneObject*>(&o)));
        return true;
    });
    std::vector<Ref<Component>> components;
    for (auto& r : tree)
        if (SceneObject* o = r.Get()) {
            o->destroying_ = true;
            components.clear();
            for (auto* c : o->GetComponents<Component>()) components.emplace_back(c);
            for (auto& rc : components)
                if (Component* c = rc.Get()) Deactivate(*c);
        }
    for (auto& r : tree)
        if (SceneObject* o = r.Get()) {
            components.clear();
            for (auto* c : o->GetComponents<Component>()) components.emplace_back(c);
            for (auto& rc : components)
                if (Component* c = rc.Get(); c && c->awoken_) {
                    c->awoken_ = false;
                    Call("OnDestroy", c, [c] { c->OnDestroy(); });
                }
        }
    if (!*alive) return;
    // Children may have been moved away by OnDestroy; what is below obj now goes with it.
    obj.VisitTree(true, [&](const SceneObject& o) {
        auto& so = const_cast<SceneObject&>(o);
        for (auto& c : so.components_) {
            StopAllRoutinesOf(*c);
            Unregister(*c);
        }
        return true;
    });
    auto owned = obj.Detach();
    owned.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.removed_) return;
    auto alive = c.LifeToken();  // OnDisable or OnDestroy may destroy its object at once
    Deactivate(c);
    if (!*alive) return;
    if (c.awoken_) {
        c.awoken_ = false;
        Call("OnDestroy", &c, [&c] { c.OnDestroy(); });
    }
    if (!*alive || c.removed_) return;
    StopAllRoutinesOf(c);
    Unregister(c);
    c.owner_->DetachComponent(&c);
}

void Engine::Compact() {
    if (holes_ > 64 && holes_ * 4 > static_cast<long>(components_.size())) {
        size_t out = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]) {
                c->slot_ = static_cast<long>(out);
                components_[out++] = c;
            }
        components_.resize(out);
        holes_ = 0;
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// --- routines -------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Routine routine) {
    if (!routineHost_ || !routineHost_->IsAlive()) {
        SceneObject& host = SceneObject::Create("[Routines]");
        SceneObject::KeepAcrossLoads(&host);
        routineHost_ = &host.AddComponent<RoutineHost>();
    }
    return StartRoutineOn(*routineHost_, std::move(routine));
}

RoutineHandle Engine::StartRoutineOn(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.owner_ || !owner.owner_->activeInHierarchy_ || owner.removed_) {
        Log::Warning("routine not started: object '" + (owner.owner_ ? owner.owner_->Name() : std::string("?")) +
                     "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = &owner;
    state->ownerAlive = owner.LifeToken();
    std::erase_if(owner.routines_, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
    owner.routines_.push_back(state);
    routines_.push_back(state);
    RoutineHandle handle(state);
    ResumeChain(state);
    return handle;
}

void Engine::StopRoutine(const RoutineHandle& h) {
    auto s = h.State().lock();
    if (!s || s->done) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    s->done = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Engine::StopAllRoutinesOf(Component& c) {
    auto list = std::move(c.routines_);
    c.routines_.clear();
    for (auto& w : list) StopRoutine(RoutineHandle(w));
}

void Engine::ResumeChain(std::shared_ptr<RoutineState> start) {
    // An explicit stack instead of nested resumption: deep chains of child routines cannot
    // exhaust the native stack.
    std::vector<std::shared_ptr<RoutineState>> stack{std::move(start)};
    while (!stack.empty()) {
        auto s = stack.back();
        if (s->done || !*s->ownerAlive) {
            s->done = true;
            stack.pop_back();
            continue;
        }
        s->running = true;
        s->handle.resume();
        s->running = false;
        auto& p = s->handle.promise();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in routine of ") + Describe(s->owner) + ": " + e.what());
            } catch (...) {
                Log::Error("exception in routine of " + Describe(s->owner));
            }
            p.error = nullptr;
            StopRoutine(RoutineHandle(s));
            stack.pop_back();
            continue;
        }
        if (s->stopRequested || s->handle.done() || !*s->ownerAlive) {
            s->stopRequested = false;
            StopRoutine(RoutineHandle(s));
            stack.pop_back();
            // The parent goes on in the same frame as its child ends.
            if (stack.empty())
                if (auto parent = s->parent.lock(); parent && !parent->done && !parent->running) stack.push_back(parent);
            continue;
        }
        if (p.pendingChild) {
            auto child = std::make_shared<RoutineState>();
            child->handle = p.pendingChild->Release();
            p.pendingChild.reset();
            child->owner = s->owner;
            child->ownerAlive = s->ownerAlive;
            child->parent = s;
            p.wait.child = child;
            if (*s->ownerAlive) s->owner->routines_.push_back(child);
            routines_.push_back(child);
            if (!child->handle) {
                child->done = true;
                continue;
            }
            stack.push_back(child);
            continue;
        }
        if (p.wait.kind == WaitKind::Handle) {
            auto target = p.wait.child.lock();
            if (!target || target->done) continue;  // already over: go on at once
        }
        break;
    }
}

bool Engine::Ready(const RoutineState& s, bool endOfFrame) const {
    const Wait& w = s.handle.promise().wait;
    if (w.kind == WaitKind::EndOfFrame) return endOfFrame && clock_.frameCount >= w.frame;
    if (endOfFrame || clock_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return clock_.time + 1e-9 >= w.until;
        case WaitKind::RealSeconds: return clock_.realtime + 1e-9 >= w.until;
        case WaitKind::Until:
        case WaitKind::While: {
            bool value = false;
            Call("routine condition", s.owner, [&] { value = w.predicate && w.predicate(); });
            return w.kind == WaitKind::Until ? value : !value;
        }
        case WaitKind::Operation: return !w.operation || w.operation->IsDone();
        case WaitKind::Child:
        case WaitKind::Handle: {
            auto c = w.child.lock();
            return !c || c->done;
        }
        case WaitKind::EndOfFrame: break;
    }
    return false;
}

void Engine::RunRoutines(bool endOfFrame) {
    size_t count = routines_.size();  // routines started meanwhile already ran to their first wait
    for (size_t i = 0; i < count; ++i) {
        auto& s = routines_[i];
        if (s->done || s->running) continue;
        if (!*s->ownerAlive) {
            StopRoutine(RoutineHandle(s));
            continue;
        }
        if (Ready(*s, endOfFrame)) ResumeChain(routines_[i]);
    }
}

}  // namespace engine
