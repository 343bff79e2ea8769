#pragma once
// One task point on the activity page's track: its target income, its reward icon, the bar
// towards the next point and the claimed marker. A tap claims the reward ("706e"), a long press
// shows what it pays. Taps and presses come through UILongPressEvent, which calls the two
// virtual operations, so that the point can be stood in for.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class RowData;
namespace engine {
class Animator;
}

class UILimitGambleTaskGrid : public engine::Component {
public:
    engine::Ref<engine::Image> awardBgImg, awardImg;
    engine::Ref<engine::Image> pointBgImg, pointImg;
    engine::Ref<engine::Image> rightBgImg, rightImg;
    engine::Ref<engine::Text> targetTxt;
    // The tap area; its object is named "TaskGridIsClickBtn", the name the router knows.
    engine::Ref<engine::Button> isClickBtn;
    engine::Ref<engine::RectTransform> isGet;
    // On the reward icon's object; its state "IconShake" shakes the icon.
    engine::Ref<engine::Animator> shakeAnim;
    // The button router, set when the point starts.
    std::function<void(const std::string&)> createAction;

    // 1-based position on the track and the point's id towards the server; point 1 takes no
    // tap or long press.
    int gridID = 0;
    // The point's "ActivityCasinoTask" row (rows stay valid across a table reload).
    const RowData* itemData = nullptr;
    int targetNum = 0;
    // The next point's target; 0 for the last point.
    int nextNum = 0;
    int MAXGRIDNUM = 0;
    // Claimed, with its final look: its sprites are no longer touched.
    bool isOpen = false;
    float finalProcessValue = 0;

    void Start() override;

    void GetMaxGridNum(int maxnum) { MAXGRIDNUM = maxnum; }
    void InitGridData(int gridid, const RowData* rowdata, int nexttargetnum);
    void RefreshGridData();
    virtual void GetAwardBtnClick();
    virtual void ShowAwardInfo();
    void OpenInfoView(const std::string& btnname);
    // The icon of what the row pays, by the first reward it has; empty when it pays nothing.
    std::string GetCurTaskAwardSpriteName(const RowData* row) const;
    void SetAwardImg(const std::string& spriteName);
    // "zuan", "box", "general", "card" or empty, by the same order.
    std::string GetCurAwardType() const;
    // Queues the reward for the award popup that opens on the server's answer.
    void AddAwardToAwardList();

private:
    void StopShake();
    std::string Cell(const char* column) const;
};
