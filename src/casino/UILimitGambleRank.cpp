/*
 * Draws the ranking from two shared sources: the rank records in GlobalDataManater and the reward
 * brackets in the activity tables. InitRankList loads the brackets into rankScope and has to come
 * before RefreshRankList and RefreshMyRank, as both turn a rank into diamonds through
 * GetCurRankAwardNum. SendGetRankDataMessage only sends the request; the records are read whenever
 * a refresh is called. The help button leaves the page through createAction, which the owner must
 * set.
 */
#include "casino/UILimitGambleRank.h"

#include "casino/ActivitySchedule.h"
#include "casino/ActivitySprites.h"
#include "casino/UILimitGambleRankGrid.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UILimitGambleRank, FIELD(helpBtn), FIELD(colseBtn), FIELD(rankContent), FIELD(rankTxt),
                 FIELD(playerNameTxt), FIELD(coinTxt), FIELD(diamontxt), FIELD(diamonimg), FIELD(PlayerHeadImg));

namespace {

using Stage = ServiceUpManage::ActivityStage;

// A text field left unset is skipped, so the page still draws the others.
void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.Get()) p->text = text;
}

}  // namespace

void UILimitGambleRank::Start() {
    engine::Ref<UILimitGambleRank> self(this);
    if (engine::Button* b = helpBtn.Get()) {
        // The name is copied into the listener because the router picks its action by the button's
        // object name.
        const std::string name = b->gameObject().Name();
        b->onClick.AddListener([self, name] {
            if (UILimitGambleRank* p = self.Get()) p->OpenHelpView(name);
        });
    }
    if (engine::Button* b = colseBtn.Get())
        b->onClick.AddListener([self] {
            if (UILimitGambleRank* p = self.Get()) p->CloseView();
        });
}

// Dropping createAction also frees whatever its closure holds. For the rows just the references
// go; the objects aren't destroyed here.
void UILimitGambleRank::OnDestroy() {
    ranklist.clear();
    createAction = nullptr;
}

void UILimitGambleRank::InitRankList() { RefreshCurRankAwardGroupList(); }

void UILimitGambleRank::SendGetRankDataMessage() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // -1 covers both a missing HUD and no current activity, and neither sends a request.
    const int activity = hud ? hud->curActivity : -1;
    if (activity == -1) {
        engine::Log::Error("Error! SendGetRankDataMessage isWrong because curActivity is null");
        return;
    }
    if (SocketManager* socket = SocketManager::instance.Get()) {
        socket->SendMsg({"706f", std::to_string(activity)});
    } else {
        engine::Log::Warning("UILimitGambleRank: no server connection to ask for the ranking");
    }
}

void UILimitGambleRank::RefreshCurRankAwardGroupList() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    // Without a HUD the stage is Null, which is not among the three below, so hud is not null once
    // shown is true.
    const Stage stage = hud ? hud->EntranceShowStage : Stage::Null;
    const bool shown = stage == Stage::NOSCENE || stage == Stage::OPEN || stage == Stage::RANK;
    if (shown && rankScope.empty()) {
        auto& tables = Manager::ExcelDataHelper::Instance();
        const std::string scene = tables.GetValue(ActivitySchedule::ActivityRow(hud->curActivity), "open_scene");
        // The group is reached through the activity row, its open_scene and that scene's act_rank.
        // Rank rows of the same group become brackets in table order: rank_start 2, rank_end 5 and
        // show_zuan 200 are stored as {2, 5, 200}.
        const int group = ExtensionString::ToInt(tables.GetValue("ActivityCasinoScene", scene, "act_rank"));
        if (const TableData* ranks = tables.GetTable("ActivityCasinoRank"))
            for (const RowData& r : ranks->rowList)
                if (ExtensionString::ToInt(tables.GetValue(&r, "group")) == group)
                    rankScope.push_back({ExtensionString::ToInt(tables.GetValue(&r, "rank_start")),
                                         ExtensionString::ToInt(tables.GetValue(&r, "rank_end")),
                                         ExtensionString::ToInt(tables.GetValue(&r, "show_zuan"))});
    } else if (!rankScope.empty()) {
        rankScope.clear();
    }
}

std::string UILimitGambleRank::GetCurRankAwardNum(int rank) const {
    // Both ends belong to the bracket: with {1, 1, 500} and {2, 5, 200}, rank 5 gives "200", while
    // rank 6 logs the error and gives an empty text. The size test keeps the indexing in bounds.
    for (const auto& bracket : rankScope)
        if (bracket.size() >= 3 && bracket[0] <= rank && rank <= bracket[1]) return std::to_string(bracket[2]);
    engine::Log::Error("Error! curAwardNum is null");
    return "";
}

void UILimitGambleRank::RefreshRankList() {
    // The old rows are destroyed before the references are dropped, since clear() alone would
    // leave the objects under rankContent. A Ref whose object is already gone is passed over.
    for (auto& row : ranklist)
        if (engine::SceneObject* o = row.Get()) engine::SceneObject::Destroy(o);
    ranklist.clear();
    engine::RectTransform* parent = rankContent.Get();
    const auto& records = GlobalDataManater::Instance().ActivityRankData;
    for (size_t i = 0; i < records.size(); ++i) {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UILimitGambleRankGrid"));
        UILimitGambleRankGrid* grid = made ? made->GetComponent<UILimitGambleRankGrid>() : nullptr;
        if (!grid || !parent) {
            // One failed row ends the whole rebuild; the rows made before it stay in place and in
            // ranklist.
            if (made) engine::SceneObject::Destroy(made);
            engine::Log::Error("Error! RankItem Instantiate Is Wrong");
            return;
        }
        made->transform().SetParent(&parent->transform(), false);
        // row is the position in the list, counted from 1, while rank is what the record says. The
        // reward follows rank; row just names the object and numbers the grid.
        const int row = static_cast<int>(i) + 1;
        made->SetName("rankItem" + std::to_string(row));
        const auto& record = records[i];
        const int rank = ExtensionString::ToInt(ActivitySprites::Member(record, "r"));
        grid->RefreshRankListData(rank, ActivitySprites::Member(record, "h"), ActivitySprites::Member(record, "n"),
                                  ActivitySprites::Member(record, "v"), GetCurRankAwardNum(rank), row);
        ranklist.emplace_back(made);
    }
}

// Tells three cases apart: a record with a rank, a record without one, and no record. The diamond
// text and icon are hidden in the last case alone, so a player with a record but no rank sees the
// no-rank label and 0 diamonds.
void UILimitGambleRank::RefreshMyRank() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    auto& player = GlobalDataManater::Instance();
    auto& tables = Manager::ExcelDataHelper::Instance();
    const auto& record = player.ActivityMyRankData;
    const bool hasEntries = record.is_object() && !record.empty();
    const std::string noRank = hud ? hud->GetLanguageContent("NoRankLabel") : std::string();
    if (hasEntries) {
        const std::string rank = ActivitySprites::Member(record, "r");
        if (rank.empty()) {
            SetText(rankTxt, noRank);
            SetText(diamontxt, "0");
        } else {
            SetText(rankTxt, rank);
            SetText(diamontxt, GetCurRankAwardNum(ExtensionString::ToInt(rank)));
        }
        SetText(playerNameTxt, ActivitySprites::Member(record, "n"));
        SetText(coinTxt, ActivitySprites::Member(record, "v"));
        // The player's own head wins over the one in the record; only the default id "0" falls
        // back to the record's "h".
        const std::string head = player.PlayrHeadId() != "0" ? player.PlayrHeadId() : ActivitySprites::Member(record, "h");
        ActivitySprites::Set(PlayerHeadImg.Get(), tables.GetValue("Head", head, "rank_icon"));
    } else {
        SetText(rankTxt, noRank);
        SetText(diamontxt, "0");
        SetText(coinTxt, "0");
        SetText(playerNameTxt, player.UserName());
        // The main atlas wins when both have the default head.
        const std::string icon = tables.GetValue("Head", "0", "icon");
        if (engine::Image* img = PlayerHeadImg.Get(); img && hud && !icon.empty()) {
            // A later atlas overwrites an earlier one, which is why CurSpAtlas stands last. An
            // atlas that is null or returns no sprite leaves the image as it is.
            for (const auto& atlas : {hud->activityAtlas, hud->CurSpAtlas})
                if (atlas)
                    if (auto sprite = atlas->GetSprite(icon)) img->sprite = std::move(sprite);
        }
    }
    if (engine::Text* t = diamontxt.Get()) t->gameObject().SetActive(hasEntries);
    if (engine::Image* i = diamonimg.Get()) i->gameObject().SetActive(hasEntries);
}

void UILimitGambleRank::OpenHelpView(const std::string& name) {
    // Calling an empty std::function throws, and createAction is empty until the owner sets it and
    // again after OnDestroy.
    if (createAction) createAction(name);
}

void UILimitGambleRank::CloseView() {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}
