/*
 * Converts map layouts between JSON text and MapInfo records. Parse turns text into JSON and hands
 * it to FromJson, which walks the regions with a Reader; ToJson writes the same keys back. Reading
 * is lenient: a missing or null field keeps its default, a field of the wrong kind also does but
 * is reported, and a list element that is no object is skipped. Reports go to an optional list of
 * problems, so a true result means only that the top level was an object.
 */
#include "world/MapInfo.h"

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// Keeps a badly broken layout from flooding the list. Reader adds at most 32 problems and one
// closing notice.
constexpr size_t kMaxProblems = 32;

// Reads single fields into records that already hold their defaults. The "where" text passed along
// names the place in the layout for the messages.
class Reader {
public:
    // The list is borrowed, not owned, and may be null; reading then works the same without
    // reports.
    Reader(std::vector<std::string>* problems) : problems_(problems) {}

    void Problem(const std::string& where, const char* key, const char* expected) {
        if (!problems_) return;
        // The 33rd entry is the notice itself. After it the size is past the limit, so neither
        // branch adds anything more.
        if (problems_->size() < kMaxProblems)
            problems_->push_back(where + ": '" + key + "' is not " + expected);
        else if (problems_->size() == kMaxProblems)
            problems_->push_back("more problems not listed");
    }

    // Accepts whole numbers that fit an int, also when written with a fraction part: 3.0 is read
    // as 3. Both 3.5 and 2147483648 are reported and leave out unchanged.
    void Int(const Json& o, const char* key, int& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        if (it->is_number_integer()) {
            // Unsigned values are fetched as uint64_t, because one above the int64_t maximum would
            // turn negative and could slip through the range test.
            auto v = it->is_number_unsigned() ? static_cast<long double>(it->get<uint64_t>())
                                              : static_cast<long double>(it->get<int64_t>());
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(v);
                return;
            }
        } else if (it->is_number_float()) {
            double d = it->get<double>();
            // Infinity and NaN are ruled out, then fractions, then the range, all before the cast,
            // which is undefined for a double outside the range of int.
            if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
                d <= std::numeric_limits<int>::max()) {
                out = static_cast<int>(d);
                return;
            }
        }
        Problem(where, key, "an integer");
    }
    void Bool(const Json& o, const char* key, bool& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Problem(where, key, "true or false");
    }
    void Text(const Json& o, const char* key, std::string& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        if (it->is_string()) out = it->get<std::string>();
        else Problem(where, key, "a text");
    }
    // The list under the key, or nullptr (reported when present but no list).
    const Json* List(const Json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return nullptr;
        if (it->is_array()) return &*it;
        Problem(where, key, "a list");
        return nullptr;
    }
    // False tells the caller to skip the value. At the limit this adds nothing, not even the
    // notice, which Problem alone writes.
    bool Object(const Json& v, const std::string& where) {
        if (v.is_object()) return true;
        if (problems_ && problems_->size() < kMaxProblems) problems_->push_back(where + ": not an object, skipped");
        return false;
    }

    void Cell(const Json& j, AreaMeshData& c, const std::string& where) {
        Int(j, "x", c.x, where);
        Int(j, "y", c.y, where);
        Int(j, "z", c.z, where);
        Text(j, "name", c.name, where);
    }
    void Item(const Json& j, ItemInfo& i, const std::string& where) {
        Int(j, "ModelType", i.ModelType, where);
        Int(j, "ItemID", i.ItemID, where);
        Int(j, "ModelKeyID", i.ModelKeyID, where);
        Int(j, "ModelLevel", i.ModelLevel, where);
        Text(j, "StartPosition", i.StartPosition, where);
        Text(j, "StartRotation", i.StartRotation, where);
        Text(j, "StartScale", i.StartScale, where);
        Text(j, "RelationID", i.RelationID, where);
        Text(j, "RegionName", i.RegionName, where);
    }
    // Facilities, way points and NPC points share this one reader, as all three lists hold
    // ItemInfo records.
    void Items(const Json& o, const char* key, std::vector<ItemInfo>& out, const std::string& where) {
        const Json* list = List(o, key, where);
        if (!list) return;
        for (size_t n = 0; n < list->size(); ++n) {
            // The index is the position in the JSON list, for example "region
            // 'Hall'/MapItemData[2]". After a skipped element the position in out is lower, so the
            // message still points to the right place in the layout.
            std::string at = where + "/" + key + "[" + std::to_string(n) + "]";
            if (!Object((*list)[n], at)) continue;
            ItemInfo item;
            Item((*list)[n], item, at);
            out.push_back(std::move(item));
        }
    }
    void Cells(const Json& o, const char* key, std::vector<AreaMeshData>& out, const std::string& where) {
        const Json* list = List(o, key, where);
        if (!list) return;
        for (size_t n = 0; n < list->size(); ++n) {
            std::string at = where + "/" + key + "[" + std::to_string(n) + "]";
            if (!Object((*list)[n], at)) continue;
            AreaMeshData cell;
            Cell((*list)[n], cell, at);
            out.push_back(std::move(cell));
        }
    }

private:
    std::vector<std::string>* problems_;
};

Json CellJson(const AreaMeshData& c) {
    Json j = Json::object();
    j["x"] = c.x;
    j["y"] = c.y;
    j["z"] = c.z;
    j["name"] = c.name;
    return j;
}

// Keys are written in the order of these lines, since ordered_json keeps insertion order. A new
// field has to be added both here and in Reader::Item, or it is lost when a layout is read and
// saved.
Json ItemJson(const ItemInfo& i) {
    Json j = Json::object();
    j["ModelType"] = i.ModelType;
    j["ItemID"] = i.ItemID;
    j["ModelKeyID"] = i.ModelKeyID;
    j["ModelLevel"] = i.ModelLevel;
    j["StartPosition"] = i.StartPosition;
    j["StartRotation"] = i.StartRotation;
    j["StartScale"] = i.StartScale;
    j["RelationID"] = i.RelationID;
    j["RegionName"] = i.RegionName;
    return j;
}

Json ItemsJson(const std::vector<ItemInfo>& list) {
    Json items = Json::array();
    for (const auto& i : list) items.push_back(ItemJson(i));
    return items;
}

}  // namespace

// Any object counts as an item, even an empty one, which gives the defaults. On false, out holds
// the defaults as well.
bool ItemInfo::FromJson(const Json& json, ItemInfo& out, std::vector<std::string>* problems) {
    out = ItemInfo{};
    Reader r(problems);
    if (!r.Object(json, "item")) return false;
    r.Item(json, out, "item");
    return true;
}

bool MapInfo::FromJson(const Json& json, MapInfo& out, std::vector<std::string>* problems) {
    // Clears what the caller passed in, so no regions of an earlier layout remain, whether reading
    // succeeds or not.
    out = MapInfo{};
    if (!json.is_object()) {
        if (problems) problems->push_back("the layout is not a JSON object");
        return false;
    }
    Reader r(problems);
    r.Text(json, "MapMeshLength", out.MapMeshLength, "MapInfo");
    r.Text(json, "MapMeshWidth", out.MapMeshWidth, "MapInfo");
    const Json* regions = r.List(json, "SaveRegionInfo", "MapInfo");
    // A layout without a region list is accepted and simply has no regions.
    if (!regions) return true;
    for (size_t n = 0; n < regions->size(); ++n) {
        const Json& rj = (*regions)[n];
        std::string where = "region[" + std::to_string(n) + "]";
        if (!r.Object(rj, where)) continue;
        RegionSaveInfo region;
        r.Text(rj, "RegionName", region.RegionName, where);
        // From here on messages use the region's name, which is easier to find than its index;
        // unnamed regions keep the "region[n]" form.
        if (!region.RegionName.empty()) where = "region '" + region.RegionName + "'";
        r.Int(rj, "RegionLevel", region.RegionLevel, where);
        r.Cells(rj, "AreaMeshData", region.AreaMeshData, where);
        r.Items(rj, "MapItemData", region.MapItemData, where);
        r.Items(rj, "MovePointData", region.MovePointData, where);
        r.Items(rj, "NpcPointData", region.NpcPointData, where);
        r.Bool(rj, "Look", region.Look, where);
        r.Bool(rj, "BeFullOf", region.BeFullOf, where);
        r.Int(rj, "ShowLevel", region.ShowLevel, where);
        out.SaveRegionInfo.push_back(std::move(region));
    }
    return true;
}

bool MapInfo::Parse(const std::string& text, MapInfo& out, std::vector<std::string>* problems) {
    // The reset comes before parsing, so text that is not JSON leaves an empty layout too.
    out = MapInfo{};
    // Exceptions are turned off, so a syntax error shows up as a discarded value and becomes a
    // false result.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        if (problems) problems->push_back("the layout is not valid JSON");
        return false;
    }
    return FromJson(json, out, problems);
}

// Writes every field, defaults included. Keys that the reader does not know are not kept in
// MapInfo, so reading a layout and saving it drops them.
MapInfo::Json MapInfo::ToJson() const {
    Json regions = Json::array();
    for (const auto& region : SaveRegionInfo) {
        Json rj = Json::object();
        rj["RegionName"] = region.RegionName;
        rj["RegionLevel"] = region.RegionLevel;
        // Starts as an array, so a region without cells is written as [] and not as null.
        Json cells = Json::array();
        for (const auto& c : region.AreaMeshData) cells.push_back(CellJson(c));
        rj["AreaMeshData"] = std::move(cells);
        rj["MapItemData"] = ItemsJson(region.MapItemData);
        rj["MovePointData"] = ItemsJson(region.MovePointData);
        rj["NpcPointData"] = ItemsJson(region.NpcPointData);
        rj["Look"] = region.Look;
        rj["BeFullOf"] = region.BeFullOf;
        rj["ShowLevel"] = region.ShowLevel;
        regions.push_back(std::move(rj));
    }
    Json j = Json::object();
    j["SaveRegionInfo"] = std::move(regions);
    j["MapMeshLength"] = MapMeshLength;
    j["MapMeshWidth"] = MapMeshWidth;
    return j;
}
