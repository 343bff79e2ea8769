#pragma once
// The banner that slides in when a main task is reached: the task's description and rewards,
// two seconds on screen, then out again. Its end lets the task model raise the next toast.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tasks/TTask.h"

class TaskFinishHint : public engine::Component {
public:
    // Set on the template.
    engine::Ref<engine::Text> presentationText;
    // Slot 0 cash, 1 diamonds, 2 material; child 1 of each holds the amount.
    std::vector<engine::Ref<engine::RectTransform>> rewardTypeRt;
    engine::Ref<engine::RectTransform> rectTf;
    engine::Ref<engine::RectTransform> dataRt;
    engine::Ref<engine::Button> getButton;

    float stopTime = 2;
    float countTime = 0;
    bool isLeave = false;
    // The slide-in has ended: the banner is settled.
    bool isOnClick = false;
    TTask curTask;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void NumberOfRreward();
    void SuccessfulReturn();
    void IsLeave();
    void MoveEnd();
    void GetOnClick();
    // Slides out after a refused claim.
    void ErrorMoveDes();

private:
    void SlideOut();

    int getListener_ = -1;
};
