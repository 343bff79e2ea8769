// The map-load hints on the shipped map 1: hire tips over the areas whose staff is short and the
// countdown label over the area being built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/core/SceneObject.h"
#include "facilities/SuperpositionEarnings.h"
#include "hud/ServiceUpManage.h"
#include "support/BusRecorder.h"
#include "tests/world/Map1Fixture.h"
#include "world/ModelManager.h"

namespace {

class Map1Hints : public map1test::Map1World {
protected:
    ~Map1Hints() override { ServiceUpManage::instance.Reset(); }

    // The regions under the placed models that carry a tip.
    static std::vector<std::string> TippedRegions() {
        std::vector<std::string> out;
        engine::Transform* equip = ModelManager::Instance->EquipParent();
        for (int i = 0; equip && i < equip->ChildCount(); ++i) {
            engine::Transform* region = equip->GetChild(i);
            if (engine::Transform* tips = region->Find("Tips"))
                if (tips->Find("QW_UI_zhaoping")) out.push_back(region->gameObject().Name());
        }
        return out;
    }
};

}  // namespace

TEST_F(Map1Hints, TheHintsGoOverTheShortAreasAndTheAreaBeingBuilt) {
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    ASSERT_TRUE(ModelManager::Instance);
    // The map scene's own HUD puts the hints up once the map is built and its view is made.
    ServiceUpManage* scene = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        scene = ServiceUpManage::instance.Get();
        return scene && scene->uiMainInterface && !TippedRegions().empty();
    }, 10));
    ServiceUpManage& hud = *scene;
    // Every area has one worker on the day shift and none at night (the snapshot). The areas
    // that check their staff need one per built item that counts as a table: the front desk,
    // the restaurant, the storehouse and the ski resort have two or more, the bar, the power
    // and the manager areas fewer; the rooms and the parking have no staff maximum.
    const std::vector<std::string> expected = {"front_desk", "restaurant", "storehouse", "ski_resort"};
    EXPECT_EQ(TippedRegions(), expected);
    std::vector<std::string> recorded;
    for (const auto& [name, record] : hud.loadMapAreaHiringStatus) recorded.push_back(name);
    EXPECT_EQ(recorded, expected);
    // triple_room_4 is being built.
    engine::Transform* label = hud.transform().Find("triple_room_4");
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->gameObject().GetComponent<SuperpositionEarnings>(), nullptr);
}
