// The VIP offer page: its lines from the tables, whether the offer shows as owned for the
// server's list of bought packs, a new list while it is open, its opener and closing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "shop/RecommendPlate.h"
#include "shop/VipPurchaseInterface.h"
#include "tests/shop/ShopPageFixture.h"

namespace {

using Bought = std::optional<std::vector<int>>;

// Map 1's activity gifts are packs 501, 502 and 503; map 2's are pack 601 twice; map 3 has no
// activity. The offer is pack 401.
worldtest::Tables VipTables() {
    worldtest::Tables t;
    t.Row("ActivityCasinoScene", "1", {{"id", "1"}, {"act_shop", "7"}})
        .Row("ActivityCasinoScene", "2", {{"id", "2"}, {"act_shop", "8"}});
    // Each row is shop id, group and pack, and a map reaches its gifts through its act_shop group.
    // Row 3 belongs to group 4, the offer's group, and sits between the gifts of group 7, so they
    // have to be picked by group: map 1 gives 501, 502 and 503 and skips 401.
    const char* gifts[][3] = {{"1", "7", "501"}, {"2", "7", "502"}, {"3", "4", "401"},
                              {"4", "7", "503"}, {"5", "8", "601"}, {"6", "8", "601"}};
    for (const auto& [id, group, pack] : gifts) t.Row("ActivityCasinoShop", id, {{"group", group}, {"buy_id", pack}});
    t.Row("RechargeGoogle", "401",
          {{"id", "401"}, {"type", "4"}, {"des_English_1", "Line one"}, {"des_English_2", "Line two"},
           {"des_English_3", "Line three"}});
    // The leading space in " income" is needed because the page puts "+100%" straight in front of
    // it, giving "+100% income". "Faster chips" gets a bare plus sign and needs no space.
    t.Row("UILanguage", "1", {{"name", "gainText"}, {"English", " income"}})
        .Row("UILanguage", "2", {{"name", "fastProfit"}, {"English", "Faster chips"}});
    return t;
}

struct VipOffer : shoptest::ShopPageTest {
    void SetUp() override {
        assettest::Files files;
        files["Blueprints/VipPurchaseInterface.blueprint"] =
            testsupport::ShippedContent("Blueprints/VipPurchaseInterface.blueprint");
        Start(files);
        VipTables().Install();
    }
    // The map and the bought list are player data set by the tests, so both go back to a known
    // state here; a list left behind would make the next test's page open as owned.
    void TearDown() override {
        Player().m_mapId = "1";
        Player().ShopBuyList.reset();
    }
    // Opens the page the way a player does, through the HUD's action, then steps the world once
    // before reading the HUD's reference. The result is null when the HUD refused to open it, so
    // callers check it first.
    VipPurchaseInterface* OpenVip() {
        hud->SelectMapAction("VipButton");
        world.Step();
        return hud->vipPurchaseInterface.Get();
    }
    // Reads ownership from the "not buy" object and checks that the buy button shows the opposite
    // and that isCurBuy agrees. A mismatch is recorded as a failure, but the value is still
    // returned.
    static bool ShownOwned(VipPurchaseInterface& page) {
        const bool owned = page.notBuyRt->gameObject().ActiveSelf();
        EXPECT_EQ(owned, !page.buyButton->gameObject().ActiveSelf());
        EXPECT_EQ(owned, page.isCurBuy);
        return owned;
    }
};

// Owned means that the list holds 401, or that it covers the first two gifts of the map in either
// order. For {501, 503} the second gift, 502, is missing, so the offer stays open. On map 2 both
// gifts are 601, so one 601 covers just one of them and two are needed.
TEST_F(VipOffer, OwnedByItsOwnPackOrTheFirstTwoGiftsOfTheMap) {
    struct Case {
        const char* name;
        const char* map;
        Bought bought;
        bool owned;
    } cases[] = {
        {"no list yet", "1", std::nullopt, false},
        {"empty list", "1", std::vector<int>{}, false},
        {"the offer's pack", "1", std::vector<int>{9, 401}, true},
        {"the first two gifts", "1", std::vector<int>{501, 502}, true},
        {"the first two gifts the other way round", "1", std::vector<int>{502, 7, 501}, true},
        {"one of them", "1", std::vector<int>{502}, false},
        {"the first and the third", "1", std::vector<int>{501, 503}, false},
        {"a twice bought gift, twice", "2", std::vector<int>{601, 601}, true},
        {"a twice bought gift, once", "2", std::vector<int>{601}, false},
        {"no activity on the map: gifts do not count", "3", std::vector<int>{501, 502}, false},
        {"no activity on the map: the offer does", "3", std::vector<int>{401}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map and the list are set before the page opens, so that its first display is built
        // from this case's data.
        Player().m_mapId = c.map;
        Player().ShopBuyList = c.bought;
        VipPurchaseInterface* page = OpenVip();
        ASSERT_NE(page, nullptr);
        // Expected on map 3 too, which has no activity: the offer's pack does not depend on the
        // map.
        EXPECT_EQ(page->buyId, "401");
        EXPECT_EQ(ShownOwned(*page), c.owned);
        // Closing and stepping lets the next case open a fresh page instead of meeting this one.
        page->OnCloseClick();
        world.Step();
    }
}

TEST_F(VipOffer, ItsLinesComeFromThePackAndTheTexts) {
    VipPurchaseInterface* page = OpenVip();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> lines;
    for (auto& t : page->describeText) lines.push_back(t->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Line one", "Line two", "Line three"}));
    EXPECT_EQ(page->gainText->text, "+100% income");
    EXPECT_EQ(page->fastProfit->text, "+Faster chips");
    // The page keeps all three gifts of the group, although the first two alone decide ownership.
    EXPECT_EQ(page->activityGiftId, (std::vector<int>{501, 502, 503}));
}

TEST_F(VipOffer, ANewListWhileOpenShowsItOwnedWhateverItHolds) {
    Player().ShopBuyList = std::vector<int>{501};
    VipPurchaseInterface* page = OpenVip();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(ShownOwned(*page));
    // Pack 7 is neither the offer nor a gift, and 501 is gone, so a page opened on this list would
    // not show as owned. The message alone turns the open page to owned. The list is replaced
    // before the message is fired.
    Player().ShopBuyList = std::vector<int>{7};
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_GetActivityShopData);
    world.Step();
    EXPECT_TRUE(ShownOwned(*page));
}

TEST_F(VipOffer, TheButtonOpensItOnlyOverAFreePageAreaAndCloseGivesTheScreenBack) {
    // Any page type other than nullPage stands for an occupied page area; taskManagement is the
    // example, and the action must then leave the HUD without a VIP page.
    hud->serviceType = ServiceType::taskManagement;
    EXPECT_EQ(OpenVip(), nullptr);
    hud->serviceType = ServiceType::nullPage;
    VipPurchaseInterface* page = OpenVip();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->transform().Parent(), &hud->FunctionInterfaceTf->transform());
    ASSERT_TRUE(page->closeButton->Click());
    world.Step();
    // Both sides are checked after the step: the HUD's reference is empty, and no object with the
    // clone's name is left in the scene.
    EXPECT_FALSE(hud->vipPurchaseInterface);
    EXPECT_EQ(engine::SceneObject::Find("VipPurchaseInterface(Clone)"), nullptr);
}

TEST_F(VipOffer, WithoutAnOfferRowOnlyTheGiftsCount) {
    worldtest::Tables noOffer;
    noOffer.Row("ActivityCasinoScene", "1", {{"id", "1"}, {"act_shop", "7"}})
        .Row("ActivityCasinoShop", "1", {{"group", "7"}, {"buy_id", "501"}})
        .Row("ActivityCasinoShop", "2", {{"group", "7"}, {"buy_id", "502"}})
        .Install();
    // Cleared just before opening, so that the message about group 4 must come from this page.
    world.Log().Clear();
    Player().ShopBuyList = std::vector<int>{0, 501, 502};
    VipPurchaseInterface* page = OpenVip();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->buyId, "");
    EXPECT_TRUE(world.Log().Contains("no gift of group 4"));
    EXPECT_TRUE(ShownOwned(*page));
}

// The recommendation plate's two variants.
TEST_F(VipOffer, TheRecommendationPlateShowsItsVariant) {
    struct Case {
        int index;
        const char* title;
        const char* name;
    } cases[] = {{0, "无需投放广告", "没有其他广告了！"}, {1, "总经理", "威尔顿"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto& root = engine::SceneObject::Create("Plate");
        auto& plate = root.AddComponent<RecommendPlate>();
        auto text = [&root](const char* n) {
            auto& o = engine::SceneObject::Create(n, &root.transform());
            return engine::Ref<engine::Text>(&o.AddComponent<engine::Text>());
        };
        plate.titleText = text("title");
        plate.tyteText = text("type");
        plate.nameText = text("name");
        plate.presentationText = text("presentation");
        auto& bg = engine::SceneObject::Create("bg", &root.transform());
        plate.handlerFunctionBg = &bg.AddComponent<engine::RectTransform>();
        // Both variants start hidden, so the one found active below was switched on by
        // SetDataInti.
        for (const char* v : {"v0", "v1"}) engine::SceneObject::Create(v, &bg.transform()).SetActive(false);
        auto& close = engine::SceneObject::Create("close", &root.transform());
        plate.closeIco = &close.AddComponent<engine::Button>();
        // The callback holds this counter by reference, so the plate is destroyed at the end of
        // the round, before the counter goes out of scope.
        int closed = 0;
        plate.CreateCloseOnClick([&closed] { ++closed; });
        plate.SetDataInti(std::nullopt, c.index);
        EXPECT_EQ(plate.titleText->text, c.title);
        EXPECT_EQ(plate.tyteText->text, c.title);
        EXPECT_EQ(plate.nameText->text, c.name);
        EXPECT_FALSE(plate.presentationText->text.empty());
        EXPECT_EQ(bg.transform().GetChild(c.index)->gameObject().ActiveSelf(), true);
        // With two variants, 1 - index is the other one: 1 for index 0, and 0 for index 1.
        EXPECT_EQ(bg.transform().GetChild(1 - c.index)->gameObject().ActiveSelf(), false);
        plate.closeIco->Click();
        EXPECT_EQ(closed, 1);
        engine::SceneObject::DestroyImmediate(&root);
    }
}

}  // namespace
