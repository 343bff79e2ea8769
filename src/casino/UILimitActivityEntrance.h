#pragma once
// The entrance page of the limited-time activity, opened from the main screen's entrance
// during the warm-up and while the activity is open on another map: the introduction, the
// countdown to the opening or the close, one cell per kind of reward the task track pays with
// the kind's total, and the go button that takes the player to the activity map.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class GlobalDataManater;
class ServiceUpManage;

class UILimitActivityEntrance : public engine::Component {
public:
    // One kind of reward: the first task row paying it, and the kind's total.
    struct AwardEntry {
        RowData row;
        int total = 0;
    };

    // ---- Set in the template ----
    engine::Ref<engine::Button> closeBtn, goToActivitySceneBtn;  // the go button is named "GotoActivitySceneBtn"
    engine::Ref<engine::Image> goBtnImg;
    engine::Ref<engine::Text> countdownStart, countdownOver, activityIntroduce;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::ScrollRect> awardScrollRect;

    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;

    // ---- State ----
    engine::Ref<ServiceUpManage> serviceUpManage;
    GlobalDataManater* globalDataManater = nullptr;
    // The countdown labels' template texts: formats of days {0}, hours {1} and minutes {2}.
    std::string countdownStartStr, countdownOverStr;
    Manager::ExcelDataHelper* excelDataHelper = nullptr;
    int curActivitySceneID = -1, curActivityTaskID = -1;
    std::vector<RowData> taskExcelList;
    std::vector<AwardEntry> awardList;
    std::vector<engine::Ref<engine::SceneObject>> taskAwardObjList;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitLabel();
    // The current activity's task rows and their rewards, one entry per kind.
    void InitAwardList();
    void GetExcelTaskList();
    void IntegrationTaskAwardList();
    // One award cell per entry, once.
    void InitTaskAwardList();
    // "zuan", "box", "general", "card", or empty for a row that pays nothing.
    static std::string JudgeAwardType(const RowData& row);
    // What a row pays of its kind: the cell's number, or a card cell's count.
    static int AwardAmount(const RowData& row, const std::string& kind);
    void InitActivityIntroduce();
    void RefreshActivityCountDown();
    void RefreshGoBtnImg();
    void GoBtnClick();
    void CloseView();

private:
    ServiceUpManage* Hud() const;
    Manager::ExcelDataHelper& Tables();
    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
};
