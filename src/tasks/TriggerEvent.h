#pragma once
// One bubble of the event stack: its kind's figure and sound, a tap that opens the kind's
// offer dialog, and the slide out when a cleaning or night bubble leaves by itself.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class EventManager;

class TriggerEvent : public engine::Component {
public:
    engine::Ref<engine::Image> ico;
    engine::Ref<engine::Image> roleIco;
    // Shown on cleaning bubbles only.
    engine::Ref<engine::SceneObject> arrowsIcoTf;
    engine::Ref<engine::Button> triggerButton;
    // Where the offer dialog goes.
    engine::Ref<engine::SceneObject> parentTf;
    std::function<void(int)> destroyEvent;
    bool isFingersOpen = false;
    bool isEnterEnd = false;
    int curIndex = 0;
    int type = 0;
    std::string typeName;
    engine::Ref<EventManager> eventManager;

    void Update() override;
    void OnDestroy() override;

    engine::RectTransform* CurRectTf() const;
    void SetDataInit(int iType, engine::Transform* childParent, int index, EventManager& manager);
    void TriggerOnClick();
    // Leaves by itself.
    void MoonComeUp();
    void MoveToDel();
    void SetIcoSprite(const std::string& sName);

private:
    // Slides along local x.
    void SlideX(float to, std::function<void()> done);

    int clickListener_ = -1;
    bool leaving_ = false;
};
