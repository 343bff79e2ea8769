// The main screen's side of the limited-time activity: the stage at the scene's start and
// once a second, the entrance's looks, icon, red point and close countdown, and the track of
// task points that fills with the activity income while the player is on the activity map.
#include <string>

#include "casino/ActivitySchedule.h"
#include "casino/UIOpenPoint.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/net/SocketManager.h"
#include "world/MapData.h"

namespace {

using Stage = ServiceUpManage::ActivityStage;

// The entrance takes part only from the second ordinary map on, with map 4 at 3 stars.
constexpr int kMinOrdinaryMaps = 2;
constexpr const char* kStarMap = "4";
constexpr int kMinStars = 3;

// Each task point adds this much to the track and to the entrance's tap area.
constexpr float kPointStep = 59;
// The track's width at a single point; each further point adds kPointStep, so the step is counted
// n - 1 times.
constexpr float kTrackBase = 137.5f;
constexpr float kTapBaseWidth = 127.32f;
constexpr float kTapHeight = 124;
// Tap width used when the track is not shown, that is outside the OPEN stage or without task rows.
constexpr float kTapClosedWidth = 126;

// An empty control is skipped, so callers can pass handles straight from the template without
// checking them.
void Show(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

// A null row and a missing column both give an empty string, so a failed lookup can be passed on
// without a check at the call.
std::string CellOf(const RowData* row, const char* column) {
    const std::string* cell = row ? row->GetValue(column) : nullptr;
    return cell ? *cell : std::string();
}

}  // namespace

// The view's own handle wins and the static instance is the fallback. Both can be empty, so
// callers test the result.
ServiceUpManage* UiMainInterface::Hud() const {
    if (ServiceUpManage* hud = serviceUpManage.Get()) return hud;
    return ServiceUpManage::instance.Get();
}

// Runs its body once: either the view's rows or the HUD's table being set ends it. When the HUD
// already holds a table, activityList stays unset, which is why callers put an empty row list in
// its place.
void UiMainInterface::BuildActivityTimeTable() {
    ServiceUpManage* hud = Hud();
    if (!hud || activityList || hud->activityTimeList) return;
    const TableData* table = Manager::ExcelDataHelper::Instance().GetTable("ActivityCasino");
    // A missing table is stored as an empty list, not left unset, so the lookup is not repeated on
    // later calls.
    activityList = table ? table->rowList : std::vector<RowData>{};
    hud->activityTimeList =
        ActivitySchedule::BuildTimeTable(*activityList, GlobalDataManater::Instance().GetCurrServerTime());
}

void UiMainInterface::InitActivityStage() {
    ServiceUpManage* hud = Hud();
    if (!hud) return;
    BuildActivityTimeTable();
    if (!hud->activityTimeList || hud->activityTimeList->empty()) {
        engine::Log::Error("Error! activityTimeStampList is null or zero");
        return;
    }
    auto& player = GlobalDataManater::Instance();
    // A named empty list lets the conditional below yield a reference; a temporary there would
    // make it copy all the rows.
    const std::vector<RowData> noRows;
    const auto decision = ActivitySchedule::InitialStage(*hud->activityTimeList, activityList ? *activityList : noRows,
                                                         player.GetCurrServerTime(), player.CurMapId());
    // No decision means no activity to show: the stage becomes Null and the entrance is off. With
    // an empty calendar the method has already returned, leaving both as they were.
    if (decision) {
        hud->EntranceShowStage = decision->stage;
        hud->curActivity = decision->curActivity;
        limitGambleSwitch = true;
    } else {
        hud->EntranceShowStage = Stage::Null;
        limitGambleSwitch = false;
    }
    engine::Log::Info(std::string("activity state:") + ActivitySchedule::StageName(hud->EntranceShowStage));
}

void UiMainInterface::IsShowActivityRedPoint() {
    ServiceUpManage* hud = Hud();
    if (!hud) return;
    const int joined = GlobalDataManater::Instance().ActivityId;
    // Shown until the player's ActivityId matches the current activity. With curActivity 3, an
    // ActivityId of 0 or 2 shows the point and 3 hides it.
    Show(activiteRedPoint.Get(), joined == 0 || joined != hud->curActivity);
}

// Called with frame time but works about once a second. The counter starts at 1, so the first call
// acts at once. A pass checks the entry condition, advances the stage, then applies the result to
// the controls, so the looks match the stage just set.
void UiMainInterface::IsShowActivityEntrance() {
    m_activeTimeCnt += engine::Time::DeltaTime();
    if (m_activeTimeCnt < 1) return;
    m_activeTimeCnt = 0;
    ServiceUpManage* hud = Hud();
    if (!hud) return;

    auto& player = GlobalDataManater::Instance();
    const auto starMap = player.GetMapData(kStarMap);
    // Checked again on each pass, and failing it only turns the entrance off; the stage is kept.
    // Two maps with map 4 at 3 stars pass, while the same maps at 2 stars do not.
    if (player.CurMapNum() >= kMinOrdinaryMaps && starMap && starMap->StarNum >= kMinStars) {
        BuildActivityTimeTable();
        if (!hud->activityTimeList || hud->activityTimeList->empty()) {
            // The calendar never changes within the scene: said once, not every second.
            if (!noCalendarLogged_) engine::Log::Error("Error! activityTimeStampList is null or zero");
            noCalendarLogged_ = true;
            return;
        }
        const std::vector<RowData> noRows;
        const auto decision =
            ActivitySchedule::Advance(hud->EntranceShowStage, *hud->activityTimeList,
                                      activityList ? *activityList : noRows, player.GetCurrServerTime(), player.CurMapId());
        // An empty decision keeps the stage, the switch and the activity, so the log line and the
        // return message come only with a decision.
        if (decision) {
            hud->EntranceShowStage = decision->stage;
            limitGambleSwitch = decision->entranceOn;
            if (decision->entranceOn) hud->curActivity = decision->curActivity;
            engine::Log::Info(std::string("activity state:") + ActivitySchedule::StageName(decision->stage));
            // The activity has closed: back to the map the player came from, wherever they are.
            if (decision->returnToPrevMap && !player.PrevMapId.empty()) {
                if (SocketManager* socket = SocketManager::instance.Get())
                    socket->SendMsg({"702d", player.PrevMapId});
                else
                    engine::Log::Warning("UiMainInterface: no connection to send \"702d\" back to map " + player.PrevMapId);
            }
        }
    } else {
        limitGambleSwitch = false;
    }

    // The -1 set here is what RefreshLimitActivityEntrance and RefreshCountDown test before doing
    // anything, so switching the entrance off also stops them.
    if (!limitGambleSwitch) {
        hud->curActivity = -1;
        if (engine::Text* t = notOpenCountdownTxt.Get()) t->text.clear();
    }
    const Stage stage = hud->EntranceShowStage;
    // The four looks exclude each other because each is tied to one stage; in the Null stage all
    // four are hidden.
    Show(limitGambleYuRe.Get(), stage == Stage::YURE);
    Show(limitGambleOpen.Get(), stage == Stage::OPEN);
    Show(limitGambleNoScene.Get(), stage == Stage::NOSCENE);
    Show(limitGambleShow.Get(), stage == Stage::RANK);
    Show(limitGamble.Get(), limitGambleSwitch);
}

void UiMainInterface::RefreshLimitActivityEntrance() {
    ServiceUpManage* hud = Hud();
    if (!hud || hud->curActivity == -1) return;
    RefreshTaskProcess();
    RefreshActivityIcon();
}

void UiMainInterface::RefreshActivityIcon() {
    ServiceUpManage* hud = Hud();
    engine::Image* icon = gambleIconImg.Get();
    if (!hud || !icon) return;
    const char* name = nullptr;
    switch (hud->EntranceShowStage) {
        case Stage::YURE:
        case Stage::NOSCENE: name = "main_icon_02_huodongchangjing"; break;
        case Stage::OPEN: name = "icon_ty_sjjm_xhqb"; break;
        case Stage::RANK: name = "main_icon_01_paihangbang"; break;
        // Leaves before the lookup, since there is no sprite name for this stage; the icon keeps
        // its last picture.
        case Stage::Null: return;
    }
    std::optional<engine::Sprite> sprite;
    if (hud->CurSpAtlas) sprite = hud->CurSpAtlas->GetSprite(name);
    // The second atlas is tried only when the first is absent or lacks the name. If neither has
    // it, the current icon stays.
    if (!sprite && hud->activityAtlas) sprite = hud->activityAtlas->GetSprite(name);
    if (sprite) icon->sprite = std::move(sprite);
}

// The rows and points are prepared on the first call in the OPEN stage, then the points are
// refreshed on each call in it. The income text is written in the other stages too.
void UiMainInterface::RefreshTaskProcess() {
    ServiceUpManage* hud = Hud();
    if (!hud) return;
    if (hud->EntranceShowStage == Stage::OPEN) {
        if (!taskExcelList) {
            auto& tables = Manager::ExcelDataHelper::Instance();
            // The ids form a chain: the activity's "open_scene" selects the scene row, whose
            // "act_proc" is the "group" of the task rows. -1 marks an id not yet looked up.
            if (curActivitySceneID == -1)
                curActivitySceneID =
                    ExtensionString::ToInt(CellOf(ActivitySchedule::ActivityRow(hud->curActivity), "open_scene"));
            if (curActivityTaskID == -1)
                curActivityTaskID = ExtensionString::ToInt(
                    tables.GetValue("ActivityCasinoScene", std::to_string(curActivitySceneID), "act_proc"));
            // Set before any row is added, so a group without rows also counts as loaded and is
            // not read again.
            taskExcelList.emplace();
            for (const RowData* row : tables.GetRowList("ActivityCasinoTask", std::vector<std::string>{
                                                                                   "group", std::to_string(curActivityTaskID)}))
                taskExcelList->push_back(*row);
        }
        if (openPointList.empty()) InitOpenPointList();
        RefreshPointListState();
    }
    const int64_t income = GlobalDataManater::Instance().ActivityTotalIncome;
    if (engine::Text* t = nextProcessTxt.Get())
        t->text = income == 0 ? "0" : NumberFormat::Custom(static_cast<double>(income), "0,0.##");
}

void UiMainInterface::InitOpenPointList() {
    // Made once per view: a template that cannot be made is reported once, not every frame.
    if (openPointsMade_) return;
    // Set before the work, so an attempt that makes no points still counts. RefreshTaskProcess
    // fills taskExcelList before calling, because one point is requested per row.
    openPointsMade_ = true;
    ServiceUpManage* hud = Hud();
    if (!hud || !taskExcelList) return;
    for (size_t i = 0; i < taskExcelList->size(); ++i)
        if (UIOpenPoint* point = hud->CreateOpenPoint(openProcessContent.Get())) openPointList.emplace_back(point);
}

void UiMainInterface::RefreshPointListState() {
    if (openPointList.empty()) {
        // Every frame would repeat it: once per view.
        if (!noPointsLogged_) engine::Log::Error("Error! openPointList is null");
        noPointsLogged_ = true;
        return;
    }
    const std::vector<RowData> noRows;
    const std::vector<RowData>& rows = taskExcelList ? *taskExcelList : noRows;
    const int n = static_cast<int>(openPointList.size());
    // Reads a threshold by zero-based row index; an index past the last row gives 0.
    auto progress = [&](int i) {
        return i < static_cast<int>(rows.size()) ? ExtensionString::ToInt(CellOf(&rows[static_cast<size_t>(i)], "progress"))
                                                 : 0;
    };
    // Points are numbered from 1, rows from 0. Each point gets its own threshold and the next one,
    // with 0 after the last. Rows of 100, 300 and 600 give (1, 100, 300, 3), (2, 300, 600, 3) and
    // (3, 600, 0, 3).
    for (int i = 1; i <= n; ++i) {
        UIOpenPoint* point = openPointList[static_cast<size_t>(i) - 1].Get();
        // A destroyed point is passed over but keeps its place, so the others keep their numbers
        // and thresholds.
        if (!point) continue;
        point->RefreshProcessStage(i, progress(i - 1), i < n ? progress(i) : 0, n);
    }
}

// Needs the task rows, so it has an effect only after RefreshTaskProcess has loaded them;
// otherwise the size is left alone. Four rows give a width of 59 * 3 + 137.5 = 314.5.
void UiMainInterface::SetProcessBgSize() {
    ServiceUpManage* hud = Hud();
    const int n = taskExcelList ? static_cast<int>(taskExcelList->size()) : 0;
    if (!hud || hud->EntranceShowStage != Stage::OPEN || n <= 0) return;
    if (engine::Image* bg = openProcessBgImg.Get())
        if (auto* rect = bg->GetComponent<engine::RectTransform>())
            rect->SetSizeWithCurrentAnchors(0, kPointStep * static_cast<float>(n - 1) + kTrackBase);
}

void UiMainInterface::SetIsClickBtnSize() {
    engine::Button* button = limitActiveIsClickBtn.Get();
    if (button) limitActiveIsClickBtnSize = button->GetComponent<engine::RectTransform>();
    engine::RectTransform* rect = limitActiveIsClickBtnSize.Get();
    if (!rect) return;
    ServiceUpManage* hud = Hud();
    const int n = taskExcelList ? static_cast<int>(taskExcelList->size()) : 0;
    const bool track = hud && hud->EntranceShowStage == Stage::OPEN && n > 0;
    // Unlike the track's background, the tap area is also set back when there is no track. Four
    // rows give 59 * 3 + 127.32 = 304.32; any other stage gives 126. Axis 0 is the width and axis
    // 1 the height.
    rect->SetSizeWithCurrentAnchors(0, track ? kPointStep * static_cast<float>(n - 1) + kTapBaseWidth : kTapClosedWidth);
    rect->SetSizeWithCurrentAnchors(1, kTapHeight);
}

void UiMainInterface::RefreshCountDown() {
    ServiceUpManage* hud = Hud();
    if (!hud || hud->curActivity == -1) return;
    // Time is counted only while an activity is current. The counter starts at 1, so the first
    // such call fills the text without a second's wait.
    activityTimeCnt += engine::Time::DeltaTime();
    if (activityTimeCnt < 1) return;
    if (const auto span = ActivitySchedule::TimeLeft(*hud, ActivitySchedule::Close)) {
        countdownDay = span->days;
        countdownHour = span->hours;
        CountDownMinute = span->minutes;
        if (engine::Text* t = activityEndTime.Get()) t->text = ActivitySchedule::EndTimeText(*span);
    }
    // Reset even when no time left was returned, so the next try also waits a second; the text and
    // the three figures then keep their last values.
    activityTimeCnt = 0;
}
