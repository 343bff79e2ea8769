// The notice of staff the server dismissed by itself, over the shipped template: the HUD opens
// one for each report the minute limit lets through, the slots show each area's staff icon and
// count, and a tap on the background closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/InsertionOrderedMap.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/OnlineDepartureInterface.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/RegionData.h"

namespace {

struct Departure : hudtest::HudPagesTest {
    void SetUp() override {
        Start({{"Blueprints/onlineDepartureInterface.blueprint",
                testsupport::ShippedContent("Blueprints/onlineDepartureInterface.blueprint")}});
        worldtest::Tables()
            .Row("SceneArea", "101", {{"area_id", "front_desk"}, {"staff_icon", "icon_staff_waiter"}})
            .Row("SceneArea", "104", {{"area_id", "restaurant"}, {"staff_icon", "icon_staff_chef"}})
            .Install();
        for (auto [id, name] : {std::pair{"101", "front_desk"}, std::pair{"104", "restaurant"}}) {
            auto region = std::make_shared<RegionData>();
            region->RegionId = id;
            region->RegionName = name;
            Map().AddRegion(region);
            Map().UpdateEmploy(id, 3, 2);
        }
        world.Log().Clear();
    }

    std::vector<OnlineDepartureInterface*> Popups() const {
        std::vector<OnlineDepartureInterface*> out;
        for (int i = 0; i < hud->transform().ChildCount(); ++i)
            if (auto* p = hud->transform().GetChild(i)->gameObject().GetComponent<OnlineDepartureInterface>())
                out.push_back(p);
        return out;
    }
    // The server's staffing line with the automatic flag.
    void Dismiss(const std::string& area, int day, int night) {
        GlobalDataManater::Instance().UpdateEmploy(
            {"a024", "7023", "1", area, "0", std::to_string(day), std::to_string(night)});
        world.Step();
    }
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
        return image.Get() && image.Get()->sprite ? image.Get()->sprite->name : "";
    }
    static bool Shown(const engine::Ref<engine::Text>& t) { return t.Get() && t.Get()->gameObject().ActiveInHierarchy(); }
};

TEST_F(Departure, OneNoticePerMinuteOfReportsTheOthersOnlyChangeTheCounts) {
    world.Seconds(1);
    Dismiss("104", 2, 1);  // two of five left
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    OnlineDepartureInterface* first = popups[0];
    EXPECT_EQ(SpriteOf(first->staffIco[0]), "icon_staff_chef");
    EXPECT_EQ(first->staffSum[0]->text, "×2");
    EXPECT_TRUE(Shown(first->staffSum[0]));
    // The other slots keep their template look.
    ASSERT_GE(first->staffIco.size(), 2u);
    EXPECT_EQ(SpriteOf(first->staffIco[1]), "qw2_common_frame_017_wupindikuang01");
    EXPECT_FALSE(Shown(first->staffSum[1]));
    EXPECT_EQ(first->index, 1);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);  // not the one open page

    world.Seconds(30);
    Dismiss("101", 1, 1);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Map().CurEmployNum("front_desk", WorkType::daytime), 1);
    EXPECT_EQ(Map().CurEmployNum("front_desk", WorkType::night), 1);

    world.Seconds(31);  // 61 s after the first
    Dismiss("101", 0, 0);
    popups = Popups();
    ASSERT_EQ(popups.size(), 2u);  // the first is still open
    EXPECT_EQ(SpriteOf(popups[1]->staffIco[0]), "icon_staff_waiter");
    EXPECT_EQ(popups[1]->staffSum[0]->text, "×2");

    // A tap on the background closes that one, with the menu-close sound.
    first->bgButton->Click();
    world.Step();
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0], popups[1]);
}

TEST_F(Departure, TheMinuteKeepsItsTimeAcrossAMapChange) {
    world.Seconds(100);
    Dismiss("104", 2, 2);
    ASSERT_EQ(Popups().size(), 1u);
    const double kept = GlobalDataManater::Instance().dismissTimeCheck;
    world.Engine().Scenes().Register("Level2", [](engine::Scene&) {});
    ASSERT_TRUE(world.Engine().Scenes().LoadScene("Level2"));
    world.Step();
    testsupport::BusRecorder bus{GameEvents::Msg_autoDismissal};
    // The new scene's clock starts again; the kept time does not.
    world.Seconds(30);
    ASSERT_LT(engine::Time::TimeSinceLevelLoad(), 60);
    Dismiss("104", 1, 2);
    EXPECT_TRUE(bus.entries.empty());
    EXPECT_EQ(Map().CurEmployNum("restaurant", WorkType::daytime), 1);
    world.Seconds(kept + 60.5 - engine::Time::TimeSinceLevelLoad());  // 60 s past the kept time
    Dismiss("104", 0, 2);
    EXPECT_EQ(bus.entries.size(), 1u);
}

TEST_F(Departure, SlotsForAreasWithoutARowAndBeyondTheLast) {
    InsertionOrderedMap<std::string, int> report;
    report["999"] = 4;  // no area row
    report["101"] = 1;
    for (int k = 0; k < 6; ++k) report["10" + std::to_string(k + 2)] = 1;
    hud->OnlineDepartureInterfaceInit(report);
    world.Step();
    ASSERT_EQ(Popups().size(), 1u);
    OnlineDepartureInterface* popup = Popups()[0];
    EXPECT_EQ(SpriteOf(popup->staffIco[0]), "");
    EXPECT_EQ(popup->staffSum[0]->text, "×4");
    EXPECT_TRUE(Shown(popup->staffSum[0]));
    EXPECT_TRUE(world.Log().Contains("no \"SceneArea\" row 999"));
    EXPECT_EQ(SpriteOf(popup->staffIco[1]), "icon_staff_waiter");
    EXPECT_EQ(popup->index, static_cast<int>(popup->staffIco.size()));
    EXPECT_TRUE(world.Log().Contains("no slot left"));

    // An empty report fills nothing.
    hud->OnlineDepartureInterfaceInit({});
    world.Step();
    ASSERT_EQ(Popups().size(), 2u);
    EXPECT_EQ(Popups()[1]->index, 0);
    EXPECT_FALSE(Shown(Popups()[1]->staffSum[0]));
}

}  // namespace
