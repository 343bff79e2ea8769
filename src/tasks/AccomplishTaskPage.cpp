/*
 * Builds the page's rows, reward slots and progress from the current map's achievement group, and
 * replaces them when the group changes. Start prepares the effect, fills the page through ItemInit
 * and finds the enclosing window. A group change goes through GroupTaskRefresh to ItemRefresh,
 * which records where the old rows stand, sends them out and hands those positions to ItemInit so
 * the new rows can slide into the same places. Both paths share rows_ and achieveGroupData, and
 * EffectEnter reads the latter, so it has to run before ItemInit moves on to another group. Update
 * only polls for the red dot.
 */
#include "tasks/AccomplishTaskPage.h"

#include <algorithm>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/AchieveGroupData.h"
#include "tasks/TaskManagement.h"
#include "tasks/TaskMessageItem.h"
#include "world/MapData.h"

ENGINE_COMPONENT(AccomplishTaskPage, FIELD(getButton), FIELD(groupProgress), FIELD(awardRt), FIELD(dataRt),
                 FIELD(rewardItemsTf), FIELD(contentTf), FIELD(bgRt), FIELD(curScrollRect), FIELD(progressBarState),
                 FIELD(offVal));

namespace {

using Tables = Manager::ExcelDataHelper;

// The slide must stay shorter than the change: old rows are destroyed and the layout is switched
// back on after 0.35 s, when the 0.3 s tweens have ended.
constexpr float kSlideSeconds = 0.3f;
constexpr float kChangeSeconds = 0.35f;
constexpr const char* kMask = "_Mask";

ServiceUpManage* Hud() { return ServiceUpManage::instance.Get(); }

void Show(engine::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}
// Works on the component's whole scene object, not on the component's own enabled state; an empty
// reference is skipped.
template <class T>
void Show(const engine::Ref<T>& r, bool active) {
    if (T* c = r.Get()) Show(&c->gameObject(), active);
}
void Show(const engine::Ref<engine::SceneObject>& r, bool active) { Show(r.Get(), active); }

void Rebuild(const engine::Ref<engine::RectTransform>& rt) {
    if (engine::RectTransform* r = rt.Get()) engine::Layout::RebuildNow(*r);
}

// Gives null for a missing slot, too few children or a child without a text, so callers need just
// one check. Index 1 needs at least two children.
engine::Text* ChildText(engine::RectTransform* slot, int index) {
    engine::Transform* child = slot && slot->transform().ChildCount() > index ? slot->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

engine::Image* ChildImage(engine::RectTransform* slot, int index) {
    engine::Transform* child = slot && slot->transform().ChildCount() > index ? slot->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<engine::Image>() : nullptr;
}

// Anchors a row at its parent's centre where it stands now, so that it can slide on its own
// while the list's layout is off.
void AnchorAtCentre(engine::RectTransform& rt) {
    engine::Transform* parent = rt.transform().Parent();
    if (!parent) return;
    // Both rectangles have to be read before the anchors change, because changing the anchors
    // moves and resizes the row.
    const engine::Rect own = rt.CanvasRect();
    const engine::Rect outer = engine::RectTransform::CanvasRectOf(parent->gameObject());
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {own.width, own.height};
    // The distance from the parent's centre to the row's pivot point. A row at x 100, 200 wide
    // with pivot 0.5, has its pivot at 200; in a parent from 0 to 600 the centre is 300, so the
    // result is -100.
    rt.anchoredPosition = {own.x + rt.pivot.x * own.width - (outer.x + outer.width / 2),
                           own.y + rt.pivot.y * own.height - (outer.y + outer.height / 2)};
}

// Where a new row of that index starts its slide: the old row's place, and for rows the old
// group did not have, the old list's spacing continued downwards.
engine::Vector2 SlotOf(const std::vector<engine::Vector2>& vec, size_t index, float rowHeight) {
    if (vec.empty()) return {0, -rowHeight * static_cast<float>(index)};
    if (index < vec.size()) return vec[index];
    // The spacing comes from the last two old rows, or from the row height if there was just one.
    // With old rows at y -50 and -150 the step is 100, so index 2 lands at -250 and index 3 at
    // -350.
    const float step = vec.size() >= 2 ? vec[vec.size() - 2].y - vec.back().y : rowHeight;
    return {vec.back().x, vec.back().y - step * static_cast<float>(index - vec.size() + 1)};
}

}  // namespace

// ---- Life cycle ----

void AccomplishTaskPage::Start() {
    // The listener holds a reference instead of the bare pointer, so a click arriving after the
    // page is gone finds nothing and does nothing.
    engine::Ref<AccomplishTaskPage> self(this);
    if (engine::Button* b = getButton.Get())
        getListener_ = b->onClick.AddListener([self] {
            if (AccomplishTaskPage* p = self.Get()) p->GroupOnClick();
        });
    if (engine::RectTransform* content = contentTf.Get())
        verticalGroup = content->gameObject().GetComponent<engine::VerticalLayoutGroup>();
    // Has to precede ItemInit: the effect resets the mask to 0.5, and ItemInit then sets it to the
    // real progress. In the reverse order the reset would wipe that out.
    EffectInit();
    ItemInit({}, false);
    // The window holds the page in its third pane.
    engine::Transform* up = transform().Parent();
    taskManagement = up ? up->gameObject().GetComponentInParent<TaskManagement>() : nullptr;
    if (!taskManagement) engine::Log::Warning("AccomplishTaskPage: not inside a task window; the tab's red dot stays off");
}

// Runs each frame, but costs one flag test once the dot has been raised.
void AccomplishTaskPage::Update() { IsStarRedIcoActive(); }

void AccomplishTaskPage::OnDestroy() {
    if (engine::Button* b = getButton.Get(); b && getListener_ >= 0) b->onClick.RemoveListener(getListener_);
    getListener_ = -1;
}

// Creates the effect under the background and keeps its material for SetMaskOffset. If the
// template or the material is missing, curMaterial stays empty and later mask changes do nothing,
// while the text and the bar still work.
void AccomplishTaskPage::EffectInit() {
    engine::RectTransform* bg = bgRt.Get();
    engine::SceneObject* eff = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("EFF_xuyuanchi"));
    if (!eff) {
        engine::Log::Warning("AccomplishTaskPage: no effect \"EFF_xuyuanchi\"; the page shows its progress without it");
        return;
    }
    if (bg) eff->transform().SetParent(&bg->transform(), false);
    eff->transform().SetLocalPosition({16, -258, -600});
    noFinishEff = eff;
    engine::Transform* glass = eff->transform().Find("shuijing/shiuijingdi");
    engine::ParticleSystemRenderer* renderer = glass ? glass->gameObject().GetComponent<engine::ParticleSystemRenderer>() : nullptr;
    curMaterial = renderer ? renderer->material() : nullptr;
    if (!curMaterial) engine::Log::Warning("AccomplishTaskPage: the effect has no material at \"shuijing/shiuijingdi\"");
    // 0.5 is the offset OverallProgressUpdate computes for a ratio of 0, so the effect starts at
    // no progress. It stays hidden until SetEffectState(true).
    SetMaskOffset(0.5f);
    eff->SetActive(false);
}

void AccomplishTaskPage::SetMaskOffset(float y) {
    if (curMaterial) curMaterial->SetTextureOffset(kMask, {0, y});
}

void AccomplishTaskPage::SetEffectState(bool isActive) { Show(noFinishEff, isActive); }

// ---- Filling ----

void AccomplishTaskPage::ItemInit(const std::vector<engine::Vector2>& vec, bool refresh) {
    // Loads the group afresh from the model and rebuilds everything shown for it. vec matters only
    // with refresh set; otherwise the rows stay where the list's layout puts them. Without a
    // current group it returns before touching the existing rows.
    auto map = GlobalDataManater::Instance().GetCurMapData();
    achieveGroupData = map ? map->CurAchieveGroup() : nullptr;
    if (!achieveGroupData) {
        engine::Log::Error("AccomplishTaskPage: no current map; the page stays empty");
        return;
    }
    groupContentId = std::to_string(achieveGroupData->GroupId);
    OverallProgressUpdate();
    ShowGroupRewards();

    auto& tables = Tables::Instance();
    const RowData* row = tables.GetRow("AchievementGroup", "group_id", groupContentId);
    if (!row) engine::Log::Warning("AccomplishTaskPage: no \"AchievementGroup\" row with group_id " + groupContentId);
    const std::string taskList = row ? tables.GetValue(row, "task_list") : std::string();
    // The row count is the smaller of the table's list and the model's records, since the loop
    // below indexes AchieveDatas. A task_list of three entries with two records gives two rows; a
    // missing table row gives none.
    curSubitemSum = taskList.empty() ? 0 : static_cast<int>(ExtensionString::ToStrArray2(taskList, '#').size());
    const int records = static_cast<int>(achieveGroupData->AchieveDatas.size());
    if (curSubitemSum > records) {
        engine::Log::Warning("AccomplishTaskPage: group " + groupContentId + " lists " + std::to_string(curSubitemSum) +
                             " sub-achievements and holds " + std::to_string(records));
        curSubitemSum = records;
    }
    // Drops the references only. On a group change the old row objects are still sliding out, and
    // ItemRefresh has already scheduled their destruction.
    rows_.clear();
    engine::RectTransform* content = contentTf.Get();
    for (int index = 0; index < curSubitemSum; ++index) {
        engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("taskMessageItem"));
        TaskMessageItem* item = made ? made->GetComponent<TaskMessageItem>() : nullptr;
        if (!item) {
            // An object without the row component is of no use and would be left in the scene, so
            // it goes before the loop stops. Rows made so far are kept.
            if (made) engine::SceneObject::Destroy(made);
            engine::Log::Error("AccomplishTaskPage: no row template \"taskMessageItem\"");
            break;
        }
        if (content) made->transform().SetParent(&content->transform(), false);
        item->Init(achieveGroupData->AchieveDatas[static_cast<size_t>(index)], this, 2);
        rows_.emplace_back(item);
    }
    if (content) engine::Layout::RebuildNow(*content);
    RefreshSorting(refresh, vec);
    Rebuild(dataRt);
    Rebuild(rewardItemsTf);
    // OverallProgressUpdate has already made the button clickable if all sub-achievements are
    // done. A group marked finished must show it but not accept a claim, so this override has to
    // come after that call.
    if (achieveGroupData->IsFinished)
        if (engine::Button* b = getButton.Get()) {
            b->gameObject().SetActive(true);
            b->interactable = false;
        }
}

// The reward column holds type_value pieces joined by '#'. For "1_500#3_12", slot 0 shows 500 and
// slot 2 shows the icon of material 12, whose amount comes from the separate count column. Slots
// start hidden, so kinds not listed stay off; malformed pieces and other types are skipped.
void AccomplishTaskPage::ShowGroupRewards() {
    for (const auto& slot : awardRt) Show(slot, false);
    auto& tables = Tables::Instance();
    const RowData* row = tables.GetRow("AchievementGroup", "group_id", groupContentId);
    if (!row) return;
    ServiceUpManage* hud = Hud();
    for (const std::string& piece : ExtensionString::ToStrArray2(tables.GetValue(row, "reward"), '#')) {
        const auto pair = ExtensionString::ToStrArray2(piece, '_');
        if (pair.size() != 2) continue;
        const std::string& type = pair[0];
        engine::RectTransform* slot = nullptr;
        std::string amount = pair[1];
        if (type == "1" || type == "2") {
            slot = pageparts::At(awardRt, type == "1" ? 0 : 1);
        } else if (type == "3") {
            slot = pageparts::At(awardRt, 2);
            const std::string icon = tables.GetValue("MaterialFacade", pair[1], "icon_normal");
            if (icon.empty()) engine::Log::Warning("AccomplishTaskPage: no \"MaterialFacade\" icon for material " + pair[1]);
            // Without a HUD the sprite is cleared, so no icon from an earlier group remains.
            if (engine::Image* image = ChildImage(slot, 0)) image->sprite = hud ? hud->GetCurSprite(icon) : std::nullopt;
            amount = tables.GetValue(row, "count");
        } else {
            continue;
        }
        if (!slot) continue;
        slot->gameObject().SetActive(true);
        if (engine::Text* text = ChildText(slot, 1)) text->text = amount;
    }
}

void AccomplishTaskPage::OverallProgressUpdate() {
    if (!achieveGroupData) return;
    const int finished = achieveGroupData->FinishedNum, total = achieveGroupData->TotalNum;
    if (engine::Text* t = groupProgress.Get()) t->text = "(" + std::to_string(finished) + "/" + std::to_string(total) + ")";
    // With 3 of 4 finished the text is "(3/4)", the bar fills to 0.75 and the mask offset becomes
    // -0.25. A total of 0 gives ratio 0 instead of a division by zero.
    const float ratio = total > 0 ? static_cast<float>(finished) / static_cast<float>(total) : 0.f;
    if (engine::Image* bar = progressBarState.Get()) bar->fillAmount = std::clamp(ratio, 0.f, 1.f);
    SetMaskOffset(0.5f - ratio);
    GroupTaskFinis(finished >= total);
}

// Finishing shows the button and hides the counter. An unfinished group brings the counter back
// and blocks clicks, but leaves the button's visibility as it was.
void AccomplishTaskPage::GroupTaskFinis(bool isFinishe) {
    if (engine::Button* b = getButton.Get()) {
        if (isFinishe) b->gameObject().SetActive(true);
        b->interactable = isFinishe;
    }
    Show(groupProgress, !isFinishe);
}

void AccomplishTaskPage::RefreshSorting(bool isRefresh, const std::vector<engine::Vector2>& vec) {
    // Claimable rows first, each part in its previous order.
    std::stable_partition(rows_.begin(), rows_.end(), [](const engine::Ref<TaskMessageItem>& r) {
        const TaskMessageItem* item = r.Get();
        return item && item->isCanGet;
    });
    // Moving each row to the end in turn makes the sibling order match rows_. Old rows still
    // sliding out under the same parent end up ahead of them.
    for (const auto& r : rows_)
        if (TaskMessageItem* item = r.Get()) item->transform().SetAsLastSibling();
    if (!isRefresh) return;
    for (size_t index = 0; index < rows_.size(); ++index) {
        TaskMessageItem* item = rows_[index].Get();
        auto* rt = item ? item->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        const engine::Vector2 at = SlotOf(vec, index, rt->sizeDelta.y);
        // The positions in vec are measured from the parent's centre, so the new rows need the
        // same anchors before they can use them.
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        // With offVal at 900, a row whose slot is at x 0 starts at 900 and slides to 0, keeping
        // its height.
        rt->anchoredPosition = {at.x + offVal, at.y};
        engine::Tweens::AnchorPos(*rt, {0, at.y}, kSlideSeconds);
    }
}

// ---- Claims ----

void AccomplishTaskPage::SetGetItem(TaskMessageItem* item) { GetItem = item; }

void AccomplishTaskPage::GroupOnClick() {
    // AudioPlay is also called with a bool, in EscOnClick; the explicit std::string keeps the
    // literal from being taken as one.
    if (ServiceUpManage* hud = Hud()) hud->AudioPlay(std::string("arrowshotAudio"));
    SocketManager* socket = SocketManager::instance.Get();
    if (!socket) {
        engine::Log::Error("AccomplishTaskPage: no connection; the group claim of " + groupContentId + " is not sent");
        return;
    }
    // Only the request goes out here. No progress, reward or button state changes until the
    // server's answer is handled.
    socket->SendMsg({"7054", groupContentId});
}

void AccomplishTaskPage::EffectEnter() {
    ServiceUpManage* hud = Hud();
    if (!hud || !achieveGroupData) return;
    // The kinds as the page shows them: 1 cash, 2 diamonds, 3 a material, which flies nowhere.
    for (const RewardData& r : achieveGroupData->RewardDatas) {
        if (r.Type == RewardType::Money) {
            hud->DiamondOrGreenBackEffectInit(0);
            hud->CurAddGreenBackVal = r.value;
            engine::Log::Info("achievement group " + groupContentId + " cash " + std::to_string(r.value));
        } else if (r.Type == RewardType::Gold) {
            hud->DiamondOrGreenBackEffectInit(1);
            hud->CurAddDiamondVal = r.value;
            engine::Log::Info("achievement group " + groupContentId + " diamonds " + std::to_string(r.value));
        }
    }
}

// ---- Refreshing ----

void AccomplishTaskPage::CurGroupTaskRefresh() {
    if (!achieveGroupData) return;
    for (const auto& r : rows_) {
        TaskMessageItem* item = r.Get();
        if (!item) continue;
        for (const AchieveData& a : achieveGroupData->AchieveDatas)
            if (a.Id == item->GetId()) {
                item->Init(a, this, 2);
                break;
            }
    }
}

void AccomplishTaskPage::GroupTaskRefresh() {
    // A second change during the slide would record rows in mid-movement as the new slots, and the
    // first change would switch the layout back on under the second one's tweens.
    if (isRefresh) return;
    StartRoutine(ItemRefresh());
}

engine::Routine AccomplishTaskPage::ItemRefresh() {
    isRefresh = true;
    // Scrolling and the vertical layout both move rows or their parent, which would work against
    // the tweens. They stay off until the wait below ends.
    if (engine::ScrollRect* s = curScrollRect.Get()) s->SetEnabled(false);
    if (engine::VerticalLayoutGroup* g = verticalGroup.Get()) g->SetEnabled(false);
    // Without its layout the list would shrink to nothing under its size fitter and carry the
    // sliding rows with it.
    engine::Ref<engine::ContentSizeFitter> fitter;
    if (engine::RectTransform* content = contentTf.Get()) fitter = content->gameObject().GetComponent<engine::ContentSizeFitter>();
    if (engine::ContentSizeFitter* f = fitter.Get()) f->SetEnabled(false);
    std::vector<engine::Vector2> vec;
    for (const auto& r : rows_) {
        TaskMessageItem* item = r.Get();
        auto* rt = item ? item->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) continue;
        // Re-anchoring comes first, so the recorded position and the tween's target are both
        // measured from the parent's centre.
        AnchorAtCentre(*rt);
        vec.push_back(rt->anchoredPosition);
        // The mirror image of the entry in RefreshSorting: with offVal at 900, a row at x 0 leaves
        // to -900 while its successor comes in from 900.
        engine::Tweens::AnchorPos(*rt, {rt->anchoredPosition.x - offVal, rt->anchoredPosition.y}, kSlideSeconds);
        engine::SceneObject::Destroy(&item->gameObject(), kChangeSeconds);
    }
    ItemInit(vec, true);
    // As long as the old rows' destruction delay, so the layout does not take over while they are
    // still sliding and make room for them.
    co_yield engine::WaitSeconds{kChangeSeconds};
    isRefresh = false;
    if (engine::ScrollRect* s = curScrollRect.Get()) s->SetEnabled(true);
    if (engine::VerticalLayoutGroup* g = verticalGroup.Get()) g->SetEnabled(true);
    if (engine::ContentSizeFitter* f = fitter.Get()) f->SetEnabled(true);
}

// ---- Red dot ----

bool AccomplishTaskPage::IsCanGetAchievementAward() {
    auto map = GlobalDataManater::Instance().GetCurMapData();
    std::shared_ptr<AchieveGroupData> group = map ? map->CurAchieveGroup() : nullptr;
    int ready = -1;
    if (!group || !group->HasAwardToClaim(&ready)) return false;
    if (ready >= 0) engine::Log::Info("achievement ready to claim: index " + std::to_string(ready) + "   Id:" + group->AchieveDatas[ready].Id);
    return true;
}

void AccomplishTaskPage::IsStarRedIcoActive() {
    // The flag is tested first, which spares the model query and keeps its log line from repeating
    // every frame while the dot is up.
    if (starRedActive || !IsCanGetAchievementAward()) return;
    TaskManagement* window = taskManagement.Get();
    // Index 2 is this page's tab, its pane being the window's third; SetStarRedNoActive uses the
    // same index.
    engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, 2) : nullptr;
    if (dot) dot->gameObject().SetActive(true);
    starRedActive = true;
}

void AccomplishTaskPage::SetStarRedNoActive() {
    TaskManagement* window = taskManagement.Get();
    if (engine::RectTransform* dot = window ? pageparts::At(window->redIcoRt, 2) : nullptr) dot->gameObject().SetActive(false);
    // Clearing the flag lets Update ask again, so the dot returns on a later frame if another
    // award is still waiting.
    starRedActive = false;
}

// ---- Without a caller in the game ----

std::vector<RewardData> AccomplishTaskPage::AchieveGroupDataRewardDatas() const {
    return achieveGroupData ? achieveGroupData->RewardDatas : std::vector<RewardData>{};
}

std::string AccomplishTaskPage::TransitionString(int val) { return TaskMessageItem::TransitionString(val); }

// Works in two steps: the first call only sets the flag, which also lets EscOnClick play its
// sound, and a later call destroys the page.
void AccomplishTaskPage::MoveEnter() {
    if (isOnClickLeave) engine::SceneObject::Destroy(&gameObject());
    isOnClickLeave = true;
}

void AccomplishTaskPage::EscOnClick() {
    if (!isOnClickLeave) return;
    if (ServiceUpManage* hud = Hud()) hud->AudioPlay(false);
}
