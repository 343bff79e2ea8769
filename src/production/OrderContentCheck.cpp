// The packer refuses order board and truck panel content that the pages could not fill: a
// truck panel with fewer trucks than a star level allows (a shipment would find no slot to
// show its trip), an order with more reward goods than the board has goods positions, slot
// positions or rows without the parts the board reaches by index.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ContentCheckJson.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;
using contentcheck::Child;
using contentcheck::ChildNamed;
using contentcheck::Component;
using contentcheck::Json;
using contentcheck::ReadJson;

constexpr char kBoard[] = "Blueprints/OrderInterface.blueprint";
constexpr char kRow[] = "Blueprints/orderItem.blueprint";
constexpr char kStars[] = "Excel/ExcelAsset/SceneStar.csv";
constexpr char kOrders[] = "Excel/ExcelAsset/SceneOrder.csv";
constexpr size_t kLeastSlots = 3;

// A file that does not open gives an empty string, not an error, so callers see it as having no
// content.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// There is always one part more than there are separators: "a##b" gives three parts with an empty
// middle one, and an empty line gives one empty part. Carriage returns are dropped.
std::vector<std::string> SplitLine(const std::string& line, char sep) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\r') continue;
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The cells of one column of a table, one per row; none when the table or column is missing
// or does not read (the packer reports a malformed table itself).
std::vector<std::string> Column(const fs::path& csv, const std::string& name) {
    std::vector<engine::CsvReader::Record> records;
    int errorLine = 0;
    std::string error;
    if (!engine::CsvReader::Parse(Read(csv), records, errorLine, error) || records.empty()) return {};
    const std::vector<std::string>& header = records.front().cells;
    const auto at = std::find(header.begin(), header.end(), name);
    if (at == header.end()) return {};
    // The header position is the cell index for each later record, so columns may be reordered in
    // the table freely.
    const size_t index = static_cast<size_t>(at - header.begin());
    std::vector<std::string> cells;
    // A record too short to reach the column adds an empty cell, so the result keeps one entry per
    // data row.
    for (size_t r = 1; r < records.size(); ++r)
        cells.push_back(index < records[r].cells.size() ? records[r].cells[index] : "");
    return cells;
}

// The object a reference below the root leads to ("" is the root).
const Json* Resolve(const Json& root, const Json& ref) {
    // Anything but an object with a string under "ref" resolves to null, like a path that leads
    // nowhere.
    if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) return nullptr;
    const std::string path = ref["ref"].get<std::string>();
    const Json* cur = &root;
    size_t start = 0;
    // Each pass goes down one name: "panel/row/icon" finds panel below the root, then row in it,
    // then icon. A name that is not found makes cur null and ends the walk; an empty path never
    // enters the loop and leaves the root.
    while (cur && start < path.size()) {
        const size_t slash = path.find('/', start);
        cur = ChildNamed(*cur, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return cur;
}

std::vector<const Json*> ResolveList(const Json& root, const Json& fields, const char* field) {
    std::vector<const Json*> out;
    auto it = fields.find(field);
    if (it == fields.end() || !it->is_array()) return out;
    // Unresolved references stay in the list as null, so an index still means the same entry as in
    // the template. Callers must test each entry before using it.
    for (const Json& r : *it) out.push_back(Resolve(root, r));
    return out;
}

// A missing component and one without fields both give an empty object, so the lookups that follow
// need no test. The result is a copy, but what ResolveList returns points into the document, which
// must outlive those pointers.
Json Fields(const Json* component) { return component ? component->value("fields", Json::object()) : Json::object(); }

// Every TruckSchedule of every template in the content, with the trucks the stars allow.
std::string CheckTrucks(const fs::path& root) {
    // The largest cell decides: 1, 2 and 4 require four trucks. Without the table or column it
    // stays 0 and no panel has too few.
    int mostTrucks = 0;
    for (const std::string& cell : Column(root / kStars, "truck"))
        mostTrucks = std::max(mostTrucks, std::atoi(cell.c_str()));
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".blueprint") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the first problem reported the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const Json doc = ReadJson(file);
        // Files without a root object are passed over here rather than refused.
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) continue;
        const std::string where = fs::relative(file, root).generic_string() + ": ";
        // The panel sits anywhere in the tree.
        std::vector<const Json*> stack = {&doc["root"]};
        // An explicit stack visits the whole tree, and the search goes on after a match, so a
        // template with several panels has each of them checked.
        while (!stack.empty()) {
            const Json* object = stack.back();
            stack.pop_back();
            for (size_t i = 0; const Json* c = Child(*object, i); ++i) stack.push_back(c);
            const Json* panel = Component(*object, "TruckSchedule");
            if (!panel) continue;
            const Json fields = Fields(panel);
            const std::vector<const Json*> trucks = ResolveList(doc["root"], fields, "truckRt");
            const std::vector<const Json*> bars = ResolveList(doc["root"], fields, "truckProgressBarRt");
            // This compares the number of references, resolved or not; the loop below catches the
            // null ones. More trucks than the stars allow are accepted.
            if (static_cast<int>(trucks.size()) < mostTrucks)
                return where + "the truck panel has " + std::to_string(trucks.size()) + " trucks, but a star level allows " +
                       std::to_string(mostTrucks);
            if (bars.size() != trucks.size()) return where + "the truck panel needs one progress bar per truck";
            // Bars and trucks share an index, which the size test above makes valid for both. The
            // messages count from 1 here, while those for the board positions count from 0.
            for (size_t i = 0; i < trucks.size(); ++i) {
                const Json* label = trucks[i] ? Child(*trucks[i], 0) : nullptr;
                const Json* text = label ? Child(*label, 0) : nullptr;
                if (!text || !Component(*text, "Text"))
                    return where + "truck " + std::to_string(i + 1) + " needs its distance text at child 0 of its child 0";
                if (!bars[i] || !Component(*bars[i], "Image")) return where + "progress bar " + std::to_string(i + 1) + " needs an Image";
            }
        }
    }
    return "";
}

std::string CheckBoard(const fs::path& root) {
    const Json doc = ReadJson(root / kBoard);
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return "";
    const Json& top = doc["root"];
    const Json fields = Fields(Component(top, "OrderInterface"));
    // A bare stand-in of the page (no references at all) shows nothing and is left alone.
    if (fields.empty()) return "";
    const std::vector<const Json*> slots = ResolveList(top, fields, "orderTasksRt");
    if (slots.size() < kLeastSlots) return "the board needs at least 3 slot positions";
    for (size_t i = 0; i < slots.size(); ++i) {
        const Json* slot = slots[i];
        // The parts are reached by child index, so their order in the template matters. Child 0
        // needs no test of its own, since a child at index 1 implies one before it.
        const Json* icon = slot ? Child(*slot, 2) : nullptr;
        if (!slot || !Component(*slot, "OrderTask") || !Component(*slot, "Button") || !Child(*slot, 1) || !icon ||
            !Component(*icon, "Image"))
            return "slot position " + std::to_string(i) +
                   " needs an OrderTask, a Button and three children (the not-met mark, the selection mark, the icon Image)";
    }
    size_t mostGoods = 0;
    // The goods of an order are counted by entries: "5#8#9" needs three positions. Empty cells are
    // skipped because splitting one would still count as one.
    for (const std::string& cell : Column(root / kOrders, "goods"))
        if (!cell.empty()) mostGoods = std::max(mostGoods, SplitLine(cell, '#').size());
    const std::vector<const Json*> goods = ResolveList(top, fields, "materialRt");
    // Spare positions are fine; just the order with the most goods sets the minimum.
    if (goods.size() < mostGoods)
        return "the board has " + std::to_string(goods.size()) + " goods positions, but an order pays " +
               std::to_string(mostGoods) + " goods";
    for (size_t i = 0; i < goods.size(); ++i) {
        const Json* icon = goods[i] ? Child(*goods[i], 0) : nullptr;
        const Json* count = goods[i] ? Child(*goods[i], 1) : nullptr;
        if (!icon || !Component(*icon, "Image") || !count || !Component(*count, "Text"))
            return "goods position " + std::to_string(i) + " needs an icon Image at child 0 and a count Text at child 1";
    }
    return "";
}

std::string CheckRow(const fs::path& root) {
    // As with the board, a template that yields no root object passes without a message.
    const Json doc = ReadJson(root / kRow);
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) return "";
    const Json& top = doc["root"];
    const Json* icon = Child(top, 0);
    const Json* count = Child(top, 1);
    if (!Component(top, "OrderItem") || !Component(top, "Button") || !icon || !Component(*icon, "Image") || !count ||
        !Component(*count, "Text"))
        return "the row needs an OrderItem and a Button, an icon Image at child 0 and a count Text at child 1";
    return "";
}

// An empty string means the content passes; otherwise the first problem found is returned and the
// later checks do not run. CheckTrucks names the file itself because it searches many, while the
// other two get their fixed path put in front here.
std::string CheckOrders(const std::string& contentDir) {
    const fs::path root(contentDir);
    if (!fs::is_directory(root)) return "";
    if (std::string p = CheckTrucks(root); !p.empty()) return p;
    if (std::string p = CheckBoard(root); !p.empty()) return std::string(kBoard) + ": " + p;
    if (std::string p = CheckRow(root); !p.empty()) return std::string(kRow) + ": " + p;
    return "";
}

// The initializer adds the check during static initialization, so nothing has to call this code by
// name. The variable exists for that side effect and is not read here, hence the attribute.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckOrders);

}  // namespace
