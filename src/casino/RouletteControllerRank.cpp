// The rank page (world, daily and previous-round rankings with the own row) and the history
// page that steps through past rounds with their winning fields, own stakes and payouts.
#include "casino/RouletteController.h"
#include "casino/RouletteParts.h"
#include "casino/RouletteRules.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/LoadGameLanguage.h"
#include "engine/core/Log.h"

namespace {
using P = RouletteParts;

// Fills one ranking row. MyBG and SingleBG are always set as opposites, so a cloned row never
// keeps the background state of its template. Without withRank the Rank text stays untouched.
void ShowRow(engine::SceneObject* row, int rank, int player, int64_t amount, bool isPlayer, bool withRank) {
    if (withRank) P::SetText(row, "Rank", std::to_string(rank));
    P::SetText(row, "ID", std::to_string(player));
    P::SetText(row, "Gold/Count", RouletteRules::RankAmount(amount));
    P::Show(row, "MyBG", isPlayer);
    P::Show(row, "SingleBG", !isPlayer);
}
}  // namespace

// Requests the chosen ranking with message 7033 (World "0", Daily "1", everything else "2") and
// opens the page in the same call, without waiting for rows to be drawn.
void RouletteController::OpenRankInfo(RankInfoType kind) {
    // Parks the selected chip while the page is open. The test for None matters when a second tab
    // is picked: chipType is already None then, and copying it would lose the parked chip that
    // CloseRankUIPage puts back.
    if (chipType != ChoseChipType::None) {
        chipTypeSpare = chipType;
        chipType = ChoseChipType::None;
    }
    rankInfoType = kind;
    PlaySound("ui_button_click");
    const char* arg = kind == RankInfoType::World ? "0" : kind == RankInfoType::Daily ? "1" : "2";
    Send({"7033", arg});
    OpenOrClosePage(rankUI.Get(), true);
}

// Gives the parked chip back and hides the page directly instead of through OpenOrClosePage, so
// the click sound plays and "menu_close" does not. The alpha of 0 left here is raised to 1 again
// by the next opening.
void RouletteController::CloseRankUIPage() {
    chipType = chipTypeSpare;
    PlaySound("ui_button_click");
    if (rankUI) {
        P::SetAlpha(rankUI.Get(), "", 0);
        rankUI->SetActive(false);
    }
}

void RouletteController::OpenPage(engine::SceneObject* page) { OpenOrClosePage(page, true); }
void RouletteController::ClosePage(engine::SceneObject* page) { OpenOrClosePage(page, false); }

// Both directions keep the active flag and the alpha in step: closing leaves alpha at 0, so
// opening has to restore 1 or the active page would stay invisible. A null page returns before any
// sound is played.
void RouletteController::OpenOrClosePage(engine::SceneObject* uiPage, bool active) {
    if (!uiPage) return;
    if (active) {
        uiPage->SetActive(true);
        PlaySound("menu_open");
        if (P::Alpha(uiPage) < 1) P::SetAlpha(uiPage, "", 1);
    } else {
        if (P::Alpha(uiPage) > 0) P::SetAlpha(uiPage, "", 0);
        uiPage->SetActive(false);
        PlaySound("menu_close");
    }
}

// Clears the page and draws the list for kind. Only Previous passes on the player's own amount,
// which TurnAnim takes as the gain of the round; World and Daily give 0.
int RouletteController::InitRankInfo(RankInfoType kind) {
    for (const char* tab : {"World/Select", "Daily/Select", "Previous/Select"}) P::Show(buttonBG.Get(), tab, false);
    for (const char* slot : {"First", "Second", "Third"}) P::Show(topThree.Get(), slot, false);
    // The loop ends only because DestroyImmediate lowers ChildCount at once; a deferred destroy
    // would keep it spinning on the same first child.
    if (rankContent)
        while (rankContent->transform().ChildCount() > 0)
            engine::SceneObject::DestroyImmediate(&rankContent->transform().GetChild(0)->gameObject());
    if (kind == RankInfoType::Previous) {
        P::Show(buttonBG.Get(), "Previous/Select", true);
        return MakePreviousRankInfoList();
    }
    if (kind == RankInfoType::Daily || kind == RankInfoType::World) {
        P::Show(buttonBG.Get(), kind == RankInfoType::Daily ? "Daily/Select" : "World/Select", true);
        MakeWorldDailyRankInfoList();
    }
    return 0;
}

namespace {
// Draws one ranking; returns the player's amount, 0 when not listed.
template <class Entry>
int64_t DrawRanking(RouletteController& page, const std::vector<Entry>& list) {
    engine::SceneObject* own = page.myRank.Get();
    const std::string& me = GlobalDataManater::Instance().PlayerId();
    // The own row starts as unranked with amount 0 and is overwritten further down if the player
    // turns up in the list. An empty list therefore still leaves a valid own row.
    P::Show(own, "RankInfo/Rank", false);
    P::Show(own, "RankInfo/NoRank", true);
    P::SetText(own, "RankInfo/ID", me);
    P::SetText(own, "RankInfo/Gold/Count", "0");
    int64_t mine = 0;
    const char* slots[] = {"First", "Second", "Third"};
    for (size_t i = 0; i < list.size(); ++i) {
        const Entry& e = list[i];
        const bool isPlayer = std::to_string(e.PlayerID) == me;
        // Placement follows the position in the list, while the printed rank comes from the entry.
        // With five entries, 0 to 2 fill First to Third and 3 and 4 become cloned rows; with two,
        // Third stays hidden as InitRankInfo left it.
        if (i < 3) {
            engine::SceneObject* slot = P::Find(page.topThree.Get(), slots[i]);
            if (slot) slot->SetActive(true);
            P::SetText(slot, "ID", std::to_string(e.PlayerID));
            P::SetText(slot, "Gold/Count", RouletteRules::RankAmount(e.Amount));
        } else if (page.rankInfo && page.rankContent) {
            engine::SceneObject& row = engine::SceneObject::Instantiate(*page.rankInfo.Get(), &page.rankContent->transform());
            ShowRow(&row, e.Rank, e.PlayerID, e.Amount, isPlayer, true);
            row.SetActive(true);
        }
        if (isPlayer) {
            P::Show(own, "RankInfo/Rank", true);
            P::Show(own, "RankInfo/NoRank", false);
            P::SetText(own, "RankInfo/Rank", std::to_string(e.Rank));
            P::SetText(own, "RankInfo/Gold/Count", RouletteRules::RankAmount(e.Amount));
            mine = e.Amount;
        }
    }
    return mine;
}
}  // namespace

// The amount found by DrawRanking is dropped, since a world or daily total is not the gain of a
// round.
int RouletteController::MakeWorldDailyRankInfoList() {
    DrawRanking(*this, worldDailyRankInfoList);
    return 0;
}

int RouletteController::MakePreviousRankInfoList() { return static_cast<int>(DrawRanking(*this, rankInfoList)); }

// Redraws the whole history page for pageIndex. Everything a former page may have lit is switched
// off first, then only what belongs to the current round is shown. An empty history returns before
// anything is touched.
void RouletteController::InitRecordInfo() {
    if (recordInfoList.empty()) {
        engine::Log::Info("RouletteController: the history is empty; the history page stays as it was");
        return;
    }
    engine::SceneObject* board = recordBetsFrame.Get();
    if (engine::SceneObject* grid = P::Find(board, "BetsView/Viewport/Content"))
        for (int i = 0; i < grid->transform().ChildCount(); ++i)
            P::SetText(&grid->transform().GetChild(i)->gameObject(), "Text", std::to_string(i + 1));
    // Field ids start at 1 and serve directly as indexes into betsFrame3SceneNodes, so element 0
    // is not used here. The bound check covers a list shorter than kFieldCount.
    for (int id = 1; id <= RouletteRules::kFieldCount; ++id) {
        engine::SceneObject* f = id < static_cast<int>(betsFrame3SceneNodes.size()) ? betsFrame3SceneNodes[id].Get() : nullptr;
        P::Show(f, "MyBets", false);
        P::Show(f, "Select", false);
    }
    for (const char* c : {"Red", "Black", "Green"}) P::Show(winNum.Get(), c, false);
    P::Show(recordUI.Get(), "LastButton", true);
    P::Show(recordUI.Get(), "NextButton", true);

    const int count = static_cast<int>(recordInfoList.size());
    // Page numbers are 1-based, hence the minus 1 on access. The clamp needs count to be at least
    // 1, which the early return for an empty list ensures; it also pulls back a page number left
    // over from a longer list.
    pageIndex = std::clamp(pageIndex, 1, count);
    const RecordInfo& r = recordInfoList[pageIndex - 1];
    P::SetText(pageText.Get(), "", std::to_string(pageIndex) + "/" + std::to_string(count));
    P::SetText(periodText.Get(), "", std::to_string(r.Period));
    if (engine::SceneObject* title = recordTitle.Get()) {
        // The language text is read once and kept, so each replacement starts from it.
        if (auto* lang = title->GetComponent<LoadGameLanguage>()) {
            lang->Replace(std::to_string(r.Period));
        } else {
            if (recordTitleText_.empty()) recordTitleText_ = P::GetText(title);
            std::string shown;
            // Each '|' in the kept text stands for the period: "Round |" with period 57 becomes
            // "Round 57".
            for (char c : recordTitleText_) shown += c == '|' ? std::to_string(r.Period) : std::string(1, c);
            P::SetText(title, "", shown);
        }
    }
    const int n = r.WinNum;
    // Zero is green, odd numbers are black and the other even ones red: 17 lights Black, 18 lights
    // Red.
    P::Show(winNum.Get(), n == 0 ? "Green" : n % 2 == 1 ? "Black" : "Red", true);
    P::SetText(winNum.Get(), "Number", std::to_string(n));
    // Next moves towards page 1 and Last towards page count, so each button disappears at its own
    // end. With a single round both are hidden.
    if (pageIndex == 1) P::Show(recordUI.Get(), "NextButton", false);
    if (pageIndex == count) P::Show(recordUI.Get(), "LastButton", false);
    auto node = [this](int id) {
        return id < static_cast<int>(betsFrame3SceneNodes.size()) ? betsFrame3SceneNodes[id].Get() : nullptr;
    };
    for (int id = 1; id <= RouletteRules::kFieldCount; ++id)
        if (RouletteRules::Wins(id, n)) P::Show(node(id), "Select", true);

    // Stakes are matched by period, not by list position. If a period occurs twice the later entry
    // wins; if it is missing, no own bets are marked and both totals show 0.
    const std::map<int, ::Bets>* mine = nullptr;
    for (const RecordBets& b : recordBetsList)
        if (b.Period == r.Period) mine = &b.BetsDic;
    // Paid is the gross payout, with the stake not subtracted. For example, 100 on a winning field
    // with multiple 2 and 50 on a losing one give stake 150 and paid 200.
    int64_t stake = 0, paid = 0;
    if (mine)
        for (const auto& [id, bet] : *mine) {
            P::Show(node(id), "MyBets", true);
            P::SetText(node(id), "MyBets/Count", std::to_string(bet.Amount));
            stake += bet.Amount;
            if (RouletteRules::Wins(id, n))
                paid += bet.Amount *
                        ExtensionString::ToInt(Manager::ExcelDataHelper::Instance().GetValue("Roulette", std::to_string(id), "multiple"));
        }
    P::SetText(accountText.Get(), "", std::to_string(stake));
    P::SetText(profitText.Get(), "", std::to_string(paid));
}

// Steps to the next higher page. At the end the index stays put and the same page is simply drawn
// again.
void RouletteController::LastRecordButton() {
    PlaySound("ui_button_click");
    if (pageIndex < static_cast<int>(recordInfoList.size())) ++pageIndex;
    InitRecordInfo();
}

void RouletteController::NextRecordButton() {
    PlaySound("ui_button_click");
    if (pageIndex > 1) --pageIndex;
    InitRecordInfo();
}
