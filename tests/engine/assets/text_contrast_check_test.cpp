/*
 * Checks that texts on pages are judged readable against what is drawn behind them, at a contrast
 * of 4.5:1. Small helpers nest JSON objects into documents, which go to ProblemsInDocument along
 * with a predicate telling which sprites have a picture; the number of problems and their wording
 * are compared. A background counts only when its colour is known, so several cases expect silence
 * rather than a verdict. The later tests run the same judgement over the files of a temporary
 * content folder, then over the project's own content.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/TextContrastCheck.h"

using engine::TextContrastCheck;
using Json = nlohmann::json;

namespace {

// Objects of a page: a full-screen rectangle or one at {x, y, w, h} from the parent's lower
// left, with an image or a text of the colour given.
Json Full(const std::string& name) {
    // Anchors at the parent's two corners with a zero sizeDelta give a rectangle as large as the
    // parent, whatever its size.
    return {{"name", name},
            {"components", Json::array({{{"type", "RectTransform"},
                                          {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}})},
            {"children", Json::array()}};
}
// With both anchors and the pivot at the lower left, anchoredPosition is that corner and sizeDelta
// the plain size: an image at 50, 50 of 400 by 200 spans x 50 to 450 and y 50 to 250.
Json At(const std::string& name, float x, float y, float w, float h) {
    return {{"name", name},
            {"components", Json::array({{{"type", "RectTransform"},
                                          {"fields",
                                           {{"anchorMin", {0, 0}},
                                            {"anchorMax", {0, 0}},
                                            {"pivot", {0, 0}},
                                            {"anchoredPosition", {x, y}},
                                            {"sizeDelta", {w, h}}}}}})},
            {"children", Json::array()}};
}
// An empty colour or sprite leaves the field out instead of writing an empty string, so the check
// has to apply its own default. The object is taken by value, so the caller's copy stays as it
// was.
Json WithImage(Json o, const std::string& color, const std::string& sprite = "") {
    Json fields = Json::object();
    if (!color.empty()) fields["color"] = color;
    if (!sprite.empty()) fields["sprite"] = sprite;
    o["components"].push_back({{"type", "Image"}, {"fields", fields}});
    return o;
}
Json WithText(Json o, const std::string& color) {
    Json fields = {{"text", "123"}, {"fontSize", 30}};
    if (!color.empty()) fields["color"] = color;
    o["components"].push_back({{"type", "Text"}, {"fields", fields}});
    return o;
}
// Children are appended in the order given, and that order is the drawing order: an image listed
// before a label lies behind it, one listed after it lies over it.
Json Add(Json parent, std::vector<Json> children) {
    for (Json& c : children) parent["children"].push_back(std::move(c));
    return parent;
}
Json Page(Json root) { return {{"kind", "template"}, {"root", std::move(root)}}; }
// The label spans x 100 to 300 and y 100 to 160. The sibling cases depend on this: an image
// starting at x 400 misses it, one from x 50 to 450 covers it.
Json Label(const std::string& color) { return WithText(At("Label", 100, 100, 200, 60), color); }

const std::string kDark = "#1A1A1A";
const std::string kWhite = "#FFFFFF";

// Only this one name counts as having a picture; for another sprite name the check assumes a
// placeholder panel, whose colour it can judge.
bool Ships(const std::string& name) { return name == "shipped_art"; }

}  // namespace

TEST(TextContrastCheckTest, JudgesATextAgainstTheImagesDrawnBehindIt) {
    struct Case {
        const char* name;
        Json document;
        size_t problems;
    };
    // The dimmed cases put black of alpha 0x99, or 0.6, over white: each channel becomes 0.4 * 255
    // = 102. White text on that grey has about 5.7:1 and passes, while #1A1A1A has about 3.0:1 and
    // fails. The mix has to be made on the colour values as written; mixed as linear light the
    // grey would be lighter and white text would fail too. Black text of alpha 0x40 blends to
    // about 191 on white, only some 1.8:1.
    const Case cases[] = {
        {"nothing known behind", Page(Add(Full("Page"), {Label(kWhite)})), 0},
        {"white on the default white image", Page(Add(WithImage(Full("Page"), ""), {Label("")})), 1},
        {"dark on white", Page(Add(WithImage(Full("Page"), kWhite), {Label(kDark)})), 0},
        {"the nearest ancestor counts",
         Page(Add(WithImage(Full("Page"), "#000000"), {Add(WithImage(Full("Panel"), kWhite), {Label(kWhite)})})), 1},
        {"a placeholder panel behind white text", Page(Add(WithImage(Full("Page"), "", "zjm_btn_bg"), {Label(kWhite)})), 1},
        {"a placeholder panel behind dark text", Page(Add(WithImage(Full("Page"), "", "zjm_btn_bg_02"), {Label(kDark)})), 0},
        {"a dark tint darkens the placeholder",
         Page(Add(WithImage(Full("Page"), "#404040", "zjm_btn_bg"), {Label(kWhite)})), 0},
        {"a sprite that ships is not known", Page(Add(WithImage(Full("Page"), "", "shipped_art"), {Label(kWhite)})), 0},
        {"an earlier sibling that covers the text",
         Page(Add(Full("Page"), {WithImage(At("Back", 50, 50, 400, 200), kWhite), Label(kWhite)})), 1},
        {"a later sibling is drawn over it",
         Page(Add(Full("Page"), {Label(kWhite), WithImage(At("Over", 50, 50, 400, 200), kWhite)})), 0},
        {"an earlier sibling beside it",
         Page(Add(Full("Page"), {WithImage(At("Beside", 400, 50, 400, 200), kWhite), Label(kWhite)})), 0},
        {"an earlier sibling of an ancestor",
         Page(Add(Full("Page"), {WithImage(At("Back", 0, 0, 1080, 400), kWhite), Add(Full("Holder"), {Label(kWhite)})})),
         1},
        {"dimmed white reads white text",
         Page(Add(WithImage(Full("Page"), kWhite), {Add(WithImage(Full("Dim"), "#00000099"), {Label(kWhite)})})), 0},
        {"dimmed white does not read dark text",
         Page(Add(WithImage(Full("Page"), kWhite), {Add(WithImage(Full("Dim"), "#00000099"), {Label(kDark)})})), 1},
        {"a translucent layer over nothing known", Page(Add(WithImage(Full("Page"), "#00000099"), {Label(kDark)})), 0},
        {"a clear image is not drawn",
         Page(Add(WithImage(Full("Page"), kWhite), {Add(WithImage(Full("Blocker"), "#FFFFFF00"), {Label(kWhite)})})), 1},
        {"a text of alpha 0 is not shown", Page(Add(WithImage(Full("Page"), kWhite), {Label("#FFFFFF00")})), 0},
        {"a faint text blends into the background", Page(Add(WithImage(Full("Page"), kWhite), {Label("#00000040")})), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems = TextContrastCheck::ProblemsInDocument(c.document, Ships);
        EXPECT_EQ(problems.size(), c.problems);
        for (const std::string& p : problems) EXPECT_NE(p.find("needs 4.5:1"), std::string::npos) << p;
    }
}

TEST(TextContrastCheckTest, PagesSwitchedOffAndListsAreJudgedByWhatIsKnown) {
    Json hidden = Add(WithImage(Full("Panel"), kWhite), {Label(kWhite)});
    hidden["active"] = false;
    auto problems = TextContrastCheck::ProblemsInDocument(Page(Add(Full("Page"), {hidden})), Ships);
    ASSERT_EQ(problems.size(), 1u) << "a page the game switches on later is judged";
    // rfind with position 0 matches only at the start, so the message must open with the object's
    // path. Equal colours give (1 + 0.05) / (1 + 0.05) = 1.00.
    EXPECT_EQ(problems[0].rfind("Page/Panel/Label: the text #FFFFFF has a contrast of 1.00:1 against #FFFFFF", 0), 0u)
        << problems[0];

    // A sibling switched off is not drawn behind the text.
    Json off = WithImage(At("Back", 50, 50, 400, 200), kWhite);
    // The same rectangle causes a problem in the table above when active, so the empty result here
    // comes from the switch alone.
    off["active"] = false;
    EXPECT_TRUE(TextContrastCheck::ProblemsInDocument(Page(Add(Full("Page"), {off, Label(kWhite)})), Ships).empty());

    // In a list the rows' places are not known: only the ancestors count.
    Json list = Full("List");
    list["components"].push_back({{"type", "VerticalLayoutGroup"}});
    list = Add(list, {WithImage(At("Row", 50, 50, 400, 200), kWhite), Label(kWhite)});
    EXPECT_TRUE(TextContrastCheck::ProblemsInDocument(Page(Add(Full("Page"), {list})), Ships).empty());
    // An image on the list itself is an ancestor of the label and needs no row positions, so the
    // white label is now reported.
    Json paintedList = WithImage(list, kWhite);
    EXPECT_EQ(TextContrastCheck::ProblemsInDocument(Page(Add(Full("Page"), {paintedList})), Ships).size(), 1u);

    // A nested template is judged in its own document; a scene's objects like a template's.
    Json instance = {{"template", "Other"}, {"name", "Other"}};
    EXPECT_TRUE(TextContrastCheck::ProblemsInDocument(Page(Add(WithImage(Full("Page"), kWhite), {instance})), Ships).empty());
    // A scene keeps an array of top-level objects where a template has one root.
    Json scene = {{"kind", "scene"}, {"objects", Json::array({Add(WithImage(Full("Canvas"), kWhite), {Label(kWhite)})})}};
    EXPECT_EQ(TextContrastCheck::ProblemsInDocument(scene, Ships).size(), 1u);
    // Documents it cannot read pass: the document check reports them.
    for (const Json& bad : {Json(), Json::array({1, 2}), Json{{"root", 5}}, Json{{"objects", "x"}}})
        EXPECT_TRUE(TextContrastCheck::ProblemsInDocument(bad, Ships).empty());
    // GG is not hexadecimal, so the image has no known colour and the label over it is left
    // unjudged.
    Json badColour = Page(Add(WithImage(Full("Page"), "#GG0000"), {Label(kWhite)}));
    EXPECT_TRUE(TextContrastCheck::ProblemsInDocument(badColour, Ships).empty());
}

TEST(TextContrastCheckTest, AContentFolderIsJudgedFileByFileWithItsShippedSprites) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(testing::TempDir()) / "contrast_content";
    // Clears what an interrupted run may have left, since an extra document would be judged too.
    fs::remove_all(dir);
    fs::create_directories(dir / "Blueprints");
    fs::create_directories(dir / "Sprites");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the check reads it. It does not create folders, which is why they are made first.
    auto write = [&](const fs::path& p, const Json& j) { std::ofstream(dir / p) << j.dump(1); };
    write("Blueprints/Good.blueprint", Page(Add(WithImage(Full("Good"), "", "zjm_cash"), {Label(kDark)})));
    write("Blueprints/Art.blueprint", Page(Add(WithImage(Full("Art"), "", "real_art"), {Label(kWhite)})));
    // Without its picture the page shows a placeholder panel, which white text does not read on.
    EXPECT_NE(TextContrastCheck::Check(dir.string()).find("Blueprints/Art.blueprint: Art/Label: the text #FFFFFF"),
              std::string::npos);
    // These three letters are no real picture: the file's name is enough to turn real_art into a
    // shipped sprite, whose colours are then unknown, so the page passes.
    std::ofstream(dir / "Sprites/real_art.png") << "png";
    EXPECT_EQ(TextContrastCheck::Check(dir.string()), "");
    fs::create_directories(dir / "level1");
    write("level1/Bad.scene", Json{{"kind", "scene"}, {"objects", Json::array({Add(WithImage(Full("Canvas"), kWhite), {Label("")})})}});
    // The scene is found in a folder other than Blueprints, and it is the sole problem because the
    // other two pages still pass.
    EXPECT_EQ(TextContrastCheck::Problems(dir.string()).size(), 1u);
    EXPECT_EQ(TextContrastCheck::Check((dir / "missing").string()), "");
    fs::remove_all(dir);
}

TEST(TextContrastCheckTest, ShippedPagesRead) {
    // RESORT_SOURCE_DIR has to be defined by the build. Each problem is added as a non-fatal
    // failure, so one run lists them all.
    const std::vector<std::string> problems = TextContrastCheck::Problems(std::string(RESORT_SOURCE_DIR) + "/content");
    for (const std::string& p : problems) ADD_FAILURE() << p;
}
