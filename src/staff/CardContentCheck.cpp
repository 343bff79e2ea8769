// The packer refuses card tables that do not hold together: a card screen would find no
// fragment need, cap or effect value for a card and show it wrongly, or divide by a need of 0.
//  - "Card": its level, star and effect groups have rows; its fragment item is its own.
//  - "CardLevel" and "CardStar": the counts are whole numbers, above 0 or -1 (the top).
//  - "CardEffect": each effect names its row of "SceneEffect" (or of "DispatchEffect" for
//    type 2), its facade, and a "CardValue" row at every level of its card, whose type names
//    the same table.
//  - "SceneEffect": a whole type, an area limit kind of 0, 1 or 2, and maps and regions that
//    exist.
//  - "CardFront": one row per card, under the card's id.
// Content without "Card.csv" (a partial content folder) has nothing to check.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;

// Both the path opened below the content folder and the path named in a problem message come from
// this prefix, so a message points at the file that was read.
constexpr char kTables[] = "Excel/ExcelAsset/";

std::string TableFile(const std::string& name) { return std::string(kTables) + name + ".csv"; }

// Accepts an optional minus followed by digits alone. "12", "-3" and "007" pass; "", "-", "+5",
// "1.0" and " 5" fail, as a sign, point or blank is not a digit.
bool Whole(const std::string& text) {
    if (text.empty()) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// A count of fragments: above 0, or -1 for none further.
bool Count(const std::string& text) {
    // The text "-1" is the one negative let through. Otherwise some character must differ from
    // '0': "0" and "000" fail, while "10" and "010" pass.
    return Whole(text) && (text == "-1" || (text[0] != '-' && text.find_first_not_of('0') != std::string::npos));
}

// One CSV table held as text. When the file cannot be opened, does not parse or has no records,
// shipped stays false and header and rows stay empty, so every lookup finds nothing. The caller
// decides whether that counts as a problem or as a table to leave out.
struct Table {
    std::string name;
    bool shipped = false;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    Table(const fs::path& root, const std::string& table) : name(table) {
        std::ifstream in(root / TableFile(table), std::ios::binary);
        if (!in) return;
        std::ostringstream s;
        s << in.rdbuf();
        std::vector<engine::CsvReader::Record> records;
        int line = 0;
        std::string error;
        if (!engine::CsvReader::Parse(s.str(), records, line, error) || records.empty()) return;
        shipped = true;
        header = records.front().cells;
        // Record 0 is the header, so data starts at record 1.
        for (size_t r = 1; r < records.size(); ++r) rows.push_back(records[r].cells);
    }

    // Finds the column by its header name, so the order of columns in the file does not matter. An
    // unknown column and a row too short to reach it both read as "", which the checks then treat
    // like an empty cell. If a header name occurs twice, the first one counts.
    std::string Cell(const std::vector<std::string>& row, const std::string& column) const {
        for (size_t c = 0; c < header.size() && c < row.size(); ++c)
            if (header[c] == column) return row[c];
        return "";
    }
    // The id is the first cell of a row, whatever the header calls that column.
    bool HasId(const std::string& id) const {
        for (const auto& row : rows)
            if (!row.empty() && row[0] == id) return true;
        return false;
    }
    // The rows whose column holds the value, in table order.
    std::vector<const std::vector<std::string>*> Where(const std::string& column, const std::string& value) const {
        // The pointers lead into rows and hold only while this table lives and its rows stay
        // unchanged. The tables given to CheckCards are const and outlive the call.
        std::vector<const std::vector<std::string>*> out;
        for (const auto& row : rows)
            if (Cell(row, column) == value) out.push_back(&row);
        return out;
    }
    // Builds the message around the row's first cell, for example: Excel/ExcelAsset/Card.csv: row
    // '12': color '7' is not 1, 2, 3 or 4.
    std::string Problem(const std::vector<std::string>& row, const std::string& what) const {
        return TableFile(name) + ": row '" + (row.empty() ? "" : row[0]) + "': " + what;
    }
};

std::string Quoted(const std::string& table) { return "\"" + table + "\""; }

// Follows each card through its groups: level rows, star rows, effect rows, and for each effect
// the value at each of the card's levels. Returns the message of the first problem and stops
// there; an empty string means that all cards passed.
std::string CheckCards(const Table& cards, const Table& levels, const Table& stars,
                       const Table& effects, const Table& values, const Table& sceneEffects,
                       const Table& dispatchEffects, const Table& facades) {
    // The fragment items met so far. Inserting one a second time reports false, so the message
    // names the later of the two cards.
    std::set<std::string> items;
    for (const auto& card : cards.rows) {
        const std::string level = cards.Cell(card, "level"), star = cards.Cell(card, "star"),
                          effect = cards.Cell(card, "effect"), item = cards.Cell(card, "itemid"),
                          color = cards.Cell(card, "color");
        if (item.empty() || item == "100")
            return cards.Problem(card, "itemid '" + item + "' is not a fragment item of its own");
        if (!items.insert(item).second) return cards.Problem(card, "itemid '" + item + "' is another card's as well");
        if (color != "1" && color != "2" && color != "3" && color != "4")
            return cards.Problem(card, "color '" + color + "' is not 1, 2, 3 or 4");
        const auto levelRows = levels.Where("group", level);
        if (levelRows.empty()) return cards.Problem(card, "level '" + level + "' has no rows in " + Quoted(levels.name));
        bool first = false;
        // A held card that is not activated has level "0", and its fragment need is looked up at
        // that level, so the group needs a row there and not just rows from 1 up.
        for (const auto* row : levelRows) first = first || levels.Cell(*row, "level") == "0";
        if (!first) return cards.Problem(card, "level '" + level + "' has no row at level 0 in " + Quoted(levels.name));
        // A screen looks up the star row by the card's current step, so each of the three steps
        // needs its own row in the group.
        for (const char* step : {"1", "2", "3"}) {
            bool found = false;
            for (const auto* row : stars.Where("group", star)) found = found || stars.Cell(*row, "star") == step;
            if (!found)
                return cards.Problem(card, "star '" + star + "' has no row at star " + step + " in " + Quoted(stars.name));
        }
        const auto effectRows = effects.Where("group", effect);
        if (effectRows.empty())
            return cards.Problem(card, "effect '" + effect + "' has no rows in " + Quoted(effects.name));
        for (const auto* e : effectRows) {
            const std::string step = effects.Cell(*e, "star"), list = effects.Cell(*e, "value_list"),
                              target = effects.Cell(*e, "effect_list"), facade = effects.Cell(*e, "facade");
            // Type "2" sends the effect to the dispatch table; any other type is looked up among
            // the scene effects.
            const bool toDispatch = effects.Cell(*e, "type") == "2";
            const Table& targets = toDispatch ? dispatchEffects : sceneEffects;
            if (step != "1" && step != "2" && step != "3")
                return effects.Problem(*e, "star '" + step + "' is not 1, 2 or 3");
            if (!targets.HasId(target))
                return effects.Problem(*e, "effect_list '" + target + "' has no row in " + Quoted(targets.name));
            // An effect may leave its facade empty; only a facade that is named has to exist.
            if (!facade.empty() && !facades.HasId(facade))
                return effects.Problem(*e, "facade '" + facade + "' has no row in " + Quoted(facades.name));
            // May be empty when the list has no rows at all; the first level checked below then
            // reports it.
            const auto valueRows = values.Where("group", list);
            for (const auto* lv : levelRows) {
                // Levels are compared as text, so "1" and "01" do not match. When several value
                // rows share a level, the first in table order is the one checked.
                const std::string at = levels.Cell(*lv, "level");
                const std::vector<std::string>* value = nullptr;
                for (const auto* v : valueRows)
                    if (!value && values.Cell(*v, "level") == at) value = v;
                if (!value)
                    return effects.Problem(*e, "value_list '" + list + "' has no row at level " + at + " in " +
                                                   Quoted(values.name));
                // A value of type "1" belongs to a scene effect, any other type to a dispatch
                // effect. The two sides being equal is therefore the mismatch: a dispatch effect
                // with value type "1" gives true == true and is refused, and a scene effect with
                // value type "2" gives false == false and is refused too.
                if ((values.Cell(*value, "type") == "1") == toDispatch)
                    return values.Problem(*value, "type '" + values.Cell(*value, "type") + "' names another table than " +
                                                      Quoted(targets.name) + " of effect " + (e->empty() ? "" : (*e)[0]));
            }
        }
    }
    return "";
}

// Looks at each row of both tables, including groups that no card uses. A count of 0 is refused
// because the progress bars divide the fragments held by it.
std::string CheckCounts(const Table& levels, const Table& stars) {
    for (const auto& row : levels.rows)
        if (!Count(levels.Cell(row, "count")))
            return levels.Problem(row, "count '" + levels.Cell(row, "count") + "' is not a whole number above 0 or -1");
    for (const auto& row : stars.rows) {
        // Only the form of the cap is checked, so -1 passes here.
        if (!Whole(stars.Cell(row, "lvmax")))
            return stars.Problem(row, "lvmax '" + stars.Cell(row, "lvmax") + "' is not a whole number");
        if (!Count(stars.Cell(row, "count")))
            return stars.Problem(row, "count '" + stars.Cell(row, "count") + "' is not a whole number above 0 or -1");
    }
    return "";
}

// An empty map or region means that the effect names none, and passes. A map or region table that
// was not loaded is not held against the row, so a content folder without them can still be
// packed.
std::string CheckSceneEffects(const Table& sceneEffects, const Table& scenes, const Table& regions) {
    for (const auto& row : sceneEffects.rows) {
        const std::string type = sceneEffects.Cell(row, "type"), kind = sceneEffects.Cell(row, "area_limit_type"),
                          map = sceneEffects.Cell(row, "scene_limit_param"),
                          area = sceneEffects.Cell(row, "area_limit_param");
        if (!Whole(type)) return sceneEffects.Problem(row, "type '" + type + "' is not a whole number");
        if (kind != "0" && kind != "1" && kind != "2")
            return sceneEffects.Problem(row, "area_limit_type '" + kind + "' is not 0, 1 or 2");
        if (!map.empty() && scenes.shipped && !scenes.HasId(map))
            return sceneEffects.Problem(row, "scene_limit_param '" + map + "' has no row in " + Quoted(scenes.name));
        // The area parameter is looked up as a region for limit kind 0 only; for kinds 1 and 2 its
        // content is not examined.
        if (kind == "0" && !area.empty() && regions.shipped && !regions.HasId(area))
            return sceneEffects.Problem(row, "area_limit_param '" + area + "' has no row in " + Quoted(regions.name));
    }
    return "";
}

// Checks both directions: first that every card has its front, then that every front names an
// existing card. The second pass is needed because a surplus front would go unnoticed by the
// first.
std::string CheckFronts(const Table& cards, const Table& fronts) {
    // The special-staff page finds a card's front by the card's id, the collection screens by
    // the front's id: the two must be the same row.
    for (const auto& card : cards.rows) {
        const std::string id = card.empty() ? "" : card[0];
        bool found = false;
        for (const auto& front : fronts.rows)
            found = found || (!front.empty() && front[0] == id && fronts.Cell(front, "card_id") == id);
        if (!found) return cards.Problem(card, "has no row of its own id in " + Quoted(fronts.name) + " that presents it");
    }
    for (const auto& front : fronts.rows)
        if (!cards.HasId(fronts.Cell(front, "card_id")))
            return fronts.Problem(front, "card_id '" + fronts.Cell(front, "card_id") + "' has no row in " +
                                             Quoted(cards.name));
    return "";
}

// The check handed to the packer: takes the content folder and returns the first problem found, or
// an empty string. The later checks run only when the earlier ones found nothing.
std::string CheckCardTables(const std::string& contentDir) {
    const fs::path root(contentDir);
    const Table cards(root, "Card");
    if (!cards.shipped) return "";
    const Table levels(root, "CardLevel"), stars(root, "CardStar"), effects(root, "CardEffect"),
        values(root, "CardValue"), sceneEffects(root, "SceneEffect"), dispatchEffects(root, "DispatchEffect"),
        facades(root, "CardEffectFacade"), fronts(root, "CardFront");
    if (std::string p = CheckCounts(levels, stars); !p.empty()) return p;
    // The two extra tables are temporaries that last until the call has returned; the message is a
    // string of its own and outlives them.
    if (std::string p = CheckSceneEffects(sceneEffects, Table(root, "Scene"), Table(root, "SceneAreaNumber"));
        !p.empty())
        return p;
    if (std::string p = CheckCards(cards, levels, stars, effects, values, sceneEffects, dispatchEffects, facades);
        !p.empty())
        return p;
    return CheckFronts(cards, fronts);
}

// Initialising this constant is what registers the check, during the program's static
// initialisation. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckCardTables);

}  // namespace
