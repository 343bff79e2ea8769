/*
 * Works out the next step of one card by joining the player's state in GlobalDataManater with rows
 * of the Card, CardLevel and CardStar tables. Of fills in the figures first and chooses the
 * request last, so an early return hands back whatever was read up to there, with an empty request
 * unless the screen is the older popup. Nothing is kept between calls: the state and the tables
 * are searched again each time.
 */
#include "staff/CardNextStep.h"

#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"

namespace {

// The first row whose cells equal the values exactly: a level "1" must not find the row of
// level "11".
const RowData* RowOf(const std::string& table, const std::string& group, const std::string& key,
                     const std::string& value) {
    const auto rows = Manager::ExcelDataHelper::Instance().GetRowList(table, {"group", group, key, value});
    return rows.empty() ? nullptr : rows.front();
}

void LogMissing(const std::string& cardId, const std::string& what) {
    engine::Log::Error("CardNextStep: card " + cardId + " has no " + what + "; its figures read as 0");
}

}  // namespace

std::optional<CardData> CardNextStep::HeldCard(const std::string& cardId) {
    const auto& levels = GlobalDataManater::Instance().CardLvData;
    if (!levels) return std::nullopt;
    for (const auto& entry : *levels) {
        const auto* id = ServerJson::Member(entry, "i");
        if (id && ServerJson::Text(*id) == cardId) return CardData(entry);
    }
    return std::nullopt;
}

int CardNextStep::FragmentsHeld(const std::string& cardId) {
    const auto& counts = GlobalDataManater::Instance().CardData;
    if (!counts) return 0;
    const std::string item = Manager::ExcelDataHelper::Instance().GetValue("Card", cardId, "itemid");
    const int* n = counts->get(item);
    return n ? *n : 0;
}

CardNextStep CardNextStep::Of(const std::string& cardId, CardScreen screen) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    CardNextStep s;
    s.cardId = cardId;
    s.held = HeldCard(cardId);
    s.level = s.held ? s.held->level : screen == CardScreen::SpecialStaffPage ? "0" : "1";
    s.star = s.held ? s.held->order : "1";
    s.fragmentsHeld = FragmentsHeld(cardId);

    // Its button sends the level raise whatever the figures say.
    if (screen == CardScreen::SpecialStaffPopup) s.request = LevelRequest;

    const RowData* card = tables.GetRow("Card", cardId);
    if (!card) {
        LogMissing(cardId, "row in Card");
        return s;
    }
    // The level and star cells of the Card row name the groups to search; group and step together
    // pick the row.
    const RowData* need = RowOf("CardLevel", tables.GetValue(card, "level"), "level", s.level);
    const RowData* cap = RowOf("CardStar", tables.GetValue(card, "star"), "star", s.star);
    if (need) {
        s.fragmentsNeeded = ExtensionString::ToFloat(tables.GetValue(need, "count"));
        // A count of -1 marks the top level. Without the flag CanAfford would pass there, since
        // even 0 fragments is more than -1.
        s.topLevel = s.fragmentsNeeded == -1.0f;
    }
    if (cap) {
        s.levelCap = ExtensionString::ToInt(tables.GetValue(cap, "lvmax"));
        s.starUpNeed = ExtensionString::ToFloat(tables.GetValue(cap, "count"));
    }
    if (!need) {
        LogMissing(cardId, "CardLevel row at level " + s.level);
        return s;
    }
    if (screen == CardScreen::SpecialStaffPopup || !s.CanAfford()) return s;
    if (screen == CardScreen::SpecialStaffPage) {
        s.request = s.level == "0" ? StarRequest : LevelRequest;
        return s;
    }
    if (!s.held) {
        if (screen == CardScreen::CollectionPopup) s.request = LevelRequest;
        return s;
    }
    // Checked only here, because the returns above do not use the star row. With it missing
    // levelCap is 0, and a card at level 1 would be offered the star-up.
    if (!cap) {
        LogMissing(cardId, "CardStar row at star " + s.star);
        return s;
    }
    // With a cap of 10, level 9 gets the level raise and level 10 the star-up.
    s.request = ExtensionString::ToInt(s.level) < s.levelCap ? LevelRequest : StarRequest;
    return s;
}
