/*
 * Runs a HUD with the area page templates packed and gives tests the means to fill and read its
 * area panel. SetUp packs the files, makes the HUD, steps one frame and then takes the layout from
 * the layout store. A test adds regions with Region and Owned, table rows with AreaRow, and calls
 * Connect if it needs the scripted server. TearDown turns error lines in the log into test
 * failures.
 */
#include "tests/hud/AreaPagesFixture.h"

namespace areatest {

// AreaPageFiles builds a path from each name, so the spelling has to match the file's, as in
// PowerConsumptionIterm.
const std::vector<std::string> kPageTemplates = {
    "goodsproperty",  "goodsattribute",   "employeePageManagement", "employeePageManagementItem", "WarehouseInterface",
    "BuildingAreaPage", "ItemDetails", "facilitiesManagement", "singleFacilityItem", "employeeinformationitem",
    "PowerConsumptionIterm", "ProductItemInformation"};

assettest::Files AreaPageFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    // The connection shows the loading window while it connects.
    files["Blueprints/LoadingWindow.blueprint"] = testsupport::ShippedContent("Blueprints/LoadingWindow.blueprint");
    for (const auto& t : kPageTemplates)
        files["Blueprints/" + t + ".blueprint"] = testsupport::ShippedContent("Blueprints/" + t + ".blueprint");
    // The tests write their own tables over these.
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    return files;
}

AreaPagesTest::AreaPagesTest() = default;

AreaPagesTest::~AreaPagesTest() = default;

void AreaPagesTest::SetUp() {
    PackHud(AreaPageFiles());
    hud = &MakeHud();
    world.Step();
    layout = DataManager::Instance().MapDetails;
}

void AreaPagesTest::TearDown() {
    // The flag is static, so a value set by one test would otherwise reach the next.
    Tutorial::TutorialManager::IsTutorial = false;
    // The pages and look-ups survive what the tests give them without an error line.
    for (const auto& e : world.Log().Entries()) {
        // The tests' tables carry no activity calendar, which the main screen reports once.
        if (e.text == "Error! activityTimeStampList is null or zero") continue;
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    }
}

// Levels {1, 3} give slots 5000 and 5001 with model types 900 and 901. Numbering restarts for each
// region, so two regions with slots share item ids.
void AreaPagesTest::Region(const std::string& name, bool open, std::vector<int> levels, int showLevel) {
    auto info = std::make_shared<RegionInfo>();
    info->RegionName = name;
    info->ShowLevel = showLevel;
    (open ? layout->UnlockRegionInfo : layout->LockRegionInfo).push_back(info);
    ItemDetailsList items;
    for (size_t i = 0; i < levels.size(); ++i) {
        auto item = std::make_shared<ItemDetails>();
        item->ItemID = 5000 + static_cast<int>(i);
        item->ModelType = 900 + static_cast<int>(i);
        item->ModelLevel = levels[i];
        item->RegionName = name;
        items.push_back(item);
    }
    // Without levels the region gets no entry at all, not an empty list.
    if (!levels.empty()) layout->MapItemDetails[name] = items;
}

// Leaves the layout alone: a region that is both laid out and owned needs Region and Owned under
// the same name.
void AreaPagesTest::Owned(const std::string& name, int day, int night, double buildLeft) {
    auto region = std::make_shared<RegionData>();
    region->RegionName = name;
    region->m_dayEmployeeNum = day;
    region->m_nightEmployeeNum = night;
    region->SurplusBuildTime = buildLeft;
    Map().RegionDatas.push_back(region);
}

// Id 7 gives a number row with staff_id s7 and a species row of that id, which links them.
// Returning the tables lets a test chain further calls.
worldtest::Tables& AreaPagesTest::AreaRow(const std::string& id, const std::string& name, const std::string& staffCheck,
                                          const std::string& expenseCd, const std::string& settlement,
                                          const std::string& staffMax) {
    return tables
        .Row("SceneArea", id,
             {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"staff_type", "dealer"}, {"staff_icon", "icon_" + name},
              {"staff_check", staffCheck}, {"area_show", "2"}})
        .Row("SceneAreaNumber", id,
             {{"id", id}, {"staff_id", "s" + id}, {"staff_expense_cd", expenseCd}, {"staff_max", staffMax}})
        .Row("SceneAreaStaffSpecies", "s" + id, {{"id", "s" + id}, {"employ_price", "250"}, {"settlement_price", settlement}});
}

GoodsProperty* AreaPagesTest::Panel() const { return hud->goodsProperty.Get(); }

// Direct children of the content in child order; those without a GoodsAttribute are skipped. No
// panel or no content gives an empty list.
std::vector<GoodsAttribute*> AreaPagesTest::Rows() const {
    std::vector<GoodsAttribute*> out;
    GoodsProperty* panel = Panel();
    if (!panel || !panel->contentTf) return out;
    for (int i = 0; i < panel->contentTf->transform().ChildCount(); ++i)
        if (auto* r = panel->contentTf->transform().GetChild(i)->gameObject().GetComponent<GoodsAttribute>())
            out.push_back(r);
    return out;
}

std::string AreaPagesTest::PanelPath(const std::string& child) {
    return "ServiceUpManage/FunctionInterface/goodsproperty(Clone)/" + child;
}

void AreaPagesTest::ClosePages() {
    for (engine::SceneObject* page : {Panel() ? &Panel()->gameObject() : nullptr,
                                      hud->facilitiesManagement ? &hud->facilitiesManagement->gameObject() : nullptr})
        if (page) engine::SceneObject::Destroy(page);
    // The frame runs before the reset, so whatever the closing pages do to serviceType in it is
    // overwritten.
    world.Step();
    hud->serviceType = ServiceType::nullPage;
}

void AreaPagesTest::Connect() {
    // The recorder and the replies must be in place before Connect, or the login could pass unseen
    // or unanswered.
    testsupport::BusRecorder bus{GameEvents::Msg_Login};
    server.Reply("7000", {{"a002", "0", "1"}});
    server.Silent("7022", true);
    server.Silent("7062", true);
    for (auto& p : socket->ServerPort) p = server.Port();
    socket->Init();
    socket->Connect();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }, 10));
}

// Does not wait: a test has to step the world until the request has arrived.
std::vector<std::vector<std::string>> AreaPagesTest::Received(const std::string& id) const {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : server.Received())
        if (!r.empty() && r[0] == id) out.push_back(r);
    return out;
}

}  // namespace areatest
