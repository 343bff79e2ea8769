// The card collection on the shipped map 1, end to end: logged in over the scripted game server
// with cards, the main screen's card button opens the collection, a tile's level button sends
// its request, and the tile shows the server's new level at its next fill.
#include <gtest/gtest.h>

#include <string>

#include "core/GameEvents.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/CardItem.h"
#include "staff/CardView.h"
#include "support/PollUntil.h"
#include "tests/world/Map1Fixture.h"

namespace {

using Json = map1test::Json;

class CardCollectionOnMap1 : public map1test::Map1World {
protected:
    ~CardCollectionOnMap1() override {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }
    size_t Received(const std::string& id) const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += !r.empty() && r[0] == id;
        return n;
    }
    engine::Button* CardButton() {
        engine::SceneObject* b = engine::SceneObject::Find("UiMainInterface/RightLowerInterface/CardButton");
        return b ? b->GetComponent<engine::Button>() : nullptr;
    }
    CardItem* FirstTile(ServiceUpManage& hud) {
        CardView* view = hud.CardViewPlanePage.Get();
        if (!view || !view->ItemParent || view->ItemParent->transform().ChildCount() == 0) return nullptr;
        return view->ItemParent->transform().GetChild(0)->gameObject().GetComponent<CardItem>();
    }
    // The object's path from its scene root, as the UI driver takes it.
    static std::string PathOf(const engine::Transform& t) {
        return t.Parent() ? PathOf(*t.Parent()) + "/" + t.gameObject().Name() : t.gameObject().Name();
    }
    static std::string TextOf(CardItem& tile, const char* path) {
        engine::Transform* t = tile.transform().Find(path);
        engine::Text* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
};

TEST_F(CardCollectionOnMap1, TheCardButtonOpensTheCollectionAndATileShowsTheServersNewLevel) {
    engine::Screen::SetSize(1080, 1920);
    // Card 1 held at level 1 of star 1 with enough fragments (20 of its item 1001) to raise it.
    snapshot.Set(coretest::Login::cardData, Json{{"100", 3}, {"1001", 20}});
    snapshot.Set(coretest::Login::cardLvData, Json::array({Json{{"i", "1"}, {"l", "1"}, {"s", "1"}}}));
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    // The level raise of card 1 (0x7037): the fragments left, then the new record.
    server.Reply("7037", {{"a038", "28727", "1001", "0"}, {"a03b", "28727", R"({"i":"1","l":"2","s":"1"})"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));
    ServiceUpManage* hud = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        hud = ServiceUpManage::instance.Get();
        return hud && hud->uiMainInterface && hud->isKeyDown;
    }, 10));
    world.Step(3);

    engine::Button* cards = CardButton();
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(engine::UiDriver::ClickButton(PathOf(cards->transform())));
    ASSERT_TRUE(world.StepUntil([&] { return FirstTile(*hud) != nullptr; }, 5));
    world.Step(2);
    CardItem* tile = FirstTile(*hud);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->m_cardid, "1");
    EXPECT_EQ(TextOf(*tile, "headline/numBG/num"), "LV.1");
    EXPECT_EQ(TextOf(*tile, "needNum/num"), "20/20");
    EXPECT_EQ(tile->state, 1);

    // The first tile's level button, by its path under the page area.
    const std::string level = PathOf(tile->LvButton->transform());
    EXPECT_NE(level.find("FunctionInterface/CardView(Clone)/"), std::string::npos) << level;
    ASSERT_TRUE(engine::UiDriver::ClickButton(level));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Received("7037") == 1; }, 10));
    const auto& sent = server.Received();
    std::vector<std::string> raise;
    for (const auto& r : sent)
        if (!r.empty() && r[0] == "7037") raise = r;
    EXPECT_EQ(raise, (std::vector<std::string>{"7037", "1"}));
    ASSERT_TRUE(world.StepUntil([&] {
        const auto record = GlobalDataManater::Instance().CardLvData;
        return record && !record->empty() && record->front().value("l", "") == "2";
    }, 10));
    // The answer changes the player state, not the tile.
    EXPECT_EQ(TextOf(*tile, "headline/numBG/num"), "LV.1");

    // The next fill shows the server's level and fragments.
    hud->CardViewPlanePage->SetItem("1", false);
    EXPECT_EQ(TextOf(*tile, "headline/numBG/num"), "LV.2");
    EXPECT_EQ(TextOf(*tile, "needNum/num"), "0/40");
    EXPECT_EQ(tile->state, 0);
}

}  // namespace
