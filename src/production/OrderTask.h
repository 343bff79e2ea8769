#pragma once
// One slot position of the order board. It shows the order of one order slot of the map: the
// order's icon when it is ready (with a mark while the stock falls short), an alarm clock
// while the order still waits. A tap selects it at the board.
#include <functional>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class OrderTask : public engine::Component {
public:
    static constexpr char alarmSprite[] = "qw2_dd_icon_015_naozhong";

    std::string orderId;
    // The position's index among its siblings.
    int curIndex = 0;
    // The order slot number shown; -1 when none.
    int curSendId = -1;
    int carriageId = 0;
    bool isRefreshTime = false;
    double timeCount = 0;
    bool isEnoughMaterial = true;
    std::function<void(OrderTask&)> sendTaskOnClick;

    // Children by index: the not-met mark, the selection mark, the type icon.
    engine::Ref<engine::RectTransform> notMetRt, selectRt;
    engine::Ref<engine::Image> typeIco;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Takes what a record of the map says, and shows it as waiting or ready.
    void SetRecord(const std::string& order, int sendId, int carriage, double remaining);
    // Enters the waiting state (alarm clock); with no time left it leaves it instead.
    void SetRefreshTime(bool on, bool keepSelection = false);
    void SetSelected(bool selected);
    // The not-met mark shows while some required count is above the stock.
    void CheckMaterial();
    void ShowOrderIcon();
    // The slot's own time span in the countdown form; nothing sets it.
    std::string GetTimeText() const;
    bool HasOrder() const { return !orderId.empty() && curSendId >= 0; }

private:
    double timeSpan_ = 0;
    int listener_ = -1;
    engine::Tween bob_;
};
