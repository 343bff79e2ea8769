// The packer refuses character content whose rows name a template, material or animation state
// that is not shipped, or a person's step that names no state: a person would walk without a
// head, a prop or a bubble picture, or stand frozen in its last state, and only a log line would
// tell.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Define.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Row = std::map<std::string, std::string>;

constexpr char kTables[] = "Excel/ExcelAsset/";

// A file that cannot be opened gives an empty text, which the JSON readers below turn into a null
// document or an empty set of states.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// An index of the content folder, made by one walk when it is constructed. Files are found by name
// without folder or extension, so it does not matter which subfolder holds them. The walk throws
// when the folder does not exist.
struct Content {
    fs::path root;
    std::map<std::string, fs::path> templates, materials, controllers;  // by file stem

    explicit Content(const fs::path& r) : root(r) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file()) continue;
            const std::string ext = e.path().extension().string(), stem = e.path().stem().string();
            // When two files of one kind share a stem, emplace keeps the one met first.
            if (ext == ".blueprint") templates.emplace(stem, e.path());
            else if (ext == ".material") materials.emplace(stem, e.path());
            else if (ext == ".controller") controllers.emplace(stem, e.path());
        }
    }

    bool HasTable(const char* name) const { return fs::is_regular_file(root / (std::string(kTables) + name + ".csv")); }
    std::string TableFile(const char* name) const { return std::string(kTables) + name + ".csv"; }

    // The rows of a table as column to cell; empty when it is missing or unreadable (the
    // packer's table check reports those).
    std::vector<Row> Rows(const char* name) const {
        std::vector<Row> out;
        std::vector<engine::CsvReader::Record> records;
        int line = 0;
        std::string error;
        if (!engine::CsvReader::Parse(Read(root / TableFile(name)), records, line, error) || records.empty()) return out;
        const auto& header = records.front().cells;
        for (size_t r = 1; r < records.size(); ++r) {
            Row row;
            // A row shorter than the header lacks its last columns altogether, and surplus cells
            // are dropped. The checks below rely on this: a missing column is often passed over
            // where an empty cell is refused.
            for (size_t c = 0; c < header.size() && c < records[r].cells.size(); ++c) row[header[c]] = records[r].cells[c];
            out.push_back(std::move(row));
        }
        return out;
    }

    Json Document(const std::string& templateName) const {
        auto it = templates.find(templateName);
        if (it == templates.end()) return nullptr;
        // The last argument turns exceptions off. Broken text gives a discarded value, which is no
        // object, so the caller gets null just as for an unknown template.
        Json doc = Json::parse(Read(it->second), nullptr, false);
        return doc.is_object() && doc.contains("root") && doc["root"].is_object() ? doc["root"] : Json(nullptr);
    }

    // The states of every layer of the controller.
    std::set<std::string> States(const std::string& controllerName) const {
        std::set<std::string> out;
        auto it = controllers.find(controllerName);
        if (it == controllers.end()) return out;
        Json doc = Json::parse(Read(it->second), nullptr, false);
        if (!doc.is_object()) return out;
        // States of all layers go into one set, so a state counts as present whichever layer holds
        // it. An unknown controller gives an empty set, which fails every test for a state.
        for (const Json& layer : doc.value("layers", Json::array()))
            if (layer.is_object())
                for (const Json& s : layer.value("states", Json::array()))
                    if (s.is_object() && s.contains("name") && s["name"].is_string()) out.insert(s["name"].get<std::string>());
        return out;
    }
};

const Json* Component(const Json& object, const char* type) {
    // Accepts any JSON value, null included, so callers can pass a document that was not found.
    // The pointer it returns goes into the given object, which has to outlive it.
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const Json& c : object["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

const Json* Child(const Json& object, const std::string& path) {
    // Follows direct children one name at a time: "A/B" looks for A under the object, then for B
    // under that A. Among children of the same name the last one is taken, and one missing step
    // gives nullptr.
    const Json* at = &object;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const Json* next = nullptr;
        if (at->is_object() && at->contains("children") && (*at)["children"].is_array())
            for (const Json& c : (*at)["children"])
                if (c.is_object() && c.value("name", "") == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

std::vector<std::string> Materials(const Json* renderer) {
    std::vector<std::string> out;
    if (!renderer || !renderer->contains("fields")) return out;
    const Json& f = (*renderer)["fields"];
    // An entry that is not a text is kept as an empty name, so the number of materials and their
    // positions stay right. A null renderer gives an empty list.
    if (f.is_object() && f.contains("materials") && f["materials"].is_array())
        for (const Json& m : f["materials"]) out.push_back(m.is_string() ? m.get<std::string>() : "");
    return out;
}

std::string ControllerOf(const Json& root) {
    const Json* animator = Component(root, "Animator");
    if (!animator || !animator->contains("fields") || !(*animator)["fields"].is_object()) return "";
    const Json& f = (*animator)["fields"];
    // The order matters: "controller" wins when both fields hold a text, and "controllerName" is
    // used when the first is absent or is no text.
    for (const char* key : {"controller", "controllerName"})
        if (f.contains(key) && f[key].is_string()) return f[key].get<std::string>();
    return "";
}

std::string Get(const Row& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? "" : it->second;
}

// "4#7" gives "4" and "7", and "4##7" has an empty part in the middle. A separator at the end adds
// nothing, and an empty cell gives no parts.
std::vector<std::string> Split(const std::string& cell, char separator) {
    std::vector<std::string> out;
    std::stringstream s(cell);
    std::string part;
    while (std::getline(s, part, separator)) out.push_back(part);
    return out;
}

std::string CheckCharacters(const std::string& contentDir) {
    const Content c{fs::path(contentDir)};
    // Content without the catalogue has no characters to check and passes. Otherwise the first
    // fault found is returned and the rest is not looked at.
    if (!c.HasTable(Define::aiBlueprintFileNameStr)) return "";
    const std::string infosFile = c.TableFile(Define::aiBlueprintFileNameStr);

    // Every catalogued template exists; bodies carry their "Mesh" renderer with a shipped
    // material; bodies, heads and props play the states every step falls back to.
    std::map<std::string, std::set<std::string>> statesOf;  // template to its controller's states
    std::set<std::string> people;                              // bodies and heads
    for (const Row& row : c.Rows(Define::aiBlueprintFileNameStr)) {
        const std::string name = row.count("name") ? row.at("name") : "";
        const std::string where = infosFile + ": row " + Get(row, "id") + ": ";
        const Json root = c.Document(name);
        // A template whose file is broken or has no "root" object is refused here too, as Document
        // gives null for both.
        if (root.is_null()) return where + "the template '" + name + "' is not shipped";
        const std::string type = row.count("type") ? row.at("type") : "";
        const bool human = type == "human", item = type == Define::AIBlueprintType::item;
        if (human && row.count("kind") && row.at("kind") == Define::AIBlueprintType::body) {
            const Json* mesh = Child(root, "Mesh");
            // A missing child, renderer or material field each ends as an empty list, so the one
            // test below covers them all. Of the materials only the first has to be shipped.
            const auto mats = Materials(mesh ? Component(*mesh, "Renderer") : nullptr);
            if (mats.empty() || !c.materials.count(mats.front()))
                return where + "the body '" + name + "' has no \"Mesh\" renderer with a shipped material";
        }
        // Rows of other types need no more than a template that can be read. They enter neither
        // set, so the later tables cannot use them as a person or a prop.
        if (!human && !item) continue;
        const std::string controller = ControllerOf(root);
        std::set<std::string> states = c.States(controller);
        for (const char* must : {"xingzou", "zhanli", "shuijiao"})
            if (!states.count(must))
                return where + "the template '" + name + "' has no animation state '" + must + "' (controller '" +
                       controller + "')";
        if (human) people.insert(name);
        // Filled for people and items alike, and only after the three states were found. The
        // people set is what tells the two apart later.
        statesOf[name] = std::move(states);
    }
    // Gives the first name that lacks the state, or an empty text when all can play it. Each name
    // in people has an entry in statesOf, so the index adds none.
    auto playable = [&](const std::set<std::string>& names, const std::string& state) -> std::string {
        for (const auto& n : names)
            if (!statesOf[n].count(state)) return n;
        return "";
    };

    // These names are fixed in the code, so they are tested apart from the table rows. The first
    // one missing ends the check.
    for (const char* name : {Define::shadowName, Define::moodFrameStr, Define::bubbleFrameStr, "EFF_shuijiao_daren",
                             "EFF_shuijiao_xiaohai"})
        if (!c.templates.count(name)) return infosFile + ": the template '" + std::string(name) + "' is not shipped";
    // The document is a temporary that lasts to the end of this expression. That is long enough
    // because Materials returns copies of the names, not pointers into it.
    if (Materials(Component(c.Document(Define::moodFrameStr), "Renderer")).empty())
        return "Blueprints/" + std::string(Define::moodFrameStr) + ".blueprint: the frame's renderer has no material";
    {
        // Kept in a variable because the picture found below points into it and is used in a later
        // statement.
        const Json speech = c.Document(Define::bubbleFrameStr);
        const Json* picture = Child(speech, "QW1_qipao002/QW1_qipao009");
        if (Materials(picture ? Component(*picture, "Renderer") : nullptr).size() < 2)
            return "Blueprints/" + std::string(Define::bubbleFrameStr) +
                   ".blueprint: \"QW1_qipao002/QW1_qipao009\" needs a renderer with two materials";
    }
    // One set for both lists, so a picture that stands in both is tested once. The action rows
    // below test their bubbles against the same set.
    std::set<std::string> pictures(Define::MoodList.begin(), Define::MoodList.end());
    pictures.insert(Define::BubbleList.begin(), Define::BubbleList.end());
    for (const auto& p : pictures)
        if (!c.materials.count(p)) return infosFile + ": the bubble picture '" + p + "' has no material";

    if (c.HasTable("HotelAIRole"))
        for (const Row& row : c.Rows("HotelAIRole")) {
            const std::string where = c.TableFile("HotelAIRole") + ": row " + Get(row, "id") + ": ";
            // A column the row does not have is skipped, but an empty cell is looked up like any
            // other name and refused.
            for (const char* column : {"role_head", "model_name"})
                if (row.count(column) && !people.count(row.at(column)))
                    return where + column + " '" + row.at(column) + "' is no catalogued head or body";
            if (row.count("role_pic") && !c.materials.count(row.at("role_pic")))
                return where + "the material '" + row.at("role_pic") + "' is not shipped";
        }

    // Stays empty without a prop table, and then any prop named by an action row is refused.
    std::map<std::string, Row> props;
    if (c.HasTable("HotelAIProp"))
        for (const Row& row : c.Rows("HotelAIProp")) {
            const std::string where = c.TableFile("HotelAIProp") + ": row " + Get(row, "id") + ": ";
            const std::string model = row.count("model_name") ? row.at("model_name") : "";
            // An item is a catalogued template with known states that is not among the people, so
            // a body or head named as a prop is refused.
            if (!statesOf.count(model) || people.count(model))
                return where + "the prop '" + model + "' is no catalogued item";
            const std::string anim = row.count("animate_name") ? row.at("animate_name") : "";
            if (!anim.empty()) {
                // A prop's state has to exist twice over: on the item itself, and on each body and
                // head, tested next. An empty cell asks for neither.
                if (!statesOf[model].count(anim)) return where + "the prop '" + model + "' has no state '" + anim + "'";
                if (std::string n = playable(people, anim); !n.empty())
                    return where + "'" + n + "' has no animation state '" + anim + "'";
            }
            props[Get(row, "id")] = row;
        }

    if (c.HasTable("HotelAIAction"))
        for (const Row& row : c.Rows("HotelAIAction")) {
            const std::string id = Get(row, "id");
            const std::string where = c.TableFile("HotelAIAction") + ": row " + id + ": ";
            // A missing column reads as an empty cell, so the optional tests below pass over it,
            // while the last test refuses a person's step without a state.
            auto cell = [&](const char* column) { return row.count(column) ? row.at(column) : std::string(); };
            // Vehicle steps (numbered from 3000) run the vehicle's own animator.
            const bool vehicle = !id.empty() && id[0] == '3';
            // Any person may be given any step, so the state must exist on all bodies and heads.
            // Vehicle steps skip this test and the last one, but their effects, bubbles and props
            // are still checked.
            if (const std::string anim = cell("animate_name"); !vehicle && !anim.empty())
                if (std::string n = playable(people, anim); !n.empty())
                    return where + "'" + n + "' has no animation state '" + anim + "'";
            if (const std::string eff = cell("effect_name"); !eff.empty() && !c.templates.count(eff))
                return where + "the effect '" + eff + "' is not shipped";
            if (const std::string bubble = cell("bubble_name"); !bubble.empty() && !pictures.count(bubble))
                return where + "the bubble '" + bubble + "' is no picture of the mood or bubble lists";
            // Several props are joined with '#': "4#7" needs a row for 4 and one for 7.
            if (const std::string ids = cell("prop_id"); !ids.empty())
                for (const auto& p : Split(ids, '#'))
                    if (!props.count(p)) return where + "the prop " + p + " has no row in \"HotelAIProp\"";
            // A person's step plays its state on body and head; one without would leave them in
            // whatever the step before played.
            if (!vehicle && cell("animate_name").empty()) return where + "the step names no animation state";
        }
    return "";
}

// Registration happens as this variable is initialised. Nothing has to read it afterwards.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckCharacters);

}  // namespace
