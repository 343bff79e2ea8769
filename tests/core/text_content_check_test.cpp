// The packer refuses content whose templates or tables name a text key the text tables lack.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/UiTextKeys.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/CsvReader.h"
#include "support/ShippedContent.h"
#include "support/TempDir.h"

namespace {

// A page with a localised label of each kind: by key, by its own name, told not to load, and
// with a text of its own.
std::string Page(const std::string& key, const std::string& named) {
    // The two arguments go into the JSON text unescaped, so they must hold no quote or backslash.
    // "Off" and "Set" name the key "none", which no table here has: a page that packs shows that
    // neither label's key was looked up.
    return R"({"kind": "template", "root": {"name": "Page", "children": [
  {"name": "Title", "components": [{"type": "LoadGameLanguage", "fields": {"loadLanguageName": ")" + key + R"("}}]},
  {"name": ")" + named + R"(", "components": [{"type": "LoadGameLanguage"}]},
  {"name": "Off", "components": [{"type": "LoadGameLanguage", "fields": {"isNoProcessing": true, "loadLanguageName": "none"}}]},
  {"name": "Set", "components": [{"type": "LoadGameLanguage", "fields": {"loadStr": "fixed", "loadLanguageName": "none"}}]}]}})";
}

// One set of content files that packs as it stands. Each case changes one copy of it, so the error
// that comes back has a single cause. A new table row that names a key needs its text row here
// too, or every case fails.
struct Content {
    std::string ui = "id,name,English,Chinese\n1,tipsTex,Tip,提示\n2,receive,Receive,领取\n";
    // Holds each name the three tables below use: MapName1 for the scene, front_desk and
    // receptionist for the areas, model_a for the model. The desc_English cells are empty and the
    // content still packs, so only the English and Chinese columns must be filled.
    std::string names =
        "id,name,English,Chinese,desc_English\n1,MapName1,Sunny Bay,阳光湾,\n2,front_desk,Front Desk,前台,\n"
        "3,receptionist,Receptionist,前台接待,\n4,model_a,Sofa,沙发,\n";
    std::string scenes = "id,name,scene_order\n1,MapName1,1\n";
    // Row 102 leaves staff_type empty and the unchanged content packs, so an empty cell names no
    // key and needs no text row.
    std::string areas = "id,scene_id,area_id,staff_type\n101,1,front_desk,receptionist\n102,1,front_desk,\n";
    std::string models = "id,index,model,type,name\n1001,1,A01,1,model_a\n";
    std::string page = Page("tipsTex", "receive");
    std::string scene;  // empty: no scene document
    bool shipTexts = true;
};

TEST(TextContentCheck, KeysTheContentNamesMustHaveTextInEveryLanguage) {
    // The start of each expected error: the document's path below the content folder, as it is
    // written further down, then a colon and a space.
    const std::string scenes = "Excel/ExcelAsset/Scene.csv: ", areas = "Excel/ExcelAsset/SceneArea.csv: ",
                      models = "Excel/ExcelAsset/Model.csv: ", page = "Blueprints/Page.blueprint: ";
    // The change is a plain function pointer, so its lambdas can't capture anything; they work on
    // the Content they are given. The error is compared as a whole, wording included.
    const struct {
        const char* what;
        void (*change)(Content&);
        std::string error;  // empty: packs
    } cases[] = {
        {"every key has its texts", [](Content&) {}, ""},
        {"a label's key the table lacks", [](Content& c) { c.page = Page("sureToSpend", "receive"); },
         page + "object 'Title': text key 'sureToSpend' has no row in UILanguage"},
        {"a label named after a key the table lacks", [](Content& c) { c.page = Page("tipsTex", "Label"); },
         page + "object 'Label': text key 'Label' has no row in UILanguage"},
        {"a key without its Chinese text", [](Content& c) { c.ui = "id,name,English,Chinese\n1,tipsTex,Tip,\n2,receive,R,领\n"; },
         page + "object 'Title': text key 'tipsTex' has no Chinese text in UILanguage"},
        {"the first row of a key is the one read",
         [](Content& c) { c.ui += "3,tipsTex,,\n"; }, ""},
        {"a label in a scene",
         [](Content& c) {
             // The label sits on a child of "Hud", and the error names the child "Hint". The check
             // must therefore walk down the object tree of a scene, not just its top objects.
             c.scene = R"({"kind": "scene", "objects": [{"name": "Hud", "children": [
               {"name": "Hint", "components": [{"type": "LoadGameLanguage", "fields": {"loadLanguageName": "noOpenScene"}}]}]}]})";
         },
         "level1/Level1.scene: object 'Hint': text key 'noOpenScene' has no row in UILanguage"},
        {"a map name the names table lacks", [](Content& c) { c.scenes += "2,MapName2,2\n"; },
         scenes + "row '2': name 'MapName2' has no row in Launguage"},
        {"an area name the names table lacks", [](Content& c) { c.areas += "103,1,bar,\n"; },
         areas + "row '103': area_id 'bar' has no row in Launguage"},
        {"a staff name the names table lacks", [](Content& c) { c.areas += "103,1,front_desk,chef\n"; },
         areas + "row '103': staff_type 'chef' has no row in Launguage"},
        {"a facility name the names table lacks", [](Content& c) { c.models += "1002,2,B01,1,model_b\n"; },
         models + "row '1002': name 'model_b' has no row in Launguage"},
        {"a name without its English text",
         [](Content& c) { c.names = "id,name,English,Chinese\n1,MapName1,,阳光湾\n2,front_desk,F,前\n3,receptionist,R,接\n4,model_a,S,沙\n"; },
         scenes + "row '1': name 'MapName1' has no English text in Launguage"},
        {"content without text tables has nothing to check against",
         [](Content& c) {
             // Each of the three names set below would be refused if the tables were there:
             // 'sureToSpend', 'Label' and 'MapName2' have no row in the default texts.
             c.shipTexts = false;
             c.page = Page("sureToSpend", "Label");
             c.scenes += "2,MapName2,2\n";
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Content content;
        c.change(content);
        // New folders for each case, the first for the content and the second for the output, so a
        // scene or text table written by an earlier case can't be picked up by a later one.
        testsupport::TempDir dir, out;
        // The two text tables are written together or not at all; no case covers content that
        // ships just one of them.
        if (content.shipTexts) {
            dir.Write("Excel/ExcelAsset/UILanguage.csv", content.ui);
            dir.Write("Excel/ExcelAsset/Launguage.csv", content.names);
        }
        dir.Write("Excel/ExcelAsset/Scene.csv", content.scenes);
        dir.Write("Excel/ExcelAsset/SceneArea.csv", content.areas);
        dir.Write("Excel/ExcelAsset/Model.csv", content.models);
        dir.Write("Blueprints/Page.blueprint", content.page);
        if (!content.scene.empty()) dir.Write("level1/Level1.scene", content.scene);
        auto report = engine::ContentPacker::Pack({dir.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        // Comparing the error first shows the packer's own words when a case fails. The flag must
        // agree with it: ok exactly when the error is empty.
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(report.ok, c.error.empty());
    }
}

// The keys the code asks for by name are the shipped table's, with a text in each language.
TEST(TextContentCheck, TheShippedUiTextsHoldEveryKeyTheCodeNames) {
    std::vector<engine::CsvReader::Record> records;
    int line = 0;
    std::string error;
    ASSERT_TRUE(engine::CsvReader::Parse(testsupport::ShippedContent("Excel/ExcelAsset/UILanguage.csv"), records, line,
                                         error))
        << error;
    // front() below needs at least one record, the header row.
    ASSERT_FALSE(records.empty());
    const auto& header = records.front().cells;
    // Gives the column's index, or header.size() when the header has no such name, because find
    // then returns end().
    auto column = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
    const auto key = column("name"), english = column("English"), chinese = column("Chinese");
    ASSERT_LT(static_cast<size_t>(chinese), header.size());
    std::map<std::string, std::vector<std::string>> rows;  // the first row of a key is the one read
    // Starts at 1 to pass over the header. emplace leaves an existing entry alone, so a repeated
    // key keeps its first row; assigning with [] would keep the last. A row too short to have the
    // key cell makes at() throw.
    for (size_t r = 1; r < records.size(); ++r) rows.emplace(records[r].cells.at(key), records[r].cells);
    for (const char* name : UiTextKeys::All) {
        SCOPED_TRACE(name);
        auto it = rows.find(name);
        // Must stop the test here, since the lines below go through the iterator and end() has no
        // row behind it.
        ASSERT_TRUE(it != rows.end()) << "UILanguage has no row '" << name << "'";
        EXPECT_FALSE(it->second.at(english).empty());
        EXPECT_FALSE(it->second.at(chinese).empty());
    }
}

}  // namespace
