/*
 * Checks that TaskletManager runs a routine frame by frame as a task that can be started, paused
 * and stopped, and that reports its end once. The test routines write the number of the frame they
 * run in to a shared list, from which timing and order are read back. The lists, flags and results
 * are held by shared pointers, since the routines and handlers use them across frames. A task does
 * nothing until Start, and the flag given to its handlers tells a Stop from a natural end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/TaskletManager.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/core/CoreWorld.h"

using engine::Routine;

namespace {

// Records the frame of every step it takes.
Routine Steps(std::shared_ptr<std::vector<long>> frames, int count) {
    // Records once per round and once more after the last wait, so a count of 2 leaves 3 entries
    // and a count of 0 leaves 1.
    for (int i = 0; i < count; ++i) {
        frames->push_back(engine::Time::FrameCount());
        co_yield engine::NextFrame{};
    }
    frames->push_back(engine::Time::FrameCount());
}

// Writes its frame as a negative number, which sets its entry apart from those of the parent in
// the same list.
Routine Child(std::shared_ptr<std::vector<long>> frames) {
    co_yield engine::NextFrame{};
    frames->push_back(-engine::Time::FrameCount());
}

// Goes through four kinds of wait in turn: seconds, a condition, an operation and a child routine.
// Each entry marks the end of one wait, so the length of the list tells how far the routine has
// come.
Routine Waits(std::shared_ptr<std::vector<long>> frames, std::shared_ptr<bool> flag,
              engine::AsyncOperationPtr op) {
    co_yield engine::WaitSeconds{0.25};
    frames->push_back(engine::Time::FrameCount());
    engine::WaitUntil untilFlag{[flag] { return *flag; }};  // named: see TaskletManager.cpp
    co_yield std::move(untilFlag);
    frames->push_back(engine::Time::FrameCount());
    co_yield op;
    frames->push_back(engine::Time::FrameCount());
    co_yield Child(frames);
    frames->push_back(engine::Time::FrameCount());
}

// Yields first, so the exception comes out of a later resume and not out of the first step.
Routine Throws() {
    co_yield engine::NextFrame{};
    throw std::runtime_error("step failed");
}

// Counting the calls, not just noting one, reveals an end that is reported twice.
struct Finish {
    int calls = 0;
    bool manual = false;
};

// Adds the handler before the task is started, so even a routine that ends in its first step is
// seen. The handler shares ownership of the result and can safely run late.
std::shared_ptr<TaskletManager::TaskState> Track(std::shared_ptr<TaskletManager::TaskState> task,
                                                 std::shared_ptr<Finish> f) {
    task->AddFinished([f](bool manual) {
        ++f->calls;
        f->manual = manual;
    });
    return task;
}

}  // namespace

TEST(TaskletManager, FirstStepOneFrameAfterStartThenOneStepPerFrameAndANaturalEnd) {
    coretest::CoreWorld w;
    auto frames = std::make_shared<std::vector<long>>();
    auto f = std::make_shared<Finish>();
    auto task = Track(TaskletManager::CreateTask(Steps(frames, 2)), f);
    w.Step(3);
    EXPECT_TRUE(frames->empty()) << "not started yet";
    EXPECT_FALSE(task->Running());

    long startFrame = engine::Time::FrameCount();
    task->Start();
    // Running is true from Start on, although the routine takes its first step only in the next
    // frame.
    EXPECT_TRUE(task->Running());
    EXPECT_TRUE(frames->empty());
    w.Step(5);
    EXPECT_EQ(*frames, (std::vector<long>{startFrame + 1, startFrame + 2, startFrame + 3}));
    EXPECT_FALSE(task->Running());
    EXPECT_EQ(f->calls, 1);
    EXPECT_FALSE(f->manual);

    task->Start();  // a second start neither steps the ended routine nor reports again
    w.Step(3);
    EXPECT_EQ(f->calls, 1);
}

TEST(TaskletManager, PausedRoutineDoesNotAdvanceAndStopWhilePausedReportsManual) {
    coretest::CoreWorld w;
    auto frames = std::make_shared<std::vector<long>>();
    auto f = std::make_shared<Finish>();
    auto task = Track(TaskletManager::CreateTask(Steps(frames, 100)), f);
    task->Start();
    w.Step(1);
    ASSERT_EQ(frames->size(), 1u);
    task->Pause();
    EXPECT_TRUE(task->Paused());
    w.Step(10);
    EXPECT_EQ(frames->size(), 1u);
    task->Unpause();
    w.Step(1);
    EXPECT_EQ(frames->size(), 2u);
    task->Pause();
    // Stop clears Running at once, but the handler waits for the next frame. The pause does not
    // hold that report back, and the routine takes no further step.
    task->Stop();
    EXPECT_FALSE(task->Running());
    EXPECT_EQ(f->calls, 0) << "takes effect at the next resume";
    w.Step(1);
    EXPECT_EQ(frames->size(), 2u);
    EXPECT_EQ(f->calls, 1);
    EXPECT_TRUE(f->manual);
}

TEST(TaskletManager, StepsWaitAsTheRoutineWouldByItself) {
    coretest::CoreWorld w;  // 1/32 s frames
    auto frames = std::make_shared<std::vector<long>>();
    auto flag = std::make_shared<bool>(false);
    auto op = std::make_shared<engine::AsyncOperation>();
    auto f = std::make_shared<Finish>();
    auto task = Track(TaskletManager::CreateTask(Waits(frames, flag, op)), f);
    task->Start();  // frame 0; first step in frame 1 starts the 0.25 s wait at t = 1/32
    // 0.25 s are 8 frames of 1/32 s. Counted from the first step in frame 1, the wait ends in
    // frame 9, so 8 steps are still one short.
    w.Step(8);
    EXPECT_TRUE(frames->empty());
    w.Step(1);
    ASSERT_EQ(frames->size(), 1u);
    EXPECT_EQ((*frames)[0], 9);
    // These frames pass with the flag still false, so the condition is what holds the routine, not
    // a fixed delay.
    w.Step(3);
    EXPECT_EQ(frames->size(), 1u);
    *flag = true;
    w.Step(1);
    ASSERT_EQ(frames->size(), 2u);
    w.Step(3);
    EXPECT_EQ(frames->size(), 2u);
    op->Finish();
    w.Step(1);
    ASSERT_EQ(frames->size(), 3u);
    // Three frames suffice for the child's wait and the parent's rest, which add the fourth and
    // fifth entries.
    w.Step(3);
    ASSERT_EQ(frames->size(), 5u);
    EXPECT_LT((*frames)[3], 0) << "the child routine ran before the rest";
    EXPECT_EQ(f->calls, 1);
    EXPECT_FALSE(f->manual);
}

TEST(TaskletManager, ThrowingRoutineIsLoggedAndReportedAsEnded) {
    coretest::CoreWorld w;
    auto f = std::make_shared<Finish>();
    auto task = Track(TaskletManager::CreateTask(Throws()), f);
    task->Start();
    w.Step(4);
    EXPECT_TRUE(w.Log().Contains("step failed"));
    EXPECT_EQ(f->calls, 1);
    EXPECT_FALSE(task->Running());
}

TEST(TaskletManager, RemovedHandlerIsNotCalled) {
    coretest::CoreWorld w;
    auto frames = std::make_shared<std::vector<long>>();
    int calls = 0;
    // With a count of 0 the routine ends in its very first step, which must report an end as well.
    auto task = TaskletManager::CreateTask(Steps(frames, 0));
    int id = task->AddFinished([&calls](bool) { ++calls; });
    // Adds 10 where the removed handler adds 1, so the total tells which ran: 10 is this one
    // alone, 11 would be both.
    task->AddFinished([&calls](bool) { calls += 10; });
    task->RemoveFinished(id);
    task->Start();
    w.Step(3);
    EXPECT_EQ(calls, 10);
}

TEST(TaskletManager, HostBelongsToItsSceneAndANewOneIsMadeAfterASceneChange) {
    coretest::CoreWorld w;
    auto& scenes = w.Engine().Scenes();
    scenes.Register("A", [](engine::Scene&) {});
    scenes.Register("B", [](engine::Scene&) {});
    scenes.LoadScene("A");
    TaskletManager& first = TaskletManager::Instance();
    EXPECT_EQ(first.gameObject().Name(), "TaskletManager");
    EXPECT_EQ(&TaskletManager::Instance(), &first);
    EXPECT_EQ(first.gameObject().GetScene()->Name(), "A");
    engine::Ref<TaskletManager> firstRef(first);

    auto frames = std::make_shared<std::vector<long>>();
    // Started on the host itself, not as a task, so its life hangs on the host component and ends
    // with it.
    first.StartRoutine(Steps(frames, 1000));
    w.Step(2);
    size_t before = frames->size();

    scenes.LoadScene("B");
    w.Step(3);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(frames->size(), before) << "routines end with the host's scene";
    TaskletManager& second = TaskletManager::Instance();
    EXPECT_EQ(second.gameObject().GetScene()->Name(), "B");
    // The address of the new host could equal the old one, so the comparison goes through Refs.
    EXPECT_NE(engine::Ref<TaskletManager>(second), firstRef);
}
