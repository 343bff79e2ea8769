/*
 * Checks how the HUD service looks up language texts and sprites, using a small table built in
 * memory instead of a loaded file. The fixture hands the table to the ExcelDataHelper singleton
 * before a test creates the service, and lookups then go by row name in the language the service
 * took when it was created. Log entries are part of the result, so the tests clear the log just
 * before the calls they judge.
 */
#include <gtest/gtest.h>

#include "core/ExcelDataHelper.h"
#include "core/LocalizationManager.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "support/World.h"

using Manager::ExcelDataHelper;

namespace {

struct Hud : ::testing::Test {
    testsupport::World world;
    void SetUp() override {
        auto data = std::make_shared<ExcelData>();
        TableData t{"UILanguage", {}};
        // Stores id and name twice, as a field and as a cell, and appends the row to t, so the
        // order of the calls below is the order of the rows.
        auto add = [&t](const std::string& id, const std::string& name,
                        std::vector<std::pair<std::string, std::string>> cells) {
            RowData r;
            r.fileName = "UILanguage";
            r.id = id;
            r.Add("id", id);
            r.Add("name", name);
            for (auto& [k, v] : cells) r.Add(k, v);
            t.rowList.push_back(r);
        };
        add("1", "ADNotReady", {{"English", "The video is not ready yet"}, {"Chinese", "视频未准备好"}});
        // Repeats the name of row 1 so that a lookup that took the last match would return
        // "shadowed".
        add("2", "ADNotReady", {{"English", "shadowed"}});
        // Has no English cell, which makes a row that is found but holds no text in the language
        // in use.
        add("3", "ChineseOnly", {{"Chinese", "中文"}});
        add("4", "shopIcon", {{"English", "Shop"}, {"ico_English", "shop_en"}});
        data->DataArray.push_back(t);
        ExcelDataHelper::Instance().SetExcelData(data);
    }
    ServiceUpManage& Make() { return engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>(); }
};

}  // namespace

TEST_F(Hud, TakesTheLanguageInForceWhenCreated) {
    EXPECT_FALSE(ServiceUpManage::instance);  // no map scene runs
    world.Log().Clear();
    ServiceUpManage& hud = Make();
    EXPECT_EQ(hud.UseLanguage(), "English");
    EXPECT_TRUE(world.Log().Contains("当前的语言为：English"));
}

// Two failures look alike to the caller, both giving an empty string: an unknown name stays
// silent, while a known row without the language's cell is logged with its id.
TEST_F(Hud, LanguageContentOfTheFirstRowByName) {
    ServiceUpManage& hud = Make();
    world.Log().Clear();
    EXPECT_EQ(hud.GetLanguageContent("ADNotReady"), "The video is not ready yet");
    EXPECT_EQ(hud.GetLanguageContent("Missing"), "");
    EXPECT_EQ(world.Log().Entries().size(), 0u);
    EXPECT_EQ(hud.GetLanguageContent("ChineseOnly"), "");
    EXPECT_TRUE(world.Log().Contains("cound not found key:English in id:3"));
}

// The result is the same for a row with an icon cell, a row without one and a name with no row: no
// sprite and exactly one error.
TEST_F(Hud, NoAtlasHoldsALanguageSpriteYet) {
    ServiceUpManage& hud = Make();
    for (const char* key : {"shopIcon", "ADNotReady", "Missing"}) {
        SCOPED_TRACE(key);
        // Cleared for each key, so the count of 1 belongs to that key alone.
        world.Log().Clear();
        EXPECT_FALSE(hud.GetLanguageSprite(key).has_value());
        EXPECT_EQ(world.Log().Count("Error! current Sprite Not Exist in Atlas"), 1u);
    }
}
