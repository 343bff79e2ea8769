#pragma once
// Host of the waiting routines of plain classes (and of components that would rather not run
// them on their own object): TaskletManager::Instance().StartRoutine(...). The host belongs
// to the scene in which it was first needed, so its routines end with that scene.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class TaskletManager : public engine::Component {
public:
    // One wrapped routine that can be paused, resumed and stopped, and reports its end.
    class TaskState {
    public:
        // manual: true when Stop ended it, false when the routine ran to its end.
        using FinishedHandler = std::function<void(bool manual)>;

        explicit TaskState(engine::Routine routine) : tasklet(std::move(routine)) {}
        TaskState(const TaskState&) = delete;
        TaskState& operator=(const TaskState&) = delete;

        bool Running() const { return running; }
        bool Paused() const { return paused; }

        // The first step runs one frame after Start. A second Start is ignored.
        void Start();
        void Pause() { paused = true; }
        void Unpause() { paused = false; }
        // Takes effect the next time the wrapper resumes.
        void Stop() {
            stopped = true;
            running = false;
        }

        // Returns an id for RemoveFinished.
        int AddFinished(FinishedHandler handler);
        void RemoveFinished(int id);

    private:
        static engine::Routine CallWrapper(std::shared_ptr<TaskState> self, engine::Routine routine);

        engine::Routine tasklet;
        bool running = false;
        bool paused = false;
        bool stopped = false;
        bool started = false;
        std::weak_ptr<TaskState> self_;
        std::vector<std::pair<int, FinishedHandler>> finished_;
        int nextHandlerId_ = 1;

        friend class TaskletManager;
    };

    // The host of the current scene, made on demand as a scene object "TaskletManager".
    static TaskletManager& Instance();
    // A new, not yet started task for the routine; makes sure the host exists.
    static std::shared_ptr<TaskState> CreateTask(engine::Routine tasklet);

private:
    static inline engine::Ref<TaskletManager> _singleton;
};
