/*
 * Puts a manufacture window for the restaurant together in code and reads back its lines, tray,
 * texts and dialog. SetUp starts the HUD, then registers the region and its two facilities; Lines
 * can fill the region with running or finished entries. Build installs the tables, assembles the
 * window and calls Init, while Open also runs the first frame, so a test picks Build when it has
 * to act before that frame. The readers look straight into the window's lists and therefore work
 * only after one of the two.
 */
#include "tests/production/ProductionFixture.h"

namespace productiontest {

// Entries written here take the place of any shipped file with the same path. Slots and tiles come
// from the small templates in the header, while the two pages opened from the window use shipped
// content. The text table has only its header, so the captions come from the rows in
// RestaurantTables.
assettest::Files ProductionFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    hudtest::AddAtlasSprites(files, kSprites);
    files["Blueprints/ItemsBox.blueprint"] = kItemsBox;
    files["Blueprints/localProducts.blueprint"] = kLocalProducts;
    for (const char* shipped : {"costConfirmationPage", "orderJumpToPage"})
        files[std::string("Blueprints/") + shipped + ".blueprint"] =
            testsupport::ShippedContent(std::string("Blueprints/") + shipped + ".blueprint");
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    return files;
}

worldtest::Tables& RestaurantTables(worldtest::Tables& t) {
    // The recipes build on one another: 1 costs 500 money, 2 takes two of 102, 3 takes one each of
    // 201 and 202, which recipes 1 and 2 make, and 4 pairs "203#101#102" with "2#3#1", so two of
    // 203, three of 101 and one of 102. Recipe 4 also asks for star 9, beyond the 0 of the others.
    // Levels 1 and 2 hold two recipes each. Facility 7001 has power 4 and 7000 has 0, so taking
    // the wrong facility shows up in the numbers.
    t.Row("SceneNumber", "1",
          {{"id", "1"}, {"produce_line", "2"}, {"proc_line_price", "100#200#300"}, {"proc_time_price", "2"}})
        .Row("Cost", "2001", {{"id", "2001"}, {"numValue", "60"}})
        .Row("SceneProductRecipe", "1",
             {{"id", "1"}, {"area", "104"}, {"area_item", "10401"}, {"level", "1"}, {"product", "201"}, {"count", "2"},
              {"need_power", "20"}, {"need_money", "500"}, {"need_material_list", "0"}, {"need_count_list", "0"},
              {"scene_star", "0"}})
        .Row("SceneProductRecipe", "2",
             {{"id", "2"}, {"area", "104"}, {"area_item", "10401"}, {"level", "1"}, {"product", "202"}, {"count", "1"},
              {"need_power", "30"}, {"need_money", "0"}, {"need_material_list", "102"}, {"need_count_list", "2"},
              {"scene_star", "0"}})
        .Row("SceneProductRecipe", "3",
             {{"id", "3"}, {"area", "104"}, {"area_item", "10401"}, {"level", "2"}, {"product", "203"}, {"count", "1"},
              {"need_power", "40"}, {"need_money", "0"}, {"need_material_list", "201#202"}, {"need_count_list", "1#1"},
              {"scene_star", "0"}})
        .Row("SceneProductRecipe", "4",
             {{"id", "4"}, {"area", "104"}, {"area_item", "10401"}, {"level", "2"}, {"product", "204"}, {"count", "1"},
              {"need_power", "80"}, {"need_money", "0"}, {"need_material_list", "203#101#102"},
              {"need_count_list", "2#3#1"}, {"scene_star", "9"}})
        // Another area's recipe, which the restaurant's window leaves out.
        .Row("SceneProductRecipe", "5",
             {{"id", "5"}, {"area", "105"}, {"area_item", "10500"}, {"level", "1"}, {"product", "101"}, {"count", "1"},
              {"need_power", "5"}, {"need_money", "10"}, {"need_material_list", "0"}, {"need_count_list", "0"}})
        .Row("SceneAreaItemLvModel", "m1", {{"id", "m1"}, {"item_id", "7001"}, {"lv", "1"}, {"list_id", "70"}})
        .Row("SceneAreaItemLvNum", "n1", {{"id", "n1"}, {"item_id", "7001"}, {"product_power", "4"}})
        .Row("SceneAreaItemLvModel", "m0", {{"id", "m0"}, {"item_id", "7000"}, {"lv", "1"}, {"list_id", "71"}})
        .Row("SceneAreaItemLvNum", "n0", {{"id", "n0"}, {"item_id", "7000"}, {"product_power", "0"}});
    const std::vector<std::pair<std::string, std::string>> products = {
        {"101", "flour"}, {"102", "vegetables"}, {"201", "bread"}, {"202", "salad"}, {"203", "sandwich"}, {"204", "banquet"}};
    // Links each product to its name through a text key: 201 has the string "mat_bread", and the
    // row "l201" turns that into "The bread". Both languages hold the same text, so results do not
    // depend on the one selected.
    for (const auto& [id, name] : products)
        t.Row("MaterialFacade", id, {{"id", id}, {"icon_normal", "icon_" + name}, {"string", "mat_" + name}})
            .Row("Launguage", "l" + id, {{"id", "l" + id}, {"name", "mat_" + name}, {"English", "The " + name}, {"Chinese", "The " + name}});
    // Texts are marked with their own key, as in "T:addQueue", so a test can tell which one was
    // used. stepUpProduction is different because it needs {0} for the value filled in at run
    // time. The key is turned into a string first, since comparing two char pointers would compare
    // addresses.
    for (const char* key : {"tipsTex", "sureToSpend", "stepUpProduction", "addQueue", "buyingDiamond", "gotoTex"}) {
        const std::string text = std::string(key) == "stepUpProduction" ? "to finish {0} now" : std::string("T:") + key;
        t.Row("UILanguage", key, {{"id", key}, {"name", key}, {"English", text}, {"Chinese", text}});
    }
    return t;
}

ProductionTest::ProductionTest() = default;

ProductionTest::~ProductionTest() = default;

void ProductionTest::SetUp() {
    PackHud(ProductionFiles());
    hud = &MakeHud();
    // The atlas and the grey material arrive a few frames after the HUD starts.
    ASSERT_TRUE(world.StepUntil([&] { return hud->curUiGray && hud->CurSpAtlas && hud->CurSpAtlas->GetSprite("icon_bread"); }, 60));
    // Makes sure the global instance is the HUD built here; otherwise code that goes through the
    // instance would work on another one than the test prepares.
    ASSERT_EQ(ServiceUpManage::instance.Get(), hud);
    // Enough to buy all three extra lines, 100 + 200 + 300 = 600, and still have 400 left. A test
    // of too few diamonds has to lower it.
    GlobalDataManater::Instance().m_diamondNum = 1000;
    // The id and name match the 104 and "restaurant" that Build gives to Init. The map shares the
    // object, so later changes through region reach it too.
    region = std::make_shared<RegionData>();
    region->RegionId = "104";
    region->RegionName = "restaurant";
    Map().RegionDatas.push_back(region);
    // Two placed facilities; the second (facility 10401) makes the recipes at power 4.
    ItemDetailsList items;
    // Gives item 7000 with model 900 and item 7001 with model 901; the item ids are those of the
    // facility rows in RestaurantTables.
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_shared<ItemDetails>();
        item->ItemID = 7000 + i;
        item->ModelType = 900 + i;
        item->RegionName = "restaurant";
        items.push_back(item);
    }
    // Filed under the region's name, the same string that is in each item's RegionName, so all
    // three have to change together.
    hud->MapDataItems["restaurant"] = items;
}

// Clears a static flag that would otherwise leak from one test into the next.
void ProductionTest::TearDown() { Tutorial::TutorialManager::IsTutorial = false; }

// With tablesWritten set, only the test's own rows are installed; otherwise the restaurant's rows
// are added first. Each Build calls this.
void ProductionTest::InstallTables() {
    if (!tablesWritten) RestaurantTables(tables);
    tables.Install();
}

ProductionInterface& ProductionTest::Build(int linePositions) {
    InstallTables();
    panel = &engine::SceneObject::Create("goodsproperty(Clone)", &hud->FunctionInterfaceTf->transform());
    panel->AddComponent<engine::RectTransform>();
    auto& root = engine::SceneObject::Create("ProductionInterface", &panel->transform());
    // Stays inactive until every reference is assigned, so the window cannot start with gaps.
    root.SetActive(false);
    root.AddComponent<engine::RectTransform>();
    window = &root.AddComponent<ProductionInterface>();
    auto& area = Child<engine::RectTransform>(root, "ProductionArea");
    auto& points = Child<engine::RectTransform>(area.gameObject(), "Points");
    // Points lie 100 apart, so seven of them run from x 0 to 600. Asking for fewer gives a window
    // with less room for lines.
    for (int i = 0; i < linePositions; ++i) {
        auto& point = Child<engine::Image>(points.gameObject(), "Point" + std::to_string(i));
        auto* rect = point.gameObject().GetComponent<engine::RectTransform>();
        rect->anchoredPosition = {static_cast<float>(i * 100), 0};
        window->boxRt.emplace_back(rect);
    }
    // The lines get a parent of their own, apart from the points that mark their places, so
    // counting its children does not count the markers.
    window->productionAreaRt = &Child<engine::RectTransform>(area.gameObject(), "Lines");
    auto& tray = Child<engine::RectTransform>(area.gameObject(), "CompleteArea");
    for (int i = 0; i < 7; ++i)
        window->completeAreaRt.emplace_back(&Child<engine::RectTransform>(tray.gameObject(), "Place" + std::to_string(i)));
    window->completeRt = &tray;
    auto& choice = Child<engine::RectTransform>(root, "ChoiceArea");
    // Each pass adds one entry to every tab list, so index 0 or 1 names the same tab for button,
    // caption, mark, scroll view, content and arrow. Adding to one list alone would shift them
    // against each other.
    for (int tab = 0; tab < 2; ++tab) {
        const std::string n = std::to_string(tab);
        auto& button = Child<engine::Button>(choice.gameObject(), "Tab" + n);
        button.gameObject().AddComponent<engine::Image>();
        window->selectItemBut.emplace_back(&button);
        window->selectItemTex.emplace_back(&Child<engine::Text>(button.gameObject(), "Caption"));
        window->selectItemRt.emplace_back(&Child<engine::RectTransform>(button.gameObject(), "Mark"));
        auto& scroll = Child<engine::ScrollRect>(choice.gameObject(), "View" + n);
        // The view is 500 wide and its content 2000, which leaves 1500 to scroll, so the arrows
        // have a real range to react to.
        scroll.GetComponent<engine::RectTransform>()->sizeDelta = {500, 100};
        auto& content = Child<engine::RectTransform>(scroll.gameObject(), "Content");
        content.sizeDelta = {2000, 100};
        scroll.content = &content;
        window->curScrollRect.emplace_back(&scroll);
        window->contentRt.emplace_back(&content);
        window->arrowsRt.emplace_back(&Child<engine::RectTransform>(choice.gameObject(), "Arrow" + n));
    }
    auto& time = Child<engine::RectTransform>(area.gameObject(), "TimeArea");
    window->atOnceCompleteBut = &Child<engine::Button>(time.gameObject(), "AtOnce");
    window->timeText = &Child<engine::Text>(time.gameObject(), "Time");
    window->buyText = &Child<engine::Text>(window->atOnceCompleteBut->gameObject(), "Price");
    window->queueFullRt = &Child<engine::RectTransform>(area.gameObject(), "QueueFull");
    window->queueFullRt->gameObject().SetActive(false);
    window->effShanDianTf = &Child<engine::RectTransform>(area.gameObject(), "EffShanDian");
    Child<engine::Animator>(window->effShanDianTf->gameObject(), "Bolt");
    Child<engine::ParticleSystem>(window->effShanDianTf->gameObject(), "Sparks");
    // One looping clip of a second, with playOnAwake off, so the animation runs only once the
    // window starts it and a test can take a running one as the window's doing.
    auto& animation = Child<engine::SkeletonAnimation>(area.gameObject(), "Cook");
    animation.animations = {{"cook", 1.0f, true}};
    animation.animationName = "cook";
    animation.playOnAwake = false;
    Child<engine::RectTransform>(animation.gameObject(), "Pan");
    window->productionAnimation = &animation;
    window->informationPageRt = &Child<engine::RectTransform>(root, "InformationPage");
    auto& jump = Child<OrderJumpToInformationPage>(root, "OrderJumpPage");
    // The page points back to the window and the window to the page, so both have to exist before
    // either link is made.
    jump.productionInterface = window;
    jump.ico = &Child<engine::Image>(jump.gameObject(), "Ico");
    jump.productNameTex = &Child<engine::Text>(jump.gameObject(), "Name");
    jump.materialItemsRt = &Child<engine::RectTransform>(jump.gameObject(), "Rows");
    jump.gameObject().SetActive(false);
    window->orderJumpToInformationPage = &jump;
    // Switched on before Init, but no frame has run in between, so the window is initialised by
    // the time its first frame comes.
    root.SetActive(true);
    window->Init(104, "restaurant");
    return *window;
}

// The returned reference is the same window that Build stored, now one frame further on.
ProductionInterface& ProductionTest::Open(int linePositions) {
    Build(linePositions);
    world.Step();
    return *window;
}

// Replaces the region's entries instead of adding to them. {{"1", 30}, {"2", 0}} gives recipe 1
// with 30 seconds left and recipe 2 already finished. Call it before Build or Open if the window
// should start with these entries.
void ProductionTest::Lines(const std::vector<std::pair<std::string, float>>& entries) {
    region->ProduceDatas.clear();
    for (const auto& [recipe, left] : entries) {
        ProduceData d;
        d.RecipeId = recipe;
        d.SurplusTime = left;
        region->ProduceDatas.push_back(d);
    }
}

// An index past the end throws. The box itself is not checked for null, which also holds for Tray.
ItemsBox& ProductionTest::Line(int i) const { return *window->itemsBoxList.at(static_cast<size_t>(i)).Get(); }

ItemsBox& ProductionTest::Tray(int i) const { return *window->completeAreaList.at(static_cast<size_t>(i)).Get(); }

// Keeps the order of the window's list, so position i in the result is line i. Every box has to be
// alive, as none is skipped.
std::vector<int> ProductionTest::LineItems() const {
    std::vector<int> out;
    for (const auto& b : window->itemsBoxList) out.push_back(b->itemId);
    return out;
}

std::vector<int> ProductionTest::TrayItems() const {
    std::vector<int> out;
    for (const auto& b : window->completeAreaList) out.push_back(b->itemId);
    return out;
}

std::string ProductionTest::TimeText() const { return window->timeText->text; }

std::string ProductionTest::PriceText() const { return window->buyText->text; }

// Valid only while the window holds a confirmation page, so the action that opens it has to come
// first.
CostConfirmationPage& ProductionTest::Dialog() const { return *window->costConfirmationPage.Get(); }

bool ProductionTest::FinishNowShown() const { return window->atOnceCompleteBut->gameObject().ActiveSelf(); }

// The cast is needed because Log() cannot be called on a const world; the entries are only read.
// An entry counts once however often it contains the part.
size_t ProductionTest::CountLog(const std::string& part) const {
    size_t n = 0;
    for (const auto& e : const_cast<assettest::PackedWorld&>(world).Log().Entries())
        if (e.text.find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace productiontest
