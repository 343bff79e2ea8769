/*
 * Drives the game frame by frame: Step advances the clock, takes components and coroutines through
 * their passes, then destroys, loads and compacts. Components sit in flat lists under a stored
 * slot, and removal leaves a null hole so that a pass in progress keeps its index. Routine states
 * own coroutine frames: RunRoutines picks the ready ones, ResumeChain carries one on through its
 * children and parents, and Stop frees the frame. Game code called from here can re-enter the
 * engine, so loops go by index, life tokens are read again after calls, and what hooks throw is
 * logged. Nothing is locked, so calls belong on one thread.
 */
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

// Set by the newest engine and cleared by that engine's destructor; DeferAwake also finds its
// counter through it.
Engine* g_current = nullptr;

// The hidden component that hosts routines of plain classes.
class RoutineHost : public Component {};

// Going through a reference lets typeid report the derived type of the object. The name is added
// just for a live component, and null stands for the engine itself.
std::string Describe(const Component* c) {
    if (!c) return "engine";
    const Component& ref = *c;
    std::string type = typeid(ref).name();
    return c->IsAlive() ? "'" + c->name() + "' (" + type + ")" : type;
}

// Logs the exception being handled, naming the hook and object.
void LogException(const char* hook, const Component* c) {
    // Rethrowing recovers the type of the exception in flight. Call this from inside a catch block
    // only: with no exception being handled, a bare throw ends the program.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + hook + " of " + Describe(c) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + hook + " of " + Describe(c));
    }
}

// Ends an exception at the hook that raised it, so the loop around it goes on with the next
// object. As a template it takes a lambda without wrapping it in a std::function.
template <class F>
inline void Call(const char* hook, Component* c, F&& f) {
    try {
        f();
    } catch (...) {
        LogException(hook, c);
    }
}

}  // namespace

void Engine::Guard(const char* hook, const Component* c, const std::function<void()>& fn) {
    Call(hook, const_cast<Component*>(c), fn);
}

Engine::Engine(EngineSettings settings) : settings_(std::move(settings)) {
    if (g_current) Log::Error("a second engine was created; the first one is no longer current");
    g_current = this;
    // Points into this engine's clock, so the destructor has to reset it before the clock is gone.
    detail::frameCounter = &clock_.frameCount;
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
    // Created after folders, random seed, wall clock and preferences are set up, so those are in
    // place by the time scenes exist.
    scenes_.reset(new SceneManager());
    // Platform callbacks reach the game at the start of a frame, on the main thread.
    AddHook(FramePhase::FrameStart, [this] {
        HostBridge::Current().Poll();
        if (http_) http_->Poll();
    });
}

// A client first created in the middle of a frame gets its first poll at the next FrameStart,
// because the hook set up in the constructor skips an empty http_.
HttpClient& Engine::Http() {
    if (!http_) http_ = std::make_unique<HttpClient>();
    return *http_;
}

// Order matters: scene objects go first, while routines and the HTTP client still exist for their
// OnDestroy code. endOfFrame_ holds raw pointers to states owned by routines_, so it is emptied
// before them. Preferences are saved after that, which keeps values written during teardown.
Engine::~Engine() {
    scenes_->DestroyAll();
    endOfFrame_.clear();
    routines_.clear();
    http_.reset();
    Call("preference save", nullptr, [] { Prefs::Save(); });
    scenes_.reset();
    if (g_current == this) {
        g_current = nullptr;
        detail::frameCounter = nullptr;
    }
}

Engine* Engine::Current() { return g_current; }

int Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    // Ids start at 1 and are not reused, so 0 can serve a caller as "no hook".
    return nextHookId_++;
}

// Blanks the function instead of erasing the entry, since a hook may call this while RunHooks
// walks the list by index. An unknown id does nothing.
void Engine::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Engine::RunHooks(FramePhase phase) {
    // The size is read again each time round, so a hook added for this phase during the pass still
    // runs in it. Hooks of one phase run in the order they were added.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        Call("frame hook", nullptr, fn);
    }
    // Erasing waits until the walk is over, and takes out blanked hooks of other phases too.
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Engine::Step(double dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    // timeScale affects deltaTime and time alone. With dt 0.02 and timeScale 0.5, deltaTime is
    // 0.01 and time grows by 0.01, while unscaledTime and realtime grow by 0.02.
    clock_.unscaledDeltaTime = static_cast<float>(dt);
    clock_.deltaTime = static_cast<float>(dt * clock_.timeScale);
    clock_.time += dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.realtime += dt;
    // Counted before any hook or routine runs: waits compare their stored frame number with this
    // one.
    ++clock_.frameCount;
    if (WallClock::IsVirtual()) WallClock::Advance(dt);

    RunHooks(FramePhase::BeforeFrame);
    RunHooks(FramePhase::FrameStart);
    scenes_->AdvanceAsync();
    RunStarts();
    ForEachLive(components_, "Update", false, [](Component* c, size_t) { c->Update(); });
    RunRoutines();
    ForEachLive(lateUpdates_, "LateUpdate", false, [this](Component* c, size_t i) {
        c->LateUpdate();
        // Still in its place (LateUpdate may have destroyed it) and only the base body ran.
        if (lateUpdates_[i] == c && c->noLateUpdate_) {
            lateUpdates_[i] = nullptr;
            c->lateSlot_ = -1;
            ++lateHoles_;
        }
    });
    RunHooks(FramePhase::Render);
    if (guiUsers_) ForEachLive(components_, "OnGUI", true, [](Component* c, size_t) { c->OnGUI(); });
    RunEndOfFrameRoutines();
    RunHooks(FramePhase::FrameEnd);
    // Runs after the passes and the frame-end hooks, so an object queued for destruction with no
    // delay during Update still gets through the rest of the frame.
    RunDestroys();
    scenes_->RunPendingLoad();
    // Compacting moves entries and rewrites slots, so it has to come after the component and
    // routine passes, which hold indexes into these lists.
    Compact();
    inFrame_ = false;
    Call("preference flush", nullptr, [] { Prefs::FlushIfDirty(); });
}

template <class F>
void Engine::ForEachLive(std::vector<Component*>& list, const char* hook, bool guiOnly, F call) {
    // One try around the whole pass rather than one per call: the pass is most of a frame. An
    // exception ends only the call that threw; the pass goes on with the next component.
    size_t i = 0;
    // The index lives outside the try block so that the pass can resume where an exception left
    // it. Entering the try again costs something only after a throw.
    while (i < list.size()) {
        try {
            for (; i < list.size(); ++i) {
                Component* c = list[i];
                if (c && c->live_ && (!guiOnly || c->receivesGui_)) call(c, i);
            }
        } catch (...) {
            LogException(hook, list[i]);  // empty if it was destroyed at once
            // Steps past the component that threw; without this the same call would be repeated
            // forever.
            ++i;
        }
    }
}

// Runs whole frames only: 1 s at 0.3 s gives 3 frames, and a dt of zero or less gives none. The
// small addition rescues quotients just under a whole number, such as 0.3 / 0.1, which comes out
// slightly below 3 in doubles.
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
    // The negative start value marks the first call, which has no earlier time to measure from and
    // so runs a frame of zero length.
    double dt = lastRealtimeStep_ < 0 ? 0 : now - lastRealtimeStep_;
    lastRealtimeStep_ = now;
    // A long stall counts as at most a quarter second: after 3 s without a frame, the game
    // advances 0.25 s and the rest is not made up later.
    Step(std::min(dt, 0.25));
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the callbacks, so that an OnApplicationQuit that calls Quit again returns at
    // once.
    quitDone_ = true;
    // Goes by index because a callback may register components and move the list. Components on
    // inactive objects are passed over; disabled ones on active objects are told.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->owner_->activeInHierarchy_)
            Call("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
    Call("preference save", nullptr, [] { Prefs::Save(); });
}

// Acts on a change of state only, and does not hold back Step: the caller decides whether frames
// go on. Saving on pause keeps the preferences if the process is ended while in the background.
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
    // The slot lets Unregister find the entry without a search; Compact rewrites it when entries
    // move.
    c.slot_ = static_cast<long>(components_.size());
    components_.push_back(&c);
    if (!c.noLateUpdate_) {
        c.lateSlot_ = static_cast<long>(lateUpdates_.size());
        lateUpdates_.push_back(&c);
    }
    if (c.receivesGui_) guiUsers_ = true;
    // Comes last because Awake may destroy the component at once, and Unregister then needs the
    // slots already set.
    if (c.owner_->activeInHierarchy_) Activate(c);
}

void Engine::Unregister(Component& c) {
    // The range and identity checks make a second call harmless: with the slot at -1 nothing is
    // cleared and no hole is counted twice.
    if (c.slot_ >= 0 && c.slot_ < static_cast<long>(components_.size()) && components_[c.slot_] == &c) {
        components_[c.slot_] = nullptr;
        ++holes_;
    }
    c.slot_ = -1;
    if (c.lateSlot_ >= 0 && c.lateSlot_ < static_cast<long>(lateUpdates_.size()) && lateUpdates_[c.lateSlot_] == &c) {
        lateUpdates_[c.lateSlot_] = nullptr;
        ++lateHoles_;
    }
    c.lateSlot_ = -1;
    c.removed_ = true;
    c.live_ = false;
    // Entries still waiting in these two queues become null, which RunStarts and DeferAwake skip.
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(deferred_.begin(), deferred_.end(), &c, static_cast<Component*>(nullptr));
}

void Engine::Activate(Component& c) {
    if (c.removed_) return;
    // While a tree is being built the component is just noted, once, and comes back through here
    // when the last DeferAwake ends.
    if (deferAwake_ > 0) {
        if (std::find(deferred_.begin(), deferred_.end(), &c) == deferred_.end()) deferred_.push_back(&c);
        return;
    }
    // The token outlives the component, so it can be read after a hook that may have destroyed c.
    // Members of c may be read only once the token says it is alive.
    auto alive = c.LifeToken();
    if (!c.awoken_) {
        // Set before the call, so that Awake runs once even if it throws or makes the object
        // active again. It does not depend on enabled_, unlike OnEnable below.
        c.awoken_ = true;
        Call("Awake", &c, [&c] { c.Awake(); });
        if (!*alive || c.removed_) return;
    }
    // Activity is tested again because Awake may have switched the object off. enableNotified_
    // keeps OnEnable and OnDisable in strict alternation.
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

// Sends OnDisable only if OnEnable was sent before. Routines are left alone here; the destroy
// paths end them through StopAllRoutinesOf.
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
    // Only the outermost holder wakes anything. With two nested, the count goes 2, 1, 0: the first
    // destructor returns here and the second goes on.
    if (!e || --e->deferAwake_ > 0) return;
    auto pending = std::move(e->deferred_);
    e->deferred_.clear();
    // Handles replace the raw pointers because the Awake of one component may destroy others still
    // in the list.
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());
    for (auto& r : refs)
        if (Component* c = r.Get(); c && !c->removed_ && c->owner_->activeInHierarchy_) e->Activate(*c);
}

void Engine::RunStarts() {
    // Taking the queue away first means that components queued by a Start method wait for the next
    // frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : queue) {
        if (!c || c->removed_ || c->started_) continue;
        if (!(c->enabled_ && c->owner_->activeInHierarchy_)) {
            c->startQueued_ = false;  // queued again when it is enabled
            continue;
        }
        // Set before Start runs, so a Start that throws is not tried again.
        c->started_ = true;
        c->RefreshLive();
        Call("Start", c, [c] { c->Start(); });
    }
}

// --- destruction ----------------------------------------------------------------------

void Engine::QueueDestroy(SceneObject* obj, Component* c, double delay) {
    if (obj) {
        // Marked at once, though the object stays until RunDestroys; a delayed destroy leaves the
        // mark unset until its time comes.
        if (delay <= 0) obj->destroying_ = true;
        // Due times use scaled time: at time 10 with delay 2 the entry is due at 12, and with
        // timeScale 0 it never gets there. Delay 0 is due in any case.
        destroys_.push_back({clock_.time + std::max(0.0, delay), obj->LifeToken(), obj, nullptr});
    } else if (c) {
        destroys_.push_back({clock_.time + std::max(0.0, delay), c->LifeToken(), nullptr, c});
    }
}

void Engine::RunDestroys() {
    // Entries queued while destroying (from OnDestroy) are handled in the same pass.
    for (size_t i = 0; i < destroys_.size(); ++i) {
        // A copy, because destroying may queue more entries and move the list. A target that has
        // died by other means just has its entry dropped.
        PendingDestroy d = destroys_[i];
        if (!*d.alive) {
            d.obj = nullptr;
            d.component = nullptr;
        } else if (d.due > clock_.time + 1e-9) {
            continue;
        }
        // An empty token marks the entry as handled for the erase below; it is cleared before the
        // destroy call, while the index is sure to fit.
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
    // Two passes over the tree: OnDisable reaches all of it before the first OnDestroy, so an
    // OnDestroy can still use its neighbours. Components are listed afresh for the second pass
    // because OnDisable may have added or removed some.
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
            // Routines end and list entries are cleared before the memory goes, so the engine
            // keeps no pointer to these components.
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
    // From here no more hooks are sent. Detaching comes last because c must not be touched after
    // it.
    StopAllRoutinesOf(c);
    Unregister(c);
    c.owner_->DetachComponent(&c);
}

void Engine::Compact() {
    // Holes are tolerated until there are more than 64 and they exceed a quarter of the list: 100
    // holes in 300 slots are squeezed out, 100 in 500 are left. Order is kept, so components go on
    // updating in creation order.
    if (lateHoles_ > 64 && lateHoles_ * 4 > static_cast<long>(lateUpdates_.size())) {
        size_t out = 0;
        for (size_t i = 0; i < lateUpdates_.size(); ++i)
            if (Component* c = lateUpdates_[i]) {
                c->lateSlot_ = static_cast<long>(out);
                lateUpdates_[out++] = c;
            }
        lateUpdates_.resize(out);
        lateHoles_ = 0;
    }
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
    // Done routines are dropped in batches: a pass over every routine each frame would cost
    // as much as resuming them.
    if (doneRoutines_ > 0 && (doneRoutines_ >= 64 || doneRoutines_ * 4 >= static_cast<long>(routines_.size()))) {
        // A state still in the end-of-frame list stays until that list has run.
        std::erase_if(routines_, [](const Scheduled& e) { return e.state->done && !e.state->queuedEndOfFrame; });
        doneRoutines_ = 0;
        // Erasing shifted the entries, and Stop finds a routine through its slot. Done states that
        // were kept for the end-of-frame list are counted again so that a later pass drops them.
        for (size_t i = 0; i < routines_.size(); ++i) {
            routines_[i].state->slot = i;
            if (routines_[i].state->done) ++doneRoutines_;
        }
    }
}

// --- routines -------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Routine routine) {
    if (!routineHost_ || !routineHost_->IsAlive()) {
        SceneObject& host = SceneObject::Create("[Routines]");
        // Kept across loads so that a scene change does not end the routines hosted here.
        SceneObject::KeepAcrossLoads(&host);
        routineHost_ = &host.AddComponent<RoutineHost>();
    }
    return StartRoutineOn(*routineHost_, std::move(routine));
}

// Runs the routine up to its first wait before returning, so the handle may already refer to a
// finished routine. The owner's object must be active, but the component itself may be disabled.
RoutineHandle Engine::StartRoutineOn(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner.owner_ || !owner.owner_->activeInHierarchy_ || owner.removed_) {
        Log::Warning("routine not started: object '" + (owner.owner_ ? owner.owner_->Name() : std::string("?")) +
                     "' is inactive");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // From here the state owns the coroutine frame, and Stop is what frees it.
    state->handle = routine.Release();
    state->owner = &owner;
    state->ownerAlive = owner.LifeToken();
    std::erase_if(owner.routines_, [](const std::weak_ptr<RoutineState>& w) { return w.expired(); });
    owner.routines_.push_back(state);
    Schedule(state);
    RoutineHandle handle(state);
    ResumeChain(state.get(), state->handle, state->ownerAlive.get(), false);
    return handle;
}

void Engine::Schedule(const std::shared_ptr<RoutineState>& s) {
    // The growing number records start order, which RunEndOfFrameRoutines sorts by.
    s->sequence = nextRoutine_++;
    s->slot = routines_.size();
    routines_.push_back({s, s->handle, s->ownerAlive.get()});
}

void Engine::StopRoutine(const RoutineHandle& h) {
    if (auto s = h.State().lock()) Stop(*s);
}

bool Engine::IsResuming(const RoutineState* s) const {
    for (const Resuming& r : resuming_)
        if (r.state == s) return true;
    return false;
}

void Engine::Stop(RoutineState& s) {
    if (s.done) return;
    for (Resuming& r : resuming_)
        if (r.state == &s) {
            // A coroutine that is running cannot be destroyed, so the request is noted here.
            // Whoever resumed it reads the flag when control returns and then calls Stop again.
            r.stopRequested = true;
            return;
        }
    // Marked done before the frame is destroyed, because destructors of its locals may call back
    // into Stop. The state object stays in routines_ until Compact, with an empty handle that
    // makes RunRoutines skip it. A child it was waiting for is a routine of its own and runs on.
    s.done = true;
    ++doneRoutines_;
    if (s.slot < routines_.size() && routines_[s.slot].state.get() == &s) routines_[s.slot].handle = {};
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void Engine::StopAllRoutinesOf(Component& c) {
    // Moved out first, since destroying a frame can run code that changes the owner's list.
    auto list = std::move(c.routines_);
    c.routines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) Stop(*s);
}

namespace {

// The owner of a routine, when it still exists (for log lines).
const Component* OwnerOf(const RoutineState& s) { return *s.ownerAlive ? s.owner : nullptr; }

}  // namespace

// Example: P yields child C. P goes on chain_ and C runs; if C ends at once, P is popped and
// resumed in the same loop. If C waits instead, the loop stops and P leaves chain_. In a later
// frame C is resumed by itself, ends, and P is found through the parent link.
void Engine::ResumeChain(RoutineState* state, Routine::Handle handle, const bool* ownerAlive, bool stateChecked,
                         bool resumed, bool stopRequested) {
    // An explicit stack instead of nested resumption: deep chains of child routines cannot
    // exhaust the native stack. The routine being resumed is r; the parents waiting for it
    // are on chain_ above where this call began (a routine may start others while it runs).
    // Most resumes end at a plain wait again and touch neither the stack nor the state.
    const size_t base = chain_.size();
    Resumable r{state, handle, ownerAlive};
    auto below = [&]() {
        if (chain_.size() == base) return false;
        r = chain_.back();
        chain_.pop_back();
        stateChecked = false;
        return true;
    };
    while (true) {
        auto& p = r.handle.promise();
        if (resumed) {
            resumed = false;
        } else {
            // stateChecked spares the read of the state when the caller has just looked. A dead
            // owner ends the routine here before any of its code runs again.
            if ((!stateChecked && r.state->done) || !*r.ownerAlive) {
                Stop(*r.state);
                if (below()) continue;
                break;
            }
            stateChecked = false;
            resuming_.push_back({r.state, false});
            r.handle.resume();
            // Read through back() and not a reference, since nested resumes may have moved the
            // vector; they have popped their own entries by now.
            stopRequested = resuming_.back().stopRequested;
            resuming_.pop_back();
        }
        if (p.error) [[unlikely]] {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in routine of ") + Describe(OwnerOf(*r.state)) + ": " + e.what());
            } catch (...) {
                Log::Error("exception in routine of " + Describe(OwnerOf(*r.state)));
            }
            p.error = nullptr;
            // Only the failing routine ends. A parent on chain_ goes on in this loop; another one
            // goes on when Ready next finds its child done.
            Stop(*r.state);
            if (below()) continue;
            break;
        }
        if (stopRequested || r.handle.done() || !*r.ownerAlive) {
            // Kept because below() overwrites r. The state outlives Stop, as routines_ holds it
            // until Compact.
            RoutineState* ended = r.state;
            Stop(*ended);
            if (below()) continue;
            // The parent goes on in the same frame as its child ends.
            auto parent = ended->parent.lock();
            // The parent may have been stopped while the child ran, or be running further up the
            // stack, where it must not be resumed a second time.
            if (parent && !parent->done && !IsResuming(parent.get())) {
                r = {parent.get(), parent->handle, parent->ownerAlive.get()};
                continue;
            }
            break;
        }
        if (p.pendingChild) {
            auto child = std::make_shared<RoutineState>();
            child->handle = p.pendingChild->Release();
            p.pendingChild.reset();
            // The child shares owner and life token with its parent, so destroying the owner ends
            // both.
            child->owner = r.state->owner;
            child->ownerAlive = r.state->ownerAlive;
            child->parent = r.state->weak_from_this();
            p.wait.child = child;
            if (*r.ownerAlive) r.state->owner->routines_.push_back(child);
            Schedule(child);
            // An empty child counts as finished at once, and the parent is resumed without losing
            // a frame.
            if (!child->handle) {
                child->done = true;
                ++doneRoutines_;
                routines_.back().handle = {};
                continue;
            }
            chain_.push_back(r);
            r = {child.get(), child->handle, child->ownerAlive.get()};
            continue;
        }
        if (p.wait.kind == WaitKind::Handle) {
            auto target = p.wait.child.lock();
            if (!target || target->done) continue;  // already over: go on at once
        }
        if (p.wait.kind == WaitKind::EndOfFrame && !r.state->queuedEndOfFrame) {
            // The flag prevents a second entry and also tells Compact to keep the state, since the
            // list holds a raw pointer to it.
            r.state->queuedEndOfFrame = true;
            endOfFrame_.push_back(r.state);
        }
        break;
    }
    chain_.resize(base);  // the parents left wait for the routine that now waits
}

bool Engine::Ready(const Resumable& r) {
    const Wait& w = r.handle.promise().wait;
    // A wait stored with frame 7 is not ready in frame 7, and can be from frame 8 on.
    if (clock_.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        // These are resumed by RunEndOfFrameRoutines instead.
        case WaitKind::EndOfFrame: return false;
        // The tolerance absorbs rounding in the summed time: ten steps of 0.1 add up to slightly
        // less than 1, yet satisfy a wait until 1.
        case WaitKind::Seconds: return clock_.time + 1e-9 >= w.until;
        case WaitKind::RealSeconds: return clock_.realtime + 1e-9 >= w.until;
        case WaitKind::Until:
        case WaitKind::While: {
            // The predicate may stop this routine or destroy its owner. It counts as part of
            // the routine's run, so its wait (the predicate itself) stays until it returns.
            bool value = false;
            resuming_.push_back({r.state, false});
            try {
                // A missing or throwing predicate leaves value false: Until then goes on waiting
                // and asks again next frame, while While is over.
                value = w.predicate && w.predicate();
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in routine condition of ") + Describe(OwnerOf(*r.state)) + ": " +
                           e.what());
            } catch (...) {
                Log::Error("exception in routine condition of " + Describe(OwnerOf(*r.state)));
            }
            const bool stopRequested = resuming_.back().stopRequested;
            resuming_.pop_back();
            if (stopRequested || !*r.ownerAlive) {
                Stop(*r.state);
                return false;
            }
            return w.kind == WaitKind::Until ? value : !value;
        }
        case WaitKind::Operation: return !w.operation || w.operation->IsDone();
        case WaitKind::Child:
        case WaitKind::Handle: {
            auto c = w.child.lock();
            // Catches what ResumeChain does not pass on to the waiting routine, such as a target
            // that was stopped from outside.
            return !c || c->done;
        }
    }
    return false;
}

void Engine::RunRoutines() {
    size_t count = routines_.size();  // routines started meanwhile already ran to their first wait
    for (size_t i = 0; i < count; ++i) {
        // Copies: resuming may start routines and so move the list.
        Routine::Handle handle = routines_[i].handle;
        if (!handle) continue;  // done
        RoutineState* state = routines_[i].state.get();
        const bool* ownerAlive = routines_[i].ownerAlive;
        const auto& p = handle.promise();
        // Already running further up the stack, as when a frame is stepped from inside a routine.
        if (!resuming_.empty() && IsResuming(state)) continue;
        if (!*ownerAlive) {
            Stop(*state);
            continue;
        }
        // The plain next-frame wait is tested in place to spare the call; the rest goes through
        // Ready, which may run game code.
        bool ready = p.wait.kind == WaitKind::NextFrame ? clock_.frameCount > p.wait.frame
                                                         : Ready({state, handle, ownerAlive});
        if (!ready) continue;
        // The common case here, without a call: resumed, it waits again on something plain.
        resuming_.push_back({state, false});
        handle.resume();
        const bool stopRequested = resuming_.back().stopRequested;
        resuming_.pop_back();
        // p can still be read after the resume because stopping a running routine is only noted.
        // Anything that needs more than waiting goes to ResumeChain, told by its flags not to
        // resume the routine again.
        if (!stopRequested && !p.error && !handle.done() && !p.pendingChild && *ownerAlive &&
            p.wait.kind != WaitKind::Handle && p.wait.kind != WaitKind::EndOfFrame)
            continue;
        ResumeChain(state, handle, ownerAlive, true, true, stopRequested);
    }
}

void Engine::RunEndOfFrameRoutines() {
    // Only the routines that wait for it, in the order they were started. Those that wait
    // again from here are queued for the next frame.
    std::swap(endOfFrame_, endOfFrameRun_);
    std::sort(endOfFrameRun_.begin(), endOfFrameRun_.end(),
              [](const RoutineState* a, const RoutineState* b) { return a->sequence < b->sequence; });
    // Flags are cleared for the whole list before any routine runs, so one that waits for the end
    // of a frame again is put in the fresh endOfFrame_.
    for (RoutineState* s : endOfFrameRun_) s->queuedEndOfFrame = false;
    for (RoutineState* s : endOfFrameRun_) {
        if (s->done || IsResuming(s)) continue;
        if (!*s->ownerAlive) {
            Stop(*s);
            continue;
        }
        const Wait& w = s->handle.promise().wait;
        // The routine may have been resumed since it was queued and now wait for something else;
        // this entry is then out of date.
        if (w.kind != WaitKind::EndOfFrame) continue;
        if (clock_.frameCount >= w.frame) {
            // Unlike Ready, equality is enough here, so a wait can end in the very frame it names.
            // An earlier frame puts the entry back for later.
            ResumeChain(s, s->handle, s->ownerAlive.get(), false);
        } else if (!s->queuedEndOfFrame) {
            s->queuedEndOfFrame = true;
            endOfFrame_.push_back(s);
        }
    }
    endOfFrameRun_.clear();
}

}  // namespace engine
