/*
 * Walks the JSON of templates and scenes and reports each text whose colour stands out too little
 * from the images behind it. Problems gathers and parses the files, ProblemsInDocument starts a
 * Walker at each root object, and Walker::Visit goes down the tree carrying the list of images
 * drawn so far. Judge picks from that list the layers that cover a text, Behind flattens them to
 * one opaque colour, and the ratio against it decides. Whatever cannot be worked out, such as a
 * rectangle, a colour or a shipped sprite, travels as an empty optional or an unknown layer, so
 * doubt leads to no report rather than a wrong one.
 */
#include "engine/assets/TextContrastCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Math.h"
#include "engine/render/ColorContrast.h"
#include "engine/render/PlaceholderArt.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

// Gives the first component of the type, or nullptr when that one is disabled, even if another of
// the same type follows. Callers therefore treat a disabled component as absent: a disabled Image
// adds no layer and a disabled layout group places nothing.
const Json* Component(const Json& object, const char* type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (const Json& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) {
            if (c.contains("enabled") && c["enabled"].is_boolean() && !c["enabled"].get<bool>()) return nullptr;
            return &c;
        }
    return nullptr;
}

// Returns a reference, so the fallback is a static object that outlives the call. A component
// without usable fields reads as one with every field at its default.
const Json& Fields(const Json& component) {
    static const Json kEmpty = Json::object();
    auto it = component.find("fields");
    return it != component.end() && it->is_object() ? *it : kEmpty;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A colour field as documents write it; white (the graphics' default) when absent, nothing
// when it cannot be read (the document check reports that).
std::optional<Color> ColorField(const Json& fields) {
    auto it = fields.find("color");
    if (it == fields.end()) return Color::White();
    if (it->is_string()) {
        const std::string t = it->get<std::string>();
        // Seven characters are "#RRGGBB" and nine add the alpha.
        if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
        float c[4] = {0, 0, 0, 1};
        // Runs three or four times, so without alpha digits c[3] keeps its 1. For "#80FF00", k = 0
        // reads '8' and '0', giving 8 * 16 + 0 = 128 and a red of about 0.502.
        for (size_t k = 0; k < (t.size() - 1) / 2; ++k) {
            int hi = HexDigit(t[1 + 2 * k]), lo = HexDigit(t[2 + 2 * k]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t k = 0; k < it->size(); ++k) {
            if (!(*it)[k].is_number()) return std::nullopt;
            c[k] = (*it)[k].get<float>();
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    return std::nullopt;
}

// Anything but an array of exactly two numbers falls back whole; a half-readable vector is never
// mixed with the default.
Vector2 VectorField(const Json& fields, const char* name, Vector2 fallback) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

// Where an object's rectangle lies in its parent's, as RectTransform places it.
Rect PlaceIn(const Json& object, Rect parent) {
    // Without an enabled RectTransform the object takes up its parent's whole rectangle.
    const Json* rt = Component(object, "RectTransform");
    if (!rt) return parent;
    const Json& f = Fields(*rt);
    const Vector2 anchorMin = VectorField(f, "anchorMin", {0.5f, 0.5f});
    const Vector2 anchorMax = VectorField(f, "anchorMax", {0.5f, 0.5f});
    const Vector2 pivot = VectorField(f, "pivot", {0.5f, 0.5f});
    const Vector2 position = VectorField(f, "anchoredPosition", {0, 0});
    const Vector2 sizeDelta = VectorField(f, "sizeDelta", {100, 100});
    // The anchors mark out a span of the parent, sizeDelta is added to that span, and the pivot
    // point is set at the same fraction of the span, moved by the position. In a 1080 wide parent,
    // anchors 0 to 1, pivot 0.5 and a sizeDelta of -40 give a width of 1040 with the pivot at 540,
    // so x is 540 - 520 = 20. With all defaults the object is 100 wide at x = 540 - 50 = 490.
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 span{(anchorMax.x - anchorMin.x) * parent.width, (anchorMax.y - anchorMin.y) * parent.height};
    const Vector2 size{span.x + sizeDelta.x, span.y + sizeDelta.y};
    const Vector2 at{lo.x + span.x * pivot.x + position.x, lo.y + span.y * pivot.y + position.y};
    return {at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y};
}

// The small margin keeps float rounding from rejecting two rectangles that share an edge.
bool Holds(Rect outer, Rect inner) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

bool PlacesChildren(const Json& object) {
    return Component(object, "HorizontalLayoutGroup") || Component(object, "VerticalLayoutGroup") ||
           Component(object, "GridLayoutGroup");
}

bool IsActive(const Json& object) {
    auto it = object.find("active");
    return it == object.end() || !it->is_boolean() || it->get<bool>();
}

// One image of the stack behind a text; `known` is false for a sprite that ships.
struct Layer {
    Color color;
    bool known = true;
    bool partial = false;  // a filled image showing only part of itself
};

// Nothing means the object draws no image; a layer with `known` false means it draws one whose
// colour cannot be told. The difference matters, as the first is ignored while the second can stop
// a text from being judged.
std::optional<Layer> LayerOf(const Json& object, const TextContrastCheck::SpriteShips& ships) {
    const Json* image = Component(object, "Image");
    if (!image) return std::nullopt;
    const Json& f = Fields(*image);
    std::optional<Color> color = ColorField(f);
    if (!color) return Layer{{}, false};
    Layer layer{*color};
    auto sprite = f.find("sprite");
    if (sprite != f.end() && sprite->is_string() && !sprite->get<std::string>().empty()) {
        const std::string name = sprite->get<std::string>();
        // With an empty `ships` function each named sprite counts as not shipped and takes the
        // placeholder's tint.
        if (ships && ships(name))
            layer.known = false;
        else
            layer.color = ColorContrast::Tint(*color, PlaceholderArt::PanelColor(name));
    }
    if (f.value("type", 0) == 3 && f.contains("fillAmount") && f["fillAmount"].is_number() &&
        f["fillAmount"].get<float>() < 1)
        layer.partial = true;
    return layer;
}

// The opaque colour of the stack from its top down to the first opaque layer; nothing when it
// is not known. `skipTop` leaves out the top layer (what a partly filled top image uncovers).
std::optional<Color> Behind(const std::vector<Layer>& layers, bool skipTop) {
    std::vector<Layer> shown;
    // Fully transparent layers show nothing and are dropped. Unknown ones stay whatever their
    // colour says, as it does not describe what they draw.
    for (const Layer& l : layers)
        if (!l.known || l.color.a > 0) shown.push_back(l);
    if (skipTop && !shown.empty()) shown.pop_back();
    // Find the lowest layer that matters: the topmost opaque one or an unknown one.
    size_t base = shown.size();
    // Searches from the top, so an unknown layer hidden under an opaque one is never reached and
    // does no harm. The test decrements even when it fails, so with no opaque layer, or no layers
    // at all, base wraps to the largest size_t, which the check after the loop catches.
    while (base-- > 0) {
        if (!shown[base].known) return std::nullopt;
        if (shown[base].color.a >= 0.999f) break;
    }
    if (base >= shown.size()) return std::nullopt;  // translucent all the way down
    Color c = shown[base].color;
    c.a = 1;
    // Blends upwards from the opaque base, each layer over the result so far. For opaque black
    // under half-transparent white, base is 0 and only the white is blended on.
    for (size_t i = base + 1; i < shown.size(); ++i) c = ColorContrast::Over(shown[i].color, c);
    return c;
}

// Clamping keeps each channel to two digits, so the text always fits the 8 bytes: '#', six digits
// and the terminator. Alpha is left out.
std::string Hex(Color c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

// An image drawn before the objects below it: an ancestor's (no rectangle: it encloses them)
// or an earlier sibling's, which lies behind a text only where its rectangle holds the text's.
struct Entry {
    Layer layer;
    std::optional<Rect> rect;
};

// Holds references only, so the sprite test and the problem list must outlive it. Problems are
// added parent first, then children in order.
struct Walker {
    const TextContrastCheck::SpriteShips& ships;
    std::vector<std::string>& problems;

    // `drawn` holds the images drawn before this object, bottom first; `parentRect` is the
    // parent's rectangle, nothing when it is not known.
    void Visit(const Json& object, const std::string& path, std::vector<Entry> drawn, std::optional<Rect> parentRect,
               bool placedByGroup) {
        if (!object.is_object() || object.contains("template")) return;
        std::optional<Rect> rect;
        // An unknown rectangle is passed on as the children's parent rectangle, so the whole
        // subtree below a group's child has none either.
        if (parentRect && !placedByGroup) rect = PlaceIn(object, *parentRect);
        // Judged before the object's own image joins the list: that image lies behind the
        // children, not behind a text on the same object.
        Judge(object, path, drawn, rect);
        if (std::optional<Layer> own = LayerOf(object, ships)) drawn.push_back({*own, std::nullopt});
        auto children = object.find("children");
        if (children == object.end() || !children->is_array()) return;
        const bool group = PlacesChildren(object);
        for (const Json& child : *children) {
            if (!child.is_object()) continue;
            const std::string name = child.value("name", std::string(child.contains("template") ? "(template)" : "?"));
            // The list goes in by value, so images added inside the child's subtree do not leak to
            // its siblings.
            Visit(child, path + "/" + name, drawn, rect, group);
            // Only after the child's visit does its image count, and then just for later siblings.
            // An inactive child is still visited itself, but hides nothing behind others.
            if (!rect || group || !IsActive(child) || child.contains("template")) continue;
            if (std::optional<Layer> l = LayerOf(child, ships)) drawn.push_back({*l, PlaceIn(child, *rect)});
        }
    }

    void Judge(const Json& object, const std::string& path, const std::vector<Entry>& drawn, std::optional<Rect> rect) {
        const Json* text = Component(object, "Text");
        if (!text) return;
        std::optional<Color> color = ColorField(Fields(*text));
        if (!color || color->a <= 0) return;
        std::vector<Layer> layers;
        // Entries without a rectangle are ancestors and always count; a sibling's counts only when
        // both rectangles are known and it holds the text's.
        for (const Entry& e : drawn)
            if (!e.rect || (rect && Holds(*e.rect, *rect))) layers.push_back(e.layer);
        float worst = 100;
        Color against;
        bool judged = false;
        const bool partialTop = !layers.empty() && layers.back().partial;
        // A partly filled top image leaves some of the text over what lies below it, so the stack
        // is tried with and without that layer and the lower ratio counts. If one pass has no
        // known colour, the other can still judge.
        for (bool skipTop : {false, true}) {
            if (skipTop && !partialTop) break;
            std::optional<Color> behind = Behind(layers, skipTop);
            if (!behind) continue;
            // The text's own alpha is blended in first, as a translucent text shows less contrast
            // than its plain colour would.
            const float ratio = ColorContrast::Ratio(ColorContrast::Over(*color, *behind), *behind);
            judged = true;
            if (ratio < worst) {
                worst = ratio;
                against = *behind;
            }
        }
        if (!judged || worst >= ColorContrast::kMinimumTextRatio) return;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f:1", worst);
        problems.push_back(path + ": the text " + Hex(*color) + " has a contrast of " + buf + " against " +
                           Hex(against) + ", needs 4.5:1");
    }
};

// A file that cannot be opened reads as an empty string, which does not parse and so is skipped by
// Problems.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Objects without a name appear as "?" in the path. A document holding both a root and objects has
// both checked, each root object starting with no images behind it.
std::vector<std::string> TextContrastCheck::ProblemsInDocument(const Json& document, const SpriteShips& ships) {
    std::vector<std::string> problems;
    if (!document.is_object()) return problems;
    Walker w{ships, problems};
    const Rect screen{0, 0, kReferenceWidth, kReferenceHeight};
    // A template's root is placed in a full-screen parent; a scene's objects are roots.
    if (auto root = document.find("root"); root != document.end() && root->is_object())
        w.Visit(*root, root->value("name", std::string("?")), {}, screen, false);
    if (auto objects = document.find("objects"); objects != document.end() && objects->is_array())
        for (const Json& o : *objects)
            if (o.is_object()) w.Visit(o, o.value("name", std::string("?")), {}, screen, false);
    return problems;
}

std::vector<std::string> TextContrastCheck::Problems(const std::string& contentDir) {
    std::vector<std::string> problems;
    const fs::path root(contentDir);
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return problems;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".blueprint" || ext == ".scene")) files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the report, and the one problem Check picks,
    // the same from run to run.
    std::sort(files.begin(), files.end());
    const fs::path sprites = root / "Sprites";
    // Only a file directly in Sprites counts: "Icon" looks for Sprites/Icon.png, while a name with
    // a slash or backslash never ships. A file system error counts as not shipped.
    SpriteShips ships = [&sprites](const std::string& name) {
        std::error_code e;
        return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
               fs::is_regular_file(sprites / (name + ".png"), e);
    };
    for (const fs::path& file : files) {
        // The last argument turns parse exceptions off; bad JSON comes back as a discarded value
        // instead.
        const Json doc = Json::parse(ReadFile(file), nullptr, false);
        if (doc.is_discarded()) continue;  // the document check reports it
        for (const std::string& p : ProblemsInDocument(doc, ships))
            problems.push_back(fs::relative(file, root).generic_string() + ": " + p);
    }
    return problems;
}

// An empty string means that no problem was found. The whole folder is checked even though only
// the first problem is returned.
std::string TextContrastCheck::Check(const std::string& contentDir) {
    std::vector<std::string> problems = Problems(contentDir);
    return problems.empty() ? std::string() : problems.front();
}

}  // namespace engine
