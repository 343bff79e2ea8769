/*
 * Drives the label component LoadGameLanguage against a small in-memory text table. The fixture
 * installs a four-row UILanguage table before each test, and Label() builds an object while
 * inactive, applies the settings and then activates it, which is when the component loads its
 * text. The tests then compare what the text or image control shows with what LoadStr() keeps,
 * because the two can differ. The last two tests cover labels made from a page document and the
 * registered fields that such documents may set.
 */
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "core/LoadGameLanguage.h"
#include "core/LocalizationManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "hud/ServiceUpManage.h"
#include "support/World.h"

using engine::SceneObject;
using Manager::ExcelDataHelper;

namespace {

// Builds a row whose "name" cell is the lookup key, while the id is only a number. The icon cell
// is derived from the key, so key "receive" gives "btn_receive".
RowData TextRow(const std::string& id, const std::string& key, const std::string& english) {
    RowData r;
    r.fileName = "UILanguage";
    r.id = id;
    r.Add("id", id);
    r.Add("name", key);
    r.Add("English", english);
    r.Add("Chinese", "中文");
    r.Add("ico_English", "btn_" + key);
    return r;
}

struct Labels : ::testing::Test {
    testsupport::World world;
    void SetUp() override {
        auto data = std::make_shared<ExcelData>();
        TableData t{"UILanguage", {}};
        t.rowList.push_back(TextRow("1", "Title", "Grand Resort"));
        // The cell holds a backslash followed by the letter n, not a real line break. That gives
        // the line feed setting something to convert.
        t.rowList.push_back(TextRow("2", "Greeting", "Welcome\\nback"));
        // The bar marks the place where Replace() puts its value.
        t.rowList.push_back(TextRow("3", "Earned", "You earned | gold"));
        t.rowList.push_back(TextRow("4", "receive", "Receive"));
        data->DataArray.push_back(t);
        ExcelDataHelper::Instance().SetExcelData(data);
        // Drops whatever the set-up logged, so that the log checks in the tests see only lines of
        // their own.
        world.Log().Clear();
    }

    // A label as a page template makes it: the component's settings are in place before it
    // is created.
    LoadGameLanguage& Label(const std::string& objectName, const std::function<void(LoadGameLanguage&)>& set = {}) {
        auto& o = SceneObject::Create(objectName);
        // The object stays inactive while it is put together. If it were active, the component
        // could load before its control, key and flags were set, and the cases that change these
        // would test nothing.
        o.SetActive(false);
        auto& text = o.AddComponent<engine::Text>();
        auto& l = o.AddComponent<LoadGameLanguage>();
        l.useText = &text;
        if (set) set(l);
        o.SetActive(true);
        return l;
    }
    static std::string Shown(const LoadGameLanguage& l) { return l.useText->text; }

    // Publishes a HUD through the static pointer, so a test decides whether one exists by calling
    // this or leaving it out.
    ServiceUpManage& Hud() {
        auto& hud = SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
        ServiceUpManage::instance = &hud;
        return hud;
    }
};

}  // namespace

TEST_F(Labels, TextModeFillsTheLabelWhenCreated) {
    // The text on screen and the loaded string are expected separately. With the line feed setting
    // the label shows a real line break while the loaded string keeps the raw cell. With a string
    // already loaded, "kept" stays and the label is left empty.
    struct Case {
        const char* name;
        const char* object;
        std::function<void(LoadGameLanguage&)> set;
        const char* shown;
        const char* loaded;
    };
    const std::vector<Case> cases = {
        {"key from the object's name", "Title", nullptr, "Grand Resort", "Grand Resort"},
        {"key set", "Label", [](LoadGameLanguage& l) { l.loadLanguageName = "Title"; }, "Grand Resort",
         "Grand Resort"},
        {"line feed", "Greeting", [](LoadGameLanguage& l) { l.isLineFeed = true; }, "Welcome\nback", "Welcome\\nback"},
        {"no line feed", "Greeting", nullptr, "Welcome\\nback", "Welcome\\nback"},
        {"no processing", "Title", [](LoadGameLanguage& l) { l.isNoProcessing = true; }, "", ""},
        {"already loaded", "Title", [](LoadGameLanguage& l) { l.loadStr = "kept"; }, "", "kept"},
        {"missing key", "Nothing", nullptr, "", ""},
    };
    // The round without a HUD has to come first, because the HUD made in the second round stays
    // for the rest of the test.
    for (bool withHud : {false, true}) {
        if (withHud) Hud();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withHud ? " (HUD)" : " (no HUD)"));
            LoadGameLanguage& l = Label(c.object, c.set);
            EXPECT_EQ(Shown(l), c.shown);
            EXPECT_EQ(l.LoadStr(), c.loaded);
        }
    }
}

TEST_F(Labels, ReplaceAlwaysStartsFromTheLoadedText) {
    LoadGameLanguage& l = Label("Earned");
    l.Replace("120");
    EXPECT_EQ(Shown(l), "You earned 120 gold");
    // The first result, "You earned 120 gold", has no bar left in it. The second call can only
    // give the right text because it starts again from the stored template.
    l.Replace("7");
    EXPECT_EQ(Shown(l), "You earned 7 gold");
    EXPECT_EQ(l.LoadStr(), "You earned | gold");
}

TEST_F(Labels, RegainAndChangeOfLanguageKey) {
    // Skipping the load at creation leaves the loaded string empty, so RegainGetting() below does
    // the first load, with the key that was set in the meantime.
    LoadGameLanguage& later = Label("Title", [](LoadGameLanguage& l) { l.isNoProcessing = true; });
    later.loadLanguageName = "Greeting";
    later.RegainGetting();
    EXPECT_EQ(Shown(later), "Welcome\\nback");  // no line-break treatment here
    // Overwrites the label so that a second load, if one happened, would be visible.
    later.useText->text = "changed";
    later.RegainGetting();  // loaded already: nothing happens
    EXPECT_EQ(Shown(later), "changed");

    LoadGameLanguage& l = Label("Title");
    l.SetChangeLanguage("receive");
    EXPECT_EQ(Shown(l), "Receive");
    // A changed key alters only the label. The loaded string remains that of the first key, so it
    // does not have to match what is on screen.
    EXPECT_EQ(l.LoadStr(), "Grand Resort");
}

TEST_F(Labels, ImageModeAsksTheHudOnlyOutsideChinese) {
    auto makeImage = [](const std::string& objectName) -> engine::Image& {
        auto& o = SceneObject::Create(objectName);
        o.SetActive(false);
        o.AddComponent<engine::RectTransform>();
        auto& image = o.AddComponent<engine::Image>();
        // The sprite gets a recognisable name, so the test can tell an untouched image from a
        // replaced or emptied one.
        image.sprite = engine::Sprite{"designed", {40, 20}, ""};
        auto& l = o.AddComponent<LoadGameLanguage>();
        l.curType = LoadGameLanguage::LoadLanguage::Ico;
        l.useImage = &image;
        o.SetActive(true);
        return image;
    };
    // No HUD, no atlases: the designed sprite stays and nothing is logged.
    EXPECT_EQ(makeImage("receive").sprite->name, "designed");
    EXPECT_FALSE(world.Log().Contains("Sprite Not Exist"));

    Hud();
    // The HUD's atlases do not hold it yet: the image loses its sprite, as for a missing one.
    EXPECT_FALSE(makeImage("receive").sprite.has_value());
    EXPECT_TRUE(world.Log().Contains("Error! current Sprite Not Exist in Atlas"));
}

TEST_F(Labels, MissingControlIsLoggedAndSurvived) {
    auto& o = SceneObject::Create("Title");
    o.SetActive(false);
    // No text control is assigned here. The string is still looked up by the object's name, and
    // only the filling of the label is missing.
    auto& l = o.AddComponent<LoadGameLanguage>();
    o.SetActive(true);
    EXPECT_EQ(l.LoadStr(), "Grand Resort");
    EXPECT_TRUE(world.Log().Contains("LoadGameLanguage on 'Title' has no label to fill"));
    // Neither the replacement nor a frame may fail without a control. There is nothing to compare,
    // so reaching the end of the test is the check.
    l.Replace("x");
    world.Step();
}

TEST_F(Labels, PageTemplateLabelIsFilledWithItsSettings) {
    auto doc = engine::DocumentAsset::Parse("Page", R"({"kind": "template", "root": {"name": "Page", "children": [
        {"name": "Caption", "components": [{"type": "Text"},
            {"type": "LoadGameLanguage", "fields": {"curType": 0, "useText": {"ref": "Caption"},
                                                   "loadLanguageName": "Greeting", "isLineFeed": true}}]}]}})");
    ASSERT_NE(doc, nullptr);
    SceneObject* page = doc->Instantiate();
    ASSERT_NE(page, nullptr);
    auto* text = page->transform().Find("Caption")->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // This text proves that both settings arrived before the load. The object's own name,
    // "Caption", is not a key in the table, and without the line feed flag the backslash and n
    // would still be there.
    EXPECT_EQ(text->text, "Welcome\nback");
}

TEST(LoadGameLanguageRegistration, DocumentsCanSetEverySetting) {
    const engine::ComponentType* type = engine::ComponentRegistry::Find("LoadGameLanguage");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"curType", "useText", "useImage", "loadLanguageName", "isLineFeed", "isNoProcessing",
                              "loadStr"}) {
        SCOPED_TRACE(field);
        EXPECT_NE(type->Field(field), nullptr);
    }
    // A reference field is given as the name of another object, as in the page above, while
    // curType is a plain value.
    EXPECT_TRUE(type->Field("useText")->reference);
    EXPECT_FALSE(type->Field("curType")->reference);
}
