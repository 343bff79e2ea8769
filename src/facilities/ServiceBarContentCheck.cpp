// The packer refuses service bar templates that lack what the bar takes: the bar would stand
// unfilled, pay a guest with no figure, or show an empty balloon. Each template is checked when
// the content holds it; the balloon pictures are checked against the main atlas when the
// content holds both.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ContentCheckJson.h"
#include "engine/assets/ContentPacker.h"

namespace {

namespace fs = std::filesystem;
using contentcheck::Child;
using contentcheck::ChildNamed;
using contentcheck::Component;
using contentcheck::Json;
using contentcheck::ReadJson;

constexpr char kBar[] = "Blueprints/eventProgressBar.blueprint";
constexpr char kBalloon[] = "Blueprints/hintBalloons.blueprint";
constexpr char kAmount[] = "Blueprints/EarningsSumText.blueprint";
constexpr char kEffect[] = "Blueprints/EFF_jueseshouyi.blueprint";
constexpr char kAtlas[] = "Atlas/ui_goods.atlas";
// The balloon's frame and the pictures of a refusal and of the chips.
const char* const kBalloonSprites[] = {"icon_frame_tips_dk", "icon_tips_zwbz", "icon_tips_zwzg"};
// The bar's own children are the amount and the balloon, placed by the bar.
const char* const kLayoutGroups[] = {"HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup"};
constexpr int kFilledImage = 3;

// Returns a message for the first missing component, or an empty string when all are there. The
// checks below keep the same convention: empty means accepted.
std::string Needs(const Json& object, const char* where, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (!Component(object, t)) return std::string(where) + " needs the component " + t;
    return "";
}

std::string CheckBar(const Json& root) {
    if (std::string p = Needs(root, "the root", {"RectTransform", "Image", "EventProgressBar"}); !p.empty()) return p;
    for (const char* group : kLayoutGroups)
        if (Component(root, group))
            return std::string("the root must not carry a ") + group +
                   ": the bar places its amount and its balloon itself";
    const Json* fill = ChildNamed(root, "progressBarImg");
    if (!fill) return "the root needs a child named 'progressBarImg'";
    const Json* image = Component(*fill, "Image");
    if (!image) return "'progressBarImg' needs an Image";
    // An Image without "fields" gets an empty object here, so it is refused by the type test below
    // and does not throw.
    const Json fields = image->value("fields", Json::object());
    // The integer test comes before get<int>, which would throw on text. A type written as 3.0 is
    // refused too, since it is parsed as a floating-point number.
    if (!fields.contains("type") || !fields["type"].is_number_integer() || fields["type"].get<int>() != kFilledImage)
        return "the Image of 'progressBarImg' must be of the filled type (3) to show the progress";
    return "";
}

std::string CheckBalloon(const Json& root) {
    if (std::string p = Needs(root, "the root", {"RectTransform", "Image"}); !p.empty()) return p;
    // The picture is found by position, so a child inserted ahead of it becomes the one that is
    // checked.
    const Json* picture = Child(root, 0);
    if (!picture || !Component(*picture, "Image")) return "the first child needs an Image (the balloon's picture)";
    return "";
}

std::string CheckAmount(const Json& root) { return Needs(root, "the root", {"RectTransform", "Text"}); }

std::string CheckEffect(const Json& root) { return Needs(root, "the root", {"RectTransform"}); }

// An atlas that is not an object, or has no "sprites" array, passes unexamined; names are demanded
// only of a list that exists.
std::string CheckAtlas(const Json& atlas) {
    auto sprites = atlas.is_object() ? atlas.find("sprites") : atlas.end();
    if (!atlas.is_object() || sprites == atlas.end() || !sprites->is_array()) return "";
    for (const char* name : kBalloonSprites) {
        bool found = false;
        // value() throws on anything but an object, so other entries are ruled out first.
        for (const Json& s : *sprites) found = found || (s.is_object() && s.value("name", std::string()) == name);
        if (!found) return std::string("the balloon's picture '") + name + "' is missing";
    }
    return "";
}

// Stops at the first problem and puts the file in front of it, as in
// "Blueprints/hintBalloons.blueprint: the root needs the component Image".
std::string CheckServiceBar(const std::string& contentDir) {
    const fs::path root(contentDir);
    if (!fs::is_directory(root)) return "";
    // Pairs each template with its check; the loop below treats all of them alike, so another
    // template needs only a constant, a function and an entry here.
    const struct {
        const char* path;
        std::string (*check)(const Json& root);
    } templates[] = {{kBar, CheckBar}, {kBalloon, CheckBalloon}, {kAmount, CheckAmount}, {kEffect, CheckEffect}};
    for (const auto& t : templates) {
        const Json doc = ReadJson(root / t.path);
        // A document without a root object is skipped and not reported: the check judges what a
        // template contains, not whether it is present.
        if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) continue;
        if (std::string problem = t.check(doc["root"]); !problem.empty()) return std::string(t.path) + ": " + problem;
    }
    // The pictures matter only to the balloon, so content without that template is not held to
    // them.
    if (fs::exists(root / kBalloon))
        if (std::string problem = CheckAtlas(ReadJson(root / kAtlas)); !problem.empty())
            return std::string(kAtlas) + ": " + problem;
    return "";
}

// The initialiser exists for its side effect: it registers the check during static initialisation,
// before the packer can run from main. Nothing reads the variable itself.
[[maybe_unused]] const bool g_registered = engine::ContentPacker::AddCheck(CheckServiceBar);

}  // namespace
