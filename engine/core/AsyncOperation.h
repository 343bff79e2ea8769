#pragma once
// An operation that finishes over several frames (a scene or bundle load, an HTTP request).
// It lives on the main thread: whoever drives it sets progress and done there, and routines
// can wait on it.
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }

    // Called once when the operation finishes; at once if it already has.
    void OnCompleted(std::function<void()> callback) {
        if (done_) {
            callback();
            return;
        }
        completed_.push_back(std::move(callback));
    }

    void SetProgress(float p) { progress_ = p < 0 ? 0 : (p > 1 ? 1 : p); }
    // Every callback runs even when one throws; the first exception is rethrown afterwards.
    void Finish() {
        if (done_) return;
        done_ = true;
        progress_ = 1.0f;
        auto callbacks = std::move(completed_);
        completed_.clear();
        std::exception_ptr failed;
        for (auto& c : callbacks) {
            try {
                c();
            } catch (...) {
                if (!failed) failed = std::current_exception();
            }
        }
        if (failed) std::rethrow_exception(failed);
    }

private:
    bool done_ = false;
    float progress_ = 0;
    std::vector<std::function<void()>> completed_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
