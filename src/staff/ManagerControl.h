#pragma once
// Keeps a manager figure on the recruiting page alive: it stands, now and then greets or walks
// to its two way points and home, and shows surprise when its manager becomes the player's.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine
class NewNPCBase;

class ManagerControl : public engine::Component {
public:
    static constexpr float WaitTime = 2.0f;
    static constexpr float SurpriseHold = 0.3f;  // after the surprise has played through
    static constexpr float ArriveDistance = 0.1f;
    static constexpr const char* Stand = "zhanli";
    static constexpr const char* Greet = "dazhaohu";
    static constexpr const char* Walk = "xingzou";
    static constexpr const char* Surprise = "huanghu";

    // Way points 0 and 1 (walk targets) and 2 (home); set by the page.
    std::array<engine::Ref<engine::SceneObject>, 3> endTf;
    engine::Ref<NewNPCBase> newNpcBase;
    engine::Ref<engine::Animator> curAnimator;
    int curState = 0;  // 0 standing, 1 greeting, 2 walking, 3 surprised
    int targetId = 0;
    float stateWaitTime = 0;
    float moveSpeed = 0.3f;
    std::string sName;
    engine::Vector3 startPos{};
    engine::Vector3 moveDir{-1, 0, 0};
    engine::Vector3 startAngle{};
    int moveCount = 0;
    int oldState = 0;

    // Starts the surprise.
    void SetCurAnimatorPlay();

    void Start() override;
    void Update() override;

private:
    void Play(const std::string& animation);
    bool PlayedThrough(const std::string& animation) const;
    void SetDirection(engine::Vector3 from, int point);
    engine::Vector3 PointPosition(int point) const;

    float surpriseWait_ = 0;
};
