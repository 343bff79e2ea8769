/*
 * Runs the entrance page: it sums the activity's rewards into cells, keeps a countdown current and
 * passes the go click to createAction. Reward data flows from the HUD's current activity to its
 * scene, its task group, taskExcelList, awardList and then the cells, so InitAwardList must run
 * before InitTaskAwardList. InitLabel must run before the first Update, since it saves the label
 * texts that the countdown uses as formats and then overwrites. Start hooks up the buttons and the
 * introduction, Update follows the HUD's stage, and OnDestroy removes the listeners.
 */
#include "casino/UILimitActivityEntrance.h"

#include <string>
#include <utility>

#include "casino/ActivitySchedule.h"
#include "casino/UILimitActivityEntranceAwardGrid.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(UILimitActivityEntrance, FIELD(closeBtn), FIELD(goToActivitySceneBtn), FIELD(goBtnImg),
                 FIELD(countdownStart), FIELD(countdownOver), FIELD(activityIntroduce), FIELD(content),
                 FIELD(awardScrollRect));

namespace {

using Stage = ServiceUpManage::ActivityStage;

std::string CellOf(const RowData* row, const std::string& column) {
    const std::string* cell = row ? row->GetValue(column) : nullptr;
    return cell ? *cell : std::string();
}

// The count of a card cell "id#count": the text after the first '#' up to the next one.
std::string CardCount(const std::string& cell) {
    const size_t hash = cell.find('#');
    if (hash == std::string::npos) return {};
    const size_t end = cell.find('#', hash + 1);
    // "12#3#7" gives "3" and "12#3" gives "3" as well. For "12#" the start equals the text's
    // length, which substr accepts, so the result is empty.
    return cell.substr(hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1);
}

// The countdown labels' formats: {0} days, {1} hours, {2} minutes.
std::string FormatDhm(const std::string& pattern, int d, int h, int m) {
    const std::string args[] = {std::to_string(d), std::to_string(h), std::to_string(m)};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        // The length test comes first so that a '{' near the end is not read past. Anything other
        // than {0}, {1} or {2}, such as "{3}", is copied as it stands.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '2') {
            out += args[pattern[i + 1] - '0'];
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

void Show(engine::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

ServiceUpManage* UILimitActivityEntrance::Hud() const {
    // Start fills this reference; until then the shared instance is used, so the methods that need
    // the HUD can also be called before Start.
    if (ServiceUpManage* hud = serviceUpManage.Get()) return hud;
    return ServiceUpManage::instance.Get();
}

Manager::ExcelDataHelper& UILimitActivityEntrance::Tables() {
    if (!excelDataHelper) excelDataHelper = &Manager::ExcelDataHelper::Instance();
    return *excelDataHelper;
}

void UILimitActivityEntrance::InitLabel() {
    if (engine::Text* t = countdownStart.Get()) countdownStartStr = t->text;
    if (engine::Text* t = countdownOver.Get()) countdownOverStr = t->text;
}

void UILimitActivityEntrance::InitAwardList() {
    GetExcelTaskList();
    IntegrationTaskAwardList();
}

void UILimitActivityEntrance::GetExcelTaskList() {
    ServiceUpManage* hud = Hud();
    // Cleared before the checks, so that without a HUD or a current activity the reward list comes
    // out empty instead of keeping the rows of an earlier call.
    taskExcelList.clear();
    if (!hud || hud->curActivity == -1) {
        engine::Log::Error("Error! curActivity is null");
        return;
    }
    auto& tables = Tables();
    // -1 means not looked up yet; once found, the ids are kept for later calls. The scene has to
    // come first, because its id is the key of the row that names the task group.
    if (curActivitySceneID == -1)
        curActivitySceneID = ExtensionString::ToInt(CellOf(ActivitySchedule::ActivityRow(hud->curActivity), "open_scene"));
    if (curActivityTaskID == -1)
        curActivityTaskID = ExtensionString::ToInt(
            tables.GetValue("ActivityCasinoScene", std::to_string(curActivitySceneID), "act_proc"));
    for (const RowData* row :
         tables.GetRowList("ActivityCasinoTask", std::vector<std::string>{"group", std::to_string(curActivityTaskID)}))
        taskExcelList.push_back(*row);
}

std::string UILimitActivityEntrance::JudgeAwardType(const RowData& row) {
    // The order of these tests is a priority: a row that pays both "zuan" and "box" counts as
    // "zuan", and its box is left out of the totals. GetCurTaskAwardSpriteName in the award cell
    // tests in the same order, so the icon fits the kind; change both together.
    if (ExtensionString::ToInt(CellOf(&row, "zuan")) > 0) return "zuan";
    if (ExtensionString::ToInt(CellOf(&row, "box")) > 0) return "box";
    if (ExtensionString::ToInt(CellOf(&row, "general")) > 0) return "general";
    const std::string card = CellOf(&row, "card");
    if (card.find('#') != std::string::npos && ExtensionString::ToInt(CardCount(card)) > 0) return "card";
    return {};
}

int UILimitActivityEntrance::AwardAmount(const RowData& row, const std::string& kind) {
    if (kind == "card") return ExtensionString::ToInt(CardCount(CellOf(&row, "card")));
    return ExtensionString::ToInt(CellOf(&row, kind));
}

void UILimitActivityEntrance::IntegrationTaskAwardList() {
    // Afresh for every page; the table rows themselves stay as they are.
    awardList.clear();
    for (const RowData& row : taskExcelList) {
        const std::string kind = JudgeAwardType(row);
        if (kind.empty()) continue;
        const int amount = AwardAmount(row, kind);
        // Searched afresh for each row, because a push_back can move the entries and leave an
        // older pointer dangling.
        AwardEntry* same = nullptr;
        for (AwardEntry& entry : awardList)
            if (CellOf(&entry.row, kind) != "0") {
                same = &entry;
                break;
            }
        if (same)
            same->total += amount;
        else
            awardList.push_back({row, amount});
    }
}

void UILimitActivityEntrance::InitTaskAwardList() {
    // The cells are made from awardList as it is now. Once there are cells, later calls keep them
    // and just reset the scroll position, even if awardList has changed since.
    if (taskAwardObjList.empty()) {
        engine::RectTransform* parent = content.Get();
        auto& assets = Brindle::Asset::AssetManager::Instance();
        for (size_t k = 1; k <= awardList.size(); ++k) {
            engine::SceneObject* cell = assets.CreateObj(GameConfigs::GetUIPath("UILimitActivityEntranceAwardGrid"));
            UILimitActivityEntranceAwardGrid* grid = cell ? cell->GetComponent<UILimitActivityEntranceAwardGrid>() : nullptr;
            if (!grid) {
                // A cell without the grid component is not in taskAwardObjList yet, so it is
                // destroyed here rather than left behind with no owner in this class.
                if (cell) engine::SceneObject::Destroy(cell);
                engine::Log::Error("Error! TaskItem Instantiate Is Wrong");
                return;
            }
            if (parent) cell->transform().SetParent(&parent->transform(), false);
            cell->SetName("taskAward" + std::to_string(k));
            // Must be set before InitGridData, which writes the number label from itemTotal.
            grid->itemTotal = awardList[k - 1].total;
            grid->InitGridData(static_cast<int>(k), awardList[k - 1].row);
            taskAwardObjList.emplace_back(cell);
        }
    }
    if (engine::ScrollRect* scroll = awardScrollRect.Get()) scroll->normalizedPosition = {0, 0};
}

void UILimitActivityEntrance::Start() {
    serviceUpManage = ServiceUpManage::instance;
    globalDataManater = &GlobalDataManater::Instance();
    // The click handlers capture this reference instead of `this`, so a click that arrives after
    // the page is gone finds null and does nothing.
    engine::Ref<UILimitActivityEntrance> self(this);
    if (engine::Button* b = closeBtn.Get())
        listeners_.emplace_back(b, b->onClick.AddListener([self] {
            if (UILimitActivityEntrance* p = self.Get()) p->CloseView();
        }));
    if (engine::Button* b = goToActivitySceneBtn.Get())
        listeners_.emplace_back(b, b->onClick.AddListener([self] {
            if (UILimitActivityEntrance* p = self.Get()) p->GoBtnClick();
        }));
    InitActivityIntroduce();
}

void UILimitActivityEntrance::Update() {
    RefreshActivityCountDown();
    RefreshGoBtnImg();
}

void UILimitActivityEntrance::OnDestroy() {
    createAction = nullptr;
    // The buttons may be gone before the page, so each reference is checked before its listener is
    // removed by the id that AddListener returned.
    for (auto& [button, id] : listeners_)
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
}

void UILimitActivityEntrance::InitActivityIntroduce() {
    ServiceUpManage* hud = Hud();
    engine::Text* t = activityIntroduce.Get();
    if (!hud || !t) return;
    // The text's column is chosen by language: "desc_" followed by the current language name.
    t->text = CellOf(ActivitySchedule::ActivityRow(hud->curActivity), "desc_" + LocalizationManager::Instance().LanguageName());
}

void UILimitActivityEntrance::RefreshActivityCountDown() {
    ServiceUpManage* hud = Hud();
    if (!hud) return;
    const Stage stage = hud->EntranceShowStage;
    auto write = [&](engine::Text* label, const std::string& format, ActivitySchedule::Instant to) {
        // Without a time span the label keeps the text it had.
        const auto span = ActivitySchedule::TimeLeft(*hud, to);
        if (!label || !span) return;
        // A last minute that has begun still reads as one.
        label->text = FormatDhm(format, span->days, span->hours, span->minutes == 0 ? 1 : span->minutes);
    };
    if (stage == Stage::NOSCENE) write(countdownOver.Get(), countdownOverStr, ActivitySchedule::Close);
    if (stage == Stage::YURE) write(countdownStart.Get(), countdownStartStr, ActivitySchedule::Open);
    // Runs in every stage, so a label is hidden again when its stage ends, and in stages other
    // than these two both are hidden. The texts are written above, before a label is shown.
    Show(countdownStart.Get(), stage == Stage::YURE);
    Show(countdownOver.Get(), stage == Stage::NOSCENE);
}

void UILimitActivityEntrance::RefreshGoBtnImg() {
    ServiceUpManage* hud = Hud();
    engine::Image* image = goBtnImg.Get();
    if (!hud || !image) return;
    const char* name = hud->EntranceShowStage == Stage::NOSCENE ? "btn_ty_xj_01" : "btn_ty_xj_02";
    std::optional<engine::Sprite> sprite;
    // The HUD's current atlas is tried first and activityAtlas second. If neither has the picture,
    // the button keeps the one it shows.
    if (hud->CurSpAtlas) sprite = hud->CurSpAtlas->GetSprite(name);
    if (!sprite && hud->activityAtlas) sprite = hud->activityAtlas->GetSprite(name);
    // This runs on every Update, so the sprite is replaced only when the name differs from the one
    // shown.
    if (sprite && (!image->sprite || image->sprite->name != sprite->name)) image->sprite = std::move(sprite);
}

void UILimitActivityEntrance::GoBtnClick() {
    engine::Button* b = goToActivitySceneBtn.Get();
    // The router receives the name of the button's object, so renaming that object in the template
    // changes which action is asked for.
    if (b && createAction) createAction(b->gameObject().Name());
}

void UILimitActivityEntrance::CloseView() { engine::SceneObject::Destroy(&gameObject()); }
