/*
 * Runs the activity page in two phases. The opener first calls the table steps in order: the Get
 * steps turn the HUD's curActivity into a scene id and then into task and gift rows, the Num steps
 * take the counts, and the list steps create one cell per row under the two contents. Start then
 * saves the template texts as patterns, draws the figures and subscribes to the income message,
 * which from then on redraws the income and the task points. Ids found once stay cached in the
 * page, and OnDestroy undoes what Start hooked up.
 */
#include "casino/UILimitGamble.h"

#include <optional>

#include "casino/ActivitySchedule.h"
#include "casino/ActivitySprites.h"
#include "casino/UILimitGambleShopGrid.h"
#include "casino/UILimitGambleTaskGrid.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UILimitGamble, FIELD(closeBtn), FIELD(ReturnNormalSceneBtn), FIELD(overtimeTxt), FIELD(earningTxt),
                 FIELD(rankTxt), FIELD(topContent), FIELD(bottomContent), FIELD(scroll), FIELD(arrowImg));

namespace {

// The arrow moves this many units to the left and back, each way taking kArrowSeconds.
constexpr float kArrowSwing = 6;
constexpr float kArrowSeconds = 0.3f;

// -1 stands for no activity, and a missing HUD gives the same value, so callers have a single case
// to test.
int CurActivity() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->curActivity : -1;
}

// The pattern with {0} and {1} replaced.
std::string FormatTwo(std::string pattern, const std::string& a, const std::string& b) {
    for (const auto& [place, arg] : {std::pair<std::string, const std::string*>{"{0}", &a}, {"{1}", &b}}) {
        // The search resumes behind the inserted text, so an argument that itself contains the
        // place mark can't loop forever. With "{0}d {1}h", 2 and 5, the two passes give "2d {1}h"
        // and then "2d 5h".
        for (size_t at = pattern.find(place); at != std::string::npos; at = pattern.find(place, at + arg->size()))
            pattern.replace(at, place.size(), *arg);
    }
    return pattern;
}

// The fields must not be empty, since the warning names the message by its first one. Just one
// branch runs, so front() never reads the moved-from vector.
void Send(std::vector<std::string> fields) {
    if (SocketManager* socket = SocketManager::instance.Get()) {
        socket->SendMsg(std::move(fields));
    } else {
        engine::Log::Warning("UILimitGamble: no server connection for \"" + fields.front() + "\"");
    }
}

}  // namespace

// Walks the decimal digits from the left and puts a comma wherever the number of digits still to
// come is a multiple of three: 1234567 becomes "1,234,567" and -1200 becomes "-1,200".
std::string UILimitGamble::EarningText(int64_t income) {
    if (income == 0) return "0";
    const bool negative = income < 0;
    // Negating in unsigned arithmetic also covers the smallest int64_t, whose positive value
    // doesn't fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(income) : static_cast<uint64_t>(income);
    std::string digits = std::to_string(magnitude);
    // The sign stays out of the digits until the return, so -5 is padded to "-05" and the minus
    // doesn't count towards the grouping.
    if (digits.size() < 2) digits.insert(0, "0");
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Runs on each enabling, so the rank request is repeated when the page is switched on again,
// whereas Start draws whatever rank record is already stored.
void UILimitGamble::OnEnable() { SendGetRankDataMessage(); }

void UILimitGamble::Start() {
    // The listeners hold a Ref and look it up on each click, so a click that arrives after the
    // page is gone finds null and does nothing.
    engine::Ref<UILimitGamble> self(this);
    if (engine::Button* b = closeBtn.Get())
        closeListener_ = b->onClick.AddListener([self] {
            if (UILimitGamble* p = self.Get()) p->CloseView();
        });
    if (engine::Button* b = ReturnNormalSceneBtn.Get())
        returnListener_ = b->onClick.AddListener([self] {
            if (UILimitGamble* p = self.Get()) p->ReturnNormalScene();
        });
    // Both patterns must be saved before the Refresh calls below, which overwrite the same text
    // objects; read later, the place marks would be gone.
    if (engine::Text* t = overtimeTxt.Get()) countdownStr = t->text;
    if (engine::Text* t = rankTxt.Get()) rankStr = t->text;
    RefreshCountDown();
    RefreshMyRank();
    RefreshEarningStr();
    RefreshTaskList();
    if (engine::RectTransform* arrow = arrowImg.Get()) {
        // The end point is relative to the template position, so the arrow swings between x and x
        // - 6. The endless Yoyo loops run until OnDestroy kills the tween.
        engine::Vector3 to = arrow->transform().LocalPosition();
        to.x -= kArrowSwing;
        arrowTween_ = engine::Tweens::LocalMove(arrow->transform(), to, kArrowSeconds);
        arrowTween_.SetLoops(-1, engine::LoopType::Yoyo);
        arrowTween_.SetTarget(engine::Ref<engine::Object>(&arrow->gameObject()));
    }
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_updateMapValue, this);
}

void UILimitGamble::Update() { SetArrowImg(); }

void UILimitGamble::OnDestroy() {
    // The dispatcher was given a plain this, so the entry has to go before the page does.
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_updateMapValue, this);
    arrowTween_.Kill();
    // An id of -1 means Start found no button to listen to, so there is nothing to remove.
    if (engine::Button* b = closeBtn.Get(); b && closeListener_ >= 0) b->onClick.RemoveListener(closeListener_);
    if (engine::Button* b = ReturnNormalSceneBtn.Get(); b && returnListener_ >= 0) b->onClick.RemoveListener(returnListener_);
    closeListener_ = returnListener_ = -1;
}

bool UILimitGamble::OnMsgHandler(const std::string& msgName, const std::vector<std::any>&) {
    // Redraws the income and the points that depend on it; rank, countdown and gift cells stay as
    // they are.
    if (msgName == GameEvents::Msg_updateMapValue) {
        RefreshEarningStr();
        RefreshTaskList();
    }
    return false;
}

// First link of the id chain: activity row, open_scene, then act_proc or act_shop of that scene's
// row. The activity is checked on each call, but the scene id is looked up just once, so the page
// keeps its first scene even if curActivity changes.
bool UILimitGamble::LookUpScene() {
    const int activity = CurActivity();
    if (activity == -1) {
        engine::Log::Error("Error! curActivity is null");
        return false;
    }
    if (curActivitySceneID == -1)
        curActivitySceneID = ExtensionString::ToInt(
            Manager::ExcelDataHelper::Instance().GetValue(ActivitySchedule::ActivityRow(activity), "open_scene"));
    return true;
}

// When LookUpScene fails the list stays as it was, and InitTaskPointNum then reports it if it is
// empty.
void UILimitGamble::GetExcelTaskList() {
    if (!LookUpScene()) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (curActivityTaskID == -1)
        curActivityTaskID =
            ExtensionString::ToInt(tables.GetValue("ActivityCasinoScene", std::to_string(curActivitySceneID), "act_proc"));
    taskExcelList = tables.GetRowList("ActivityCasinoTask", "group", std::to_string(curActivityTaskID));
}

void UILimitGamble::InitTaskPointNum() {
    taskPointNum = static_cast<int>(taskExcelList.size());
    if (taskExcelList.empty()) engine::Log::Error("Error! taskExcelList is null");
}

void UILimitGamble::InitTaskList() {
    // A filled list means the points exist already, so a repeated call adds no second set.
    if (!taskObjList.empty()) return;
    engine::RectTransform* parent = topContent.Get();
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (int k = 1; k <= taskPointNum && static_cast<size_t>(k) <= taskExcelList.size(); ++k) {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UILimitGambleTaskGrid"));
        UILimitGambleTaskGrid* point = made ? made->GetComponent<UILimitGambleTaskGrid>() : nullptr;
        if (!point || !parent) {
            // An object without the expected component, or without a parent to go under, would be
            // left stray, so it is destroyed before giving up. Points made earlier stay in
            // taskObjList.
            if (made) engine::SceneObject::Destroy(made);
            engine::Log::Error("Error! TaskItem Instantiate Is Wrong");
            return;
        }
        made->transform().SetParent(&parent->transform(), false);
        made->SetName("task" + std::to_string(k));
        // The point count goes in before InitGridData, which compares the position with MAXGRIDNUM
        // while drawing.
        point->GetMaxGridNum(taskPointNum);
        // k counts from 1, so taskExcelList[k] is the row after this point's own, and its progress
        // is where this point's bar ends. With targets 100, 300 and 800, point 1 gets 300, point 2
        // gets 800 and the last point gets 0.
        const int next = static_cast<size_t>(k) < taskExcelList.size()
                             ? ExtensionString::ToInt(tables.GetValue(taskExcelList[static_cast<size_t>(k)], "progress"))
                             : 0;
        point->InitGridData(k, taskExcelList[static_cast<size_t>(k - 1)], next);
        taskObjList.emplace_back(point);
    }
}

// Joins two tables: a shop row only names its pack by buy_id, and the cells work with the pack's
// own row. A gift without a pack is reported and skipped, so shopExcelList can be shorter than the
// group.
void UILimitGamble::GetExcelShopList() {
    if (!LookUpScene()) return;
    auto& tables = Manager::ExcelDataHelper::Instance();
    if (curActivityShopID == -1)
        curActivityShopID =
            ExtensionString::ToInt(tables.GetValue("ActivityCasinoScene", std::to_string(curActivitySceneID), "act_shop"));
    for (const RowData* gift : tables.GetRowList("ActivityCasinoShop", "group", std::to_string(curActivityShopID))) {
        const RowData* pack = tables.GetRow("RechargeGoogle", tables.GetValue(gift, "buy_id"));
        if (!pack) {
            engine::Log::Error("UILimitGamble: the gift " + gift->id + " names no pack \"" + tables.GetValue(gift, "buy_id") +
                               "\"");
            continue;
        }
        shopExcelList.push_back(pack);
    }
}

// Counted from the packs found, not from the shop rows, so skipped gifts leave no gap in the cell
// numbers.
void UILimitGamble::InitShopItemNum() { shopItemNum = static_cast<int>(shopExcelList.size()); }

void UILimitGamble::InitShopList() {
    if (!shopObjList.empty()) return;
    engine::RectTransform* parent = bottomContent.Get();
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (int k = 1; k <= shopItemNum && static_cast<size_t>(k) <= shopExcelList.size(); ++k) {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UILimitGambleShopGrid"));
        UILimitGambleShopGrid* cell = made ? made->GetComponent<UILimitGambleShopGrid>() : nullptr;
        if (!cell || !parent) {
            if (made) engine::SceneObject::Destroy(made);
            engine::Log::Error("Error! ItemGrid Is Null");
            return;
        }
        made->transform().SetParent(&parent->transform(), false);
        made->SetActive(true);
        made->SetName("item" + std::to_string(k));
        const RowData* gift = shopExcelList[static_cast<size_t>(k - 1)];
        // The cell keeps this row pointer for later use, so the table rows must outlive the cells.
        cell->InitGridData(k, gift, "", tables.GetValue(gift, "picture"));
        shopObjList.emplace_back(cell);
    }
}

void UILimitGamble::RefreshView() {
    RefreshTaskList();
    RefreshShopList();
}

// Start and the income message both call this, so the opener's Init steps must have run first;
// otherwise it logs the error and draws nothing.
void UILimitGamble::RefreshTaskList() {
    if (taskObjList.empty()) {
        engine::Log::Error("Error! taskObjList is null");
        return;
    }
    for (int k = 0; k < taskPointNum && static_cast<size_t>(k) < taskObjList.size(); ++k)
        if (UILimitGambleTaskGrid* point = taskObjList[static_cast<size_t>(k)].Get()) point->RefreshGridData();
}

void UILimitGamble::RefreshShopList() {
    for (int k = 0; k < shopItemNum && static_cast<size_t>(k) < shopObjList.size(); ++k)
        if (UILimitGambleShopGrid* cell = shopObjList[static_cast<size_t>(k)].Get()) cell->RefreshGridData();
}

void UILimitGamble::SendGetRankDataMessage() {
    const int activity = CurActivity();
    if (activity == -1) {
        engine::Log::Error("Error! SendGetRankDataMessage isWrong because curActivity is null");
        return;
    }
    Send({"706f", std::to_string(activity)});
}

void UILimitGamble::RefreshCountDown() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const std::optional<ActivitySchedule::Span> left =
        hud ? ActivitySchedule::TimeLeft(*hud, ActivitySchedule::Close) : std::nullopt;
    // Without a HUD or a close time the text and both countdown fields keep their previous values.
    if (!left) {
        engine::Log::Error("UILimitGamble: no close time for activity " + std::to_string(CurActivity()));
        return;
    }
    countdownDay = left->days;
    countdownHour = left->hours;
    // The shown hour doesn't drop below 1: with 2 days and 0 hours left the text gets 2 and 1,
    // while countdownHour keeps the 0.
    const int shownHour = countdownHour < 1 ? 1 : countdownHour;
    if (engine::Text* t = overtimeTxt.Get())
        t->text = FormatTwo(countdownStr, std::to_string(countdownDay), std::to_string(shownHour));
}

void UILimitGamble::RefreshEarningStr() {
    if (engine::Text* t = earningTxt.Get()) t->text = EarningText(GlobalDataManater::Instance().ActivityTotalIncome);
}

// A record without "r" counts as unranked. A rank is formatted twice, first into the RankLabel
// text and then, as a whole, into rankStr, so Start must have saved that pattern before this runs.
void UILimitGamble::RefreshMyRank() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    engine::Text* t = rankTxt.Get();
    if (!hud || !t) return;
    const std::string rank = ActivitySprites::Member(GlobalDataManater::Instance().ActivityMyRankData, "r");
    t->text = rank.empty() ? ExtensionString::FormatOne(rankStr, hud->GetLanguageContent("NoRankLabel"))
                           : ExtensionString::FormatOne(rankStr,
                                                        ExtensionString::FormatOne(hud->GetLanguageContent("RankLabel"), rank));
}

// Polled on each Update, but the object is switched only when the state changes. showArrowImg
// starts false, so the first call with the track short of its end turns the arrow on; a position
// of 1 or more is the end.
void UILimitGamble::SetArrowImg() {
    engine::RectTransform* arrow = arrowImg.Get();
    engine::ScrollRect* track = scroll.Get();
    if (!arrow || !track) return;
    const bool atEnd = track->HorizontalNormalizedPosition() >= 1;
    if (showArrowImg && atEnd) {
        showArrowImg = false;
        arrow->gameObject().SetActive(false);
    } else if (!showArrowImg && !atEnd) {
        showArrowImg = true;
        arrow->gameObject().SetActive(true);
    }
}

// The page is destroyed even without a HUD; the sounds and the reset of serviceType need one.
// OnDestroy then does the unhooking.
void UILimitGamble::CloseView() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
        hud->serviceType = ServiceType::nullPage;
    }
    engine::SceneObject::Destroy(&gameObject());
}

// With no previous map there is nowhere to go back to, so nothing is sent. The page doesn't close
// itself here.
void UILimitGamble::ReturnNormalScene() {
    const std::string& prev = GlobalDataManater::Instance().PrevMapId;
    if (prev.empty()) {
        engine::Log::Error("Error! GlobalDataManater.Instance.PrevMapId is null");
        return;
    }
    Send({"702d", prev});
}
