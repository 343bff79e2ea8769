#pragma once
// The limited-time activity's main page on the activity map while the activity is open: the
// time left, the player's activity income and rank, the task track whose points pay rewards as
// the income reaches their targets, and the activity's gift cells. The opener fills it at once
// (the Get/Init steps in order); it draws the countdown and the own rank on its first frame
// and follows the income ("Msg_updateMapValue") afterwards.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class RowData;
class UILimitGambleShopGrid;
class UILimitGambleTaskGrid;

class UILimitGamble : public engine::Component, public IMsgReceiver {
public:
    engine::Ref<engine::Button> closeBtn, ReturnNormalSceneBtn;
    // Their template texts are the formats countdownStr ({0} days, {1} hours) and rankStr ({0}).
    engine::Ref<engine::Text> overtimeTxt, earningTxt, rankTxt;
    engine::Ref<engine::RectTransform> topContent, bottomContent;
    engine::Ref<engine::ScrollRect> scroll;
    // The hint that the track goes on to the right.
    engine::Ref<engine::RectTransform> arrowImg;
    bool showArrowImg = false;
    std::string countdownStr, rankStr;
    int countdownDay = 0, countdownHour = 0;
    // Looked up once: -1 until then.
    int curActivitySceneID = -1, curActivityTaskID = -1, curActivityShopID = -1;
    // The activity's "ActivityCasinoTask" rows, and the "RechargeGoogle" rows of its gifts.
    std::vector<const RowData*> taskExcelList, shopExcelList;
    int taskPointNum = 0, shopItemNum = 0;
    std::vector<engine::Ref<UILimitGambleTaskGrid>> taskObjList;
    std::vector<engine::Ref<UILimitGambleShopGrid>> shopObjList;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // The filling steps the opener runs in order.
    void GetExcelTaskList();
    void InitTaskPointNum();
    void InitTaskList();
    void GetExcelShopList();
    void InitShopItemNum();
    void InitShopList();
    void RefreshView();
    void RefreshTaskList();
    void RefreshShopList();

    // Asks the server for the activity's rank data ("706f").
    void SendGetRankDataMessage();
    void RefreshCountDown();
    void RefreshEarningStr();
    void RefreshMyRank();
    void SetArrowImg();
    void CloseView();
    // Back to the map the player came from ("702d").
    void ReturnNormalScene();

    // The income as the page writes it: "0", else grouped by thousands with at least two digits.
    static std::string EarningText(int64_t income);

private:
    // curActivitySceneID from the current activity's row; false without one.
    bool LookUpScene();
    engine::Tween arrowTween_;
    int closeListener_ = -1, returnListener_ = -1;
};
