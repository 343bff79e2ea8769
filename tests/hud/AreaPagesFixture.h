#pragma once
// A HUD past its first frame over the shipped HUD content and the shipped area page
// templates, a small layout in the layout store, the area tables written by the test and a
// connection logged in to the scripted game server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "core/GameEvents.h"
#include "engine/ui/UiDriver.h"
#include "facilities/FacilitiesManagement.h"
#include "facilities/GoodsAttribute.h"
#include "facilities/GoodsProperty.h"
#include "support/ScriptedGameServer.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/RegionData.h"

namespace areatest {

inline const std::vector<std::string> kPageTemplates = {
    "goodsproperty",  "goodsattribute",   "employeePageManagement", "employeePageManagementItem", "WarehouseInterface",
    "BuildingAreaPage", "ItemDetails", "facilitiesManagement", "singleFacilityItem", "employeeinformationitem",
    "PowerConsumptionIterm", "ProductItemInformation"};

inline assettest::Files AreaPageFiles() {
    assettest::Files files = hudtest::ShippedHudFiles();
    // The connection shows the loading window while it connects.
    files["Blueprints/LoadingWindow.blueprint"] = testsupport::ShippedContent("Blueprints/LoadingWindow.blueprint");
    for (const auto& t : kPageTemplates)
        files["Blueprints/" + t + ".blueprint"] = testsupport::ShippedContent("Blueprints/" + t + ".blueprint");
    // The tests write their own tables over these.
    files["Excel/ExcelAsset/UILanguage.csv"] = "id,name,English,Chinese\n";
    return files;
}

class AreaPagesTest : public hudtest::HudTest {
protected:
    void SetUp() override {
        PackHud(AreaPageFiles());
        hud = &MakeHud();
        world.Step();
        layout = DataManager::Instance().MapDetails;
    }
    void TearDown() override {
        Tutorial::TutorialManager::IsTutorial = false;
        // The pages and look-ups survive what the tests give them without an error line.
        for (const auto& e : world.Log().Entries())
            if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.text;
    }

    // A region of the layout, open or locked, with facility slots at these levels.
    void Region(const std::string& name, bool open, std::vector<int> levels = {}, int showLevel = 0) {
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
        if (!levels.empty()) layout->MapItemDetails[name] = items;
    }

    // The player's region with its day and night staff.
    void Owned(const std::string& name, int day, int night, double buildLeft = 0) {
        auto region = std::make_shared<RegionData>();
        region->RegionName = name;
        region->m_dayEmployeeNum = day;
        region->m_nightEmployeeNum = night;
        region->SurplusBuildTime = buildLeft;
        Map().RegionDatas.push_back(region);
    }

    // A "SceneArea" row of map 1 with its "SceneAreaNumber" row and staff species.
    worldtest::Tables& AreaRow(const std::string& id, const std::string& name, const std::string& staffCheck = "1",
                               const std::string& expenseCd = "3", const std::string& settlement = "10",
                               const std::string& staffMax = "2") {
        return tables
            .Row("SceneArea", id,
                 {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"staff_type", "dealer"}, {"staff_icon", "icon_" + name},
                  {"staff_check", staffCheck}, {"area_show", "2"}})
            .Row("SceneAreaNumber", id,
                 {{"id", id}, {"staff_id", "s" + id}, {"staff_expense_cd", expenseCd}, {"staff_max", staffMax}})
            .Row("SceneAreaStaffSpecies", "s" + id, {{"id", "s" + id}, {"employ_price", "250"}, {"settlement_price", settlement}});
    }

    GoodsProperty* Panel() const { return hud->goodsProperty.Get(); }

    std::vector<GoodsAttribute*> Rows() const {
        std::vector<GoodsAttribute*> out;
        GoodsProperty* panel = Panel();
        if (!panel || !panel->contentTf) return out;
        for (int i = 0; i < panel->contentTf->transform().ChildCount(); ++i)
            if (auto* r = panel->contentTf->transform().GetChild(i)->gameObject().GetComponent<GoodsAttribute>())
                out.push_back(r);
        return out;
    }

    // The path of a child of the open area panel, for the UI driver.
    static std::string PanelPath(const std::string& child) {
        return "ServiceUpManage/FunctionInterface/goodsproperty(Clone)/" + child;
    }

    void ClosePages() {
        for (engine::SceneObject* page : {Panel() ? &Panel()->gameObject() : nullptr,
                                          hud->facilitiesManagement ? &hud->facilitiesManagement->gameObject() : nullptr})
            if (page) engine::SceneObject::Destroy(page);
        world.Step();
        hud->serviceType = ServiceType::nullPage;
    }

    // Logs the connection in to the scripted server.
    void Connect() {
        testsupport::BusRecorder bus{GameEvents::Msg_Login};
        server.Reply("7000", {{"a002", "0", "1"}});
        server.Silent("7022", true);
        server.Silent("7062", true);
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        ASSERT_TRUE(world.StepUntil([&] { return bus.Count(GameEvents::Msg_Login) == 1; }, 10));
    }

    std::vector<std::vector<std::string>> Received(const std::string& id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : server.Received())
            if (!r.empty() && r[0] == id) out.push_back(r);
        return out;
    }

    ServiceUpManage* hud = nullptr;
    std::shared_ptr<::MapDetails> layout;
    worldtest::Tables tables;
    testsupport::ScriptedGameServer server;
};

}  // namespace areatest
