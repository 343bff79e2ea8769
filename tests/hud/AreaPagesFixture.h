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

extern const std::vector<std::string> kPageTemplates;

assettest::Files AreaPageFiles();

class AreaPagesTest : public hudtest::HudTest {
protected:
    AreaPagesTest();
    ~AreaPagesTest() override;
    void SetUp() override;
    void TearDown() override;

    // A region of the layout, open or locked, with facility slots at these levels.
    void Region(const std::string& name, bool open, std::vector<int> levels = {}, int showLevel = 0);

    // The player's region with its day and night staff.
    void Owned(const std::string& name, int day, int night, double buildLeft = 0);

    // A "SceneArea" row of map 1 with its "SceneAreaNumber" row and staff species.
    worldtest::Tables& AreaRow(const std::string& id, const std::string& name, const std::string& staffCheck = "1",
                               const std::string& expenseCd = "3", const std::string& settlement = "10",
                               const std::string& staffMax = "2");

    GoodsProperty* Panel() const;

    std::vector<GoodsAttribute*> Rows() const;

    // The path of a child of the open area panel, for the UI driver.
    static std::string PanelPath(const std::string& child);

    void ClosePages();

    // Logs the connection in to the scripted server.
    void Connect();

    std::vector<std::vector<std::string>> Received(const std::string& id) const;

    ServiceUpManage* hud = nullptr;
    std::shared_ptr<::MapDetails> layout;
    worldtest::Tables tables;
    testsupport::ScriptedGameServer server;
};

}  // namespace areatest
