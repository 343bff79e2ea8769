#pragma once
// Drives every running tween once per frame, from a frame-start hook of the engine: tweens
// advance before Start and Update of components, so Update sees this frame's values, and a
// tween created during frame N (or between frames N and N+1) first advances in frame N+1.
// The runner lives on a hidden object kept across scene loads and ends with the engine.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class TweenState;

class TweenRunner : public Component {
public:
    // The runner of the current engine, created on first use; nullptr (and a log line) when no
    // engine runs.
    static TweenRunner* Get();
    // The runner if one exists.
    static TweenRunner* Existing();

    void Add(std::shared_ptr<TweenState> tween);
    // Root tweens tied to the target; nested ones stop with their sequence.
    std::vector<std::shared_ptr<TweenState>> TweensOf(const void* targetKey) const;
    // Root tweens with that id.
    std::vector<std::shared_ptr<TweenState>> TweensWithId(const std::string& id) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Advance();

    std::vector<std::shared_ptr<TweenState>> tweens_;
    int hook_ = 0;
};

}  // namespace engine
