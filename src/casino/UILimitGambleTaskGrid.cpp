/*
 * Draws one point of the task track and sends the claim for its reward. InitGridData stores the
 * position, row and targets, picks the icon and ends in RefreshGridData, which the page calls
 * again as the income changes. That method derives the point image, bar, shaking and claimed mark
 * from ActivityTotalIncome and ActivityFinishedChests in GlobalDataManater. The reward kind comes
 * from the columns zuan, box, general and card, tested in that order, and the first with a
 * positive value decides.
 */
#include "casino/UILimitGambleTaskGrid.h"

#include <algorithm>
#include <any>
#include <vector>

#include "casino/ActivitySprites.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UILimitGambleTaskGrid, FIELD(awardBgImg), FIELD(awardImg), FIELD(pointBgImg), FIELD(pointImg),
                 FIELD(rightBgImg), FIELD(rightImg), FIELD(targetTxt), FIELD(isClickBtn), FIELD(isGet),
                 FIELD(shakeAnim));

namespace {

constexpr char kShakeState[] = "IconShake";
constexpr char kPointReached[] = "main_icon_02_jianglidachengxingxing01";
constexpr char kPointNotReached[] = "main_icon_02_jianglidachengxingxing02";
constexpr char kBarReached[] = "main_progress_01_huodongjianglijindutiao02";
constexpr char kBarNotReached[] = "main_progress_01_huodongjianglijindutiao01";

std::string RowCell(const RowData* row, const char* column) {
    return row ? Manager::ExcelDataHelper::Instance().GetValue(row, column) : std::string();
}

// The card cell "id#count": the count after the first '#', or none without a '#'.
bool CardCount(const std::string& card, std::string& id, std::string& count) {
    // "12#3" splits into id "12" and count "3". In "12#3#7" everything from the second '#' is cut
    // off, so the count is still "3". On false, id and count keep their old values.
    const size_t hash = card.find('#');
    if (hash == std::string::npos) return false;
    id = card.substr(0, hash);
    count = card.substr(hash + 1);
    const size_t next = count.find('#');
    if (next != std::string::npos) count.resize(next);
    return true;
}

// Points are told apart by their position in the track, the same number that the claim message
// carries, not by the row's id.
bool Claimed(int gridID) {
    const auto& chests = GlobalDataManater::Instance().ActivityFinishedChests;
    return std::find(chests.begin(), chests.end(), gridID) != chests.end();
}

template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (T* p = c.Get()) p->gameObject().SetActive(on);
}

}  // namespace

std::string UILimitGambleTaskGrid::Cell(const char* column) const { return RowCell(itemData, column); }

void UILimitGambleTaskGrid::Start() {
    // The closure holds the HUD as a Ref, so a call made after the HUD is gone does nothing.
    engine::Ref<ServiceUpManage> hud = ServiceUpManage::instance;
    createAction = [hud](const std::string& name) {
        if (ServiceUpManage* h = hud.Get()) h->LimitGambleAction(name);
    };
}

void UILimitGambleTaskGrid::InitGridData(int gridid, const RowData* rowdata, int nexttargetnum) {
    // An animator set beforehand is kept; otherwise the one on the icon's object is used. With
    // neither, the point is drawn without shaking.
    if (!shakeAnim)
        if (engine::Image* icon = awardImg.Get()) shakeAnim = icon->gameObject().GetComponent<engine::Animator>();
    gridID = gridid;
    itemData = rowdata;
    const int progress = ExtensionString::ToInt(Cell("progress"));
    targetNum = progress;
    nextNum = nexttargetnum;
    if (engine::Text* t = targetTxt.Get()) t->text = std::to_string(targetNum);

    const std::string spriteName = GetCurTaskAwardSpriteName(itemData);
    if (!spriteName.empty()) SetAwardImg(spriteName);
    Show(awardImg, !spriteName.empty());
    Show(awardBgImg, !spriteName.empty());
    Show(pointBgImg, progress != 0);
    // A point with target 0 shows no point image. For the others the bar leads on to the next
    // point, so the last one, where gridID equals MAXGRIDNUM, hides it.
    if (progress != 0) {
        Show(rightBgImg, gridID < MAXGRIDNUM);
        Show(rightImg, gridID < MAXGRIDNUM);
    } else {
        Show(pointImg, false);
    }
    // Has to come last, since it works from the gridID, targetNum and nextNum set above.
    RefreshGridData();
}

void UILimitGambleTaskGrid::StopShake() {
    engine::Animator* anim = shakeAnim.Get();
    if (!anim || !anim->IsActiveAndEnabled()) return;
    anim->SetEnabled(false);
    // Disabling the animator leaves the icon at whatever angle the shake had reached, so it is
    // turned upright again.
    if (engine::Image* icon = awardImg.Get()) icon->transform().SetLocalRotation(engine::Quaternion::Identity());
}

void UILimitGambleTaskGrid::RefreshGridData() {
    const int64_t income = GlobalDataManater::Instance().ActivityTotalIncome;
    // isOpen is a latch: once the point is seen both reached and claimed, its images and shaking
    // are settled and later calls skip this block. The bar length and the claimed mark are still
    // updated below.
    if (!isOpen) {
        if (income < targetNum) {
            ActivitySprites::Set(pointImg.Get(), kPointNotReached);
            ActivitySprites::Set(rightImg.Get(), kBarNotReached);
            StopShake();
        } else {
            ActivitySprites::Set(pointImg.Get(), kPointReached);
            ActivitySprites::Set(rightImg.Get(), kBarReached);
            if (Claimed(gridID)) {
                StopShake();
                isOpen = true;
            } else if (gridID != 1) {
                // Reached but unclaimed, so the icon shakes to invite a tap; the first point is
                // left out. An animator that is already running isn't touched, so repeated
                // refreshes don't restart the shake.
                engine::Animator* anim = shakeAnim.Get();
                if (anim && !anim->IsActiveAndEnabled()) {
                    anim->SetEnabled(true);
                    if (!anim->GetCurrentAnimatorStateInfo(0).IsName(kShakeState)) anim->Play(kShakeState);
                }
            }
        }
    }
    // The fill is the share of the way from this target to the next. With targets 100 and 300, an
    // income of 150 gives 50 / 200 = 0.25, 100 gives 0 and 301 gives 1. The last point is left
    // out, as the page passes it a next target of 0.
    if (gridID != MAXGRIDNUM) {
        float fill = 0;
        if (income <= targetNum) {
            fill = 0;
        } else if (income > nextNum) {
            fill = 1;
        } else {
            // Here targetNum < income <= nextNum, so the divisor is at least 1.
            fill = static_cast<float>(static_cast<double>(income - targetNum) / static_cast<double>(nextNum - targetNum));
            if (fill > 1) fill = 1;
        }
        finalProcessValue = fill;
        if (engine::Image* bar = rightImg.Get()) bar->transform().SetLocalScale({fill, 1, 1});
    }
    Show(isGet, Claimed(gridID));
}

// The kinds are tried in the same order as in GetCurAwardType; change one without the other and
// the icon may no longer match the effect played on claiming. A box names its picture in its own
// row and a general takes the icon from GeneralManager, while diamonds and cards each use one
// shared icon.
std::string UILimitGambleTaskGrid::GetCurTaskAwardSpriteName(const RowData* row) const {
    if (!row) {
        engine::Log::Error("Error! itemData is null");
        return "";
    }
    if (ExtensionString::ToInt(RowCell(row, "zuan")) > 0) return "hddc_icon_02_zuanshi";
    if (ExtensionString::ToInt(RowCell(row, "box")) > 0) return RowCell(row, "box_picture");
    if (const std::string general = RowCell(row, "general"); ExtensionString::ToInt(general) > 0)
        return Manager::ExcelDataHelper::Instance().GetValue("GeneralManager", general, "manager_icon");
    std::string id, count;
    if (CardCount(RowCell(row, "card"), id, count) && ExtensionString::ToInt(count) > 0) return "hddc_icon_02_kapai";
    return "";
}

void UILimitGambleTaskGrid::SetAwardImg(const std::string& spriteName) {
    if (spriteName.empty()) {
        engine::Log::Error("Error! spriteName is null");
        return;
    }
    if (!ActivitySprites::Set(awardImg.Get(), spriteName))
        engine::Log::Error("Error! current Sprite Not Exist in Atlas: " + spriteName);
}

std::string UILimitGambleTaskGrid::GetCurAwardType() const {
    if (ExtensionString::ToInt(Cell("zuan")) > 0) return "zuan";
    if (ExtensionString::ToInt(Cell("box")) > 0) return "box";
    if (ExtensionString::ToInt(Cell("general")) > 0) return "general";
    std::string id, count;
    if (CardCount(Cell("card"), id, count) && ExtensionString::ToInt(count) > 0) return "card";
    return "";
}

// Entries hold id, kind and count. Diamonds have no id and use -1, a general counts as 1, and a
// card passes both values on as text. A box adds no entry.
void UILimitGambleTaskGrid::AddAwardToAwardList() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    const std::string kind = GetCurAwardType();
    if (kind == "zuan") {
        hud->showAwardList.push_back({-1, std::string("zuan"), ExtensionString::ToInt(Cell("zuan"))});
    } else if (kind == "general") {
        hud->showAwardList.push_back({ExtensionString::ToInt(Cell("general")), std::string("general"), 1});
    } else if (kind == "card") {
        std::string id, count;
        // The result needs no check, because the kind is "card" only if this same cell has already
        // been split.
        CardCount(Cell("card"), id, count);
        hud->showAwardList.push_back({id, std::string("card"), count});
    }
}

// A claim needs a reached and unclaimed point. Nothing here adds the point to
// ActivityFinishedChests, so the claimed mark appears once that list holds the position and
// RefreshGridData runs.
void UILimitGambleTaskGrid::GetAwardBtnClick() {
    engine::Log::Info("点击了第" + std::to_string(gridID) + "个任务点");
    auto& player = GlobalDataManater::Instance();
    if (player.ActivityTotalIncome < targetNum) {
        engine::Log::Info("当前任务进度未达到，无法领取");
        return;
    }
    if (Claimed(gridID)) {
        engine::Log::Info("当前任务奖励已领取，无法重复领取");
        return;
    }
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    const std::string kind = GetCurAwardType();
    if (kind == "zuan" || kind == "card" || kind == "general") {
        AddAwardToAwardList();
        if (hud && kind == "zuan") hud->DiamondOrGreenBackEffectInit(1);
        if (hud && kind == "card") hud->PlayGetCardParticle();
    }
    // Tested on the column itself, not on kind: a row with both zuan and box above 0 has the kind
    // "zuan", yet boxid is still set.
    if (ExtensionString::ToInt(Cell("box")) > 0) player.boxid = Cell("box");
    const int curActivity = hud ? hud->curActivity : -1;
    if (SocketManager* socket = SocketManager::instance.Get()) {
        socket->SendMsg({"706e", std::to_string(curActivity), std::to_string(gridID)});
    } else {
        engine::Log::Warning("UILimitGambleTaskGrid: no server connection to claim task point " + std::to_string(gridID));
    }
}

void UILimitGambleTaskGrid::ShowAwardInfo() {
    engine::Button* button = isClickBtn.Get();
    if (!button) {
        engine::Log::Error("UILimitGambleTaskGrid: point " + std::to_string(gridID) + " has no tap area");
        return;
    }
    OpenInfoView(button->gameObject().Name());
}

void UILimitGambleTaskGrid::OpenInfoView(const std::string& btnname) {
    // The row is stored in the HUD before the router is called, so that whatever opens can already
    // read it there. createAction is empty until Start has run, hence the test below.
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->ShowItemInfo = itemData;
    if (createAction) createAction(btnname);
}
