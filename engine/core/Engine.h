#pragma once
// The running engine: one main thread, frame by frame. A frame runs the frame-start hooks
// (network polls, input), Start of new components, Update, routines, LateUpdate, the render
// hooks, the GUI pass, end-of-frame routines, the frame-end hooks, deferred destruction,
// a pending scene load and the preference flush.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class SceneObject;
class SceneManager;
class HttpClient;

struct EngineSettings {
    std::string applicationData;
    std::string streamingAssets;
    std::string persistentData;
    std::string temporaryCache;
    std::string systemLanguage = "English";
    // Preferences file; empty keeps the preferences in memory only.
    std::string preferencesFile;
    uint64_t randomSeed = 1;
    // Virtual wall clock start (ms since 1970, UTC); 0 reads the system clock.
    int64_t wallClockStartMillis = 1798761600000;  // 2027-01-01 00:00 UTC
};

// BeforeFrame hooks run first, before the frame takes in what arrived from outside (host
// callbacks, HTTP results) at FrameStart: a run that must wait for a peer waits there.
enum class FramePhase { BeforeFrame, FrameStart, Render, FrameEnd };

class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; nullptr when none runs.
    static Engine* Current();

    // Runs one frame with the given unscaled frame time in seconds.
    void Step(double dt);
    // Runs frames of dt until the seconds are reached or quit is requested; returns frames run.
    long RunFor(double seconds, double dt);
    // Runs one frame timed by the system's steady clock.
    void StepRealtime();

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit to every component and saves the preferences (once).
    void Quit();
    void SetPaused(bool paused);
    bool InFrame() const { return inFrame_; }

    SceneManager& Scenes() { return *scenes_; }
    // The engine's HTTP client, polled at the start of every frame; created on first use.
    HttpClient& Http();
    const EngineSettings& Settings() const { return settings_; }

    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Hosts routines of code that is no component (the component lives in the persistent scene).
    RoutineHandle StartRoutine(Routine routine);

    // Frame time state, read through Time.
    struct Clock {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        double time = 0, unscaledTime = 0, realtime = 0, levelLoadTime = 0;
        long frameCount = 0;
    };
    Clock& GetClock() { return clock_; }

    // Called by components and scene objects; not for game code.
    void Register(Component& c);
    void Unregister(Component& c);
    void Activate(Component& c);    // Awake/OnEnable as the object becomes active
    void Deactivate(Component& c);  // OnDisable and end of routines
    void QueueDestroy(SceneObject* obj, Component* c, double delay);
    void DestroyNow(SceneObject& obj);
    void DestroyComponentNow(Component& c);
    RoutineHandle StartRoutineOn(Component& owner, Routine routine);
    void NoteGuiUser() { guiUsers_ = true; }
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutinesOf(Component& c);
    // While held, Awake and OnEnable of new components wait until the last one ends, so that a
    // whole tree is built (fields set, references resolved) before any of it wakes.
    class DeferAwake {
    public:
        DeferAwake();
        ~DeferAwake();
        DeferAwake(const DeferAwake&) = delete;
        DeferAwake& operator=(const DeferAwake&) = delete;
    };
    // Runs fn and logs what it throws, naming the hook and object.
    static void Guard(const char* hook, const Component* c, const std::function<void()>& fn);

private:
    struct RoutineRunner;
    void RunHooks(FramePhase phase);
    template <class F>
    void ForEachLive(std::vector<Component*>& list, const char* hook, bool guiOnly, F call);
    void RunStarts();
    // What resuming a routine reads, copied out of its state so that the pass over all
    // routines touches only this list and the coroutine frames.
    struct Resumable {
        RoutineState* state;
        Routine::Handle handle;
        const bool* ownerAlive;
    };
    struct Scheduled {
        std::shared_ptr<RoutineState> state;
        Routine::Handle handle;  // empty once the routine is done
        const bool* ownerAlive;
    };
    void RunRoutines();
    void RunEndOfFrameRoutines();
    // Resumes a routine, then its children and parents as they start and end. The fields come
    // apart (not a Resumable by value) so that they go in registers. With resumed, the routine
    // was just resumed by the caller (stopRequested: it was stopped meanwhile) and the chain
    // goes on from what it yielded.
    void ResumeChain(RoutineState* state, Routine::Handle handle, const bool* ownerAlive, bool stateChecked,
                     bool resumed = false, bool stopRequested = false);
    bool Ready(const Resumable& r);
    void Stop(RoutineState& s);
    bool IsResuming(const RoutineState* s) const;
    void Schedule(const std::shared_ptr<RoutineState>& s);
    void RunDestroys();
    void Compact();

    EngineSettings settings_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<HttpClient> http_;
    Clock clock_;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    int deferAwake_ = 0;
    std::vector<Component*> deferred_;
    std::vector<Component*> components_;
    long holes_ = 0;
    // Components in creation order that may have late work (see Component::LateUpdate).
    std::vector<Component*> lateUpdates_;
    long lateHoles_ = 0;
    std::vector<Component*> startQueue_;
    // Every started routine in start order; a state stays here (and so at its address) until
    // the end of a frame after it is done, so the scheduler walks raw pointers within a frame.
    std::vector<Scheduled> routines_;
    long doneRoutines_ = 0;
    uint64_t nextRoutine_ = 1;
    std::vector<RoutineState*> endOfFrame_;     // waiting for the end of a frame
    std::vector<RoutineState*> endOfFrameRun_;  // the list being run
    std::vector<Resumable> chain_;              // parents waiting for the routine being resumed
    // Routines inside a resume (or asking their wait's predicate), innermost last: stopping
    // one of them is only noted, and done when it returns.
    struct Resuming {
        RoutineState* state;
        bool stopRequested;
    };
    std::vector<Resuming> resuming_;
    bool guiUsers_ = false;                     // some component opted in to OnGUI
    struct PendingDestroy {
        double due;
        std::shared_ptr<bool> alive;
        SceneObject* obj;
        Component* component;
    };
    std::vector<PendingDestroy> destroys_;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    Component* routineHost_ = nullptr;
    double lastRealtimeStep_ = -1;
};

}  // namespace engine
