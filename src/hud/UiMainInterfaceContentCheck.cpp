// The packer refuses a main screen template that lacks an element the view takes: the view
// would leave that figure, button or hint out for the whole map scene.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPacker.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Every reference field the view reads.
const char* const kFields[] = {
    "buyButton", "functionSelect", "selectMapButton", "selectMapButton1", "selectMapButton2", "selectMapButton3",
    "handlerButton", "storeButton", "taskButton", "facilitiesButton", "settingButton", "earningsButton", "starsButton",
    "adButton", "receptionBoxButton", "specialServiceButton", "limitActiveIsClickBtn", "rapidChangeButton", "cardButton",
    "statisticsButton", "specialShopButton", "greenBackSumText", "diamondSumText", "goldText", "amText",
    "hourlyEarningsText", "receptionValText", "oxygenText", "bufTimeText", "starRt", "progressImg", "bufRtTf",
    "progressBarParent", "pictureFrameRect", "warehouseRt", "functionParentTf", "leftLowerInterface",
    "rightLowerInterface", "eventManagerTf", "superstratumCanvas", "newFunctionPromptRt", "taskHintImage", "newTask",
    "hintIcoRt", "bunnyGirlStateRt", "rouletteTips", "redDotIco", "taskRedDotIco", "starLevelRedIco", "cardRedIcoRt",
    "truckSchedule", "limitGamble", "gambleIconImg", "notOpenCountdownTxt", "notSceneCountDownTxt", "nextProcessTxt",
    "openProcessBgImg", "openProcessContent", "limitGambleYuRe", "limitGambleNoScene", "limitGambleOpen",
    "limitGambleShow", "activiteRedPoint", "activityEndTime", "limitActiveIsClickBtnSize"};

// Button names the router acts on.
const std::pair<const char*, const char*> kNames[] = {
    {"taskButton", "TaskButton"}, {"selectMapButton1", "SelectMapButton1"}, {"receptionBoxButton", "ReceptionBoxBg"}};

// Children the view reaches by position or name: at least that many, or one of that name.
struct Children {
    // One rule on an object's direct children. The count applies in every entry; the name is
    // tested only where named is not null.
    const char* field;
    size_t least;
    const char* named;
};
// These are minimums, so extra children pass. bunnyGirlStateRt asks for two because
// SetBunnyGirlStateHint switches between child 0 and child 1.
const Children kChildren[] = {{"receptionBoxButton", 4, nullptr}, {"bufRtTf", 1, nullptr},
                              {"newFunctionPromptRt", 1, nullptr}, {"selectMapButton", 1, nullptr},
                              {"selectMapButton1", 1, nullptr},    {"taskButton", 1, nullptr},
                              {"bunnyGirlStateRt", 2, nullptr},    {"eventManagerTf", 1, "EventManager"}};

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as empty text, which
// then fails to parse in CheckMainInterface.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The children of an object in the document itself (value() would hand out a copy).
const Json* ChildList(const Json& object) {
    // The returned pointer aims into the caller's document and is valid only while that document
    // lives unchanged.
    auto it = object.find("children");
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

// Looks at direct children only and takes the first match in document order, so of two siblings
// with one name the later is never found.
const Json* FindChild(const Json& object, const std::string& name) {
    const Json* children = ChildList(object);
    if (!children) return nullptr;
    for (const Json& c : *children)
        if (c.is_object() && c.value("name", std::string()) == name) return &c;
    return nullptr;
}

// The object a reference path below the root leads to.
const Json* Resolve(const Json& root, const std::string& path) {
    // Descends one name per step. For "A/B" the first pass looks up "A" and moves start to 2; the
    // second finds no slash, looks up "B" and sets start to the path's length, which ends the
    // loop. A missing step makes cur null and ends it too. An empty path yields the root itself,
    // so callers who need a real reference must test for that first.
    const Json* cur = &root;
    size_t start = 0;
    while (cur && start < path.size()) {
        const size_t slash = path.find('/', start);
        cur = FindChild(*cur, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return cur;
}

// Null also serves CheckMainInterface as the sign that a document is not a main screen template.
const Json* ViewComponent(const Json& root) {
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return nullptr;
    for (const Json& c : *components)
        if (c.is_object() && c.value("type", std::string()) == "UiMainInterface") return &c;
    return nullptr;
}

// Anything but an object with a string under "ref" becomes an empty path, so malformed references
// need no separate handling by the caller.
std::string RefPath(const Json& value) {
    return value.is_object() && value.contains("ref") && value["ref"].is_string() ? value["ref"].get<std::string>() : "";
}

// Returns the first problem as text, or an empty string when the template passes. The order
// matters: the first loop proves that the fields exist and resolve, and the later loops index
// fields and dereference Resolve without testing again. A field added to kNames or kChildren must
// therefore also stand in kFields.
std::string CheckView(const Json& root) {
    const Json* view = ViewComponent(root);
    const Json fields = view ? view->value("fields", Json::object()) : Json::object();
    for (const char* field : kFields) {
        if (!fields.contains(field) || fields[field].is_null()) return std::string("the view's field '") + field + "' is not set";
        const Json& v = fields[field];
        // A single reference is wrapped as a list of one, so single and array fields go through
        // the same loop.
        std::vector<Json> refs = v.is_array() ? std::vector<Json>(v.begin(), v.end()) : std::vector<Json>{v};
        if (refs.empty()) return std::string("the view's field '") + field + "' lists nothing";
        for (const Json& r : refs) {
            const std::string path = RefPath(r);
            // The empty path needs its own test because Resolve would answer it with the root.
            if (path.empty() || !Resolve(root, path))
                return std::string("the view's field '") + field + "' leads to no object of the template";
        }
    }
    // The comparison is exact, as CreateUiInterfaceOnClick compares its buttonName with these same
    // strings.
    for (const auto& [field, name] : kNames)
        if (Resolve(root, RefPath(fields[field]))->value("name", std::string()) != name)
            return std::string("the view's field '") + field + "' must be the object named '" + name + "'";
    for (const Children& c : kChildren) {
        const Json& target = *Resolve(root, RefPath(fields[c.field]));
        const Json* children = ChildList(target);
        if (!children || children->size() < c.least)
            return std::string("the object of '") + c.field + "' needs at least " + std::to_string(c.least) +
                   (c.least == 1 ? " child" : " children");
        // Reached only once the count holds: an eventManagerTf object with one child of another
        // name fails here, not above.
        if (c.named && !FindChild(target, c.named))
            return std::string("the object of '") + c.field + "' needs a child named '" + c.named + "'";
    }
    // This object is tied to no entry in kFields, so the loops above do not cover it.
    if (!FindChild(root, "PlayerInformation")) return "the root needs a child named 'PlayerInformation'";
    return "";
}

// Every template whose root carries the view; other documents (and content without the main
// screen) pass.
std::string CheckMainInterface(const std::string& contentDir) {
    // Stops at the first faulty template, so a second one shows up only after the first is
    // corrected.
    const fs::path root(contentDir);
    if (!fs::is_directory(root)) return "";
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".blueprint") files.push_back(e.path());
    // Directory iteration has no specified order; sorting makes the same content report the same
    // file each time.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object and is skipped below.
        const Json doc = Json::parse(Read(file), nullptr, false);
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object() || !ViewComponent(doc["root"])) continue;
        if (std::string problem = CheckView(doc["root"]); !problem.empty())
            return fs::relative(file, root).generic_string() + ": " + problem;
    }
    return "";
}

// Initialising this constant is what registers the check; its value is never read here, hence the
// attribute.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckMainInterface);

}  // namespace
