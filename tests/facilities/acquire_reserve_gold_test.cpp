// The vault gold popup over the shipped template, made by the HUD's opener: its "+" amounts,
// the light that ends in the gold icon and the sliding vault block, and the tap that closes it
// and brings back the facilities window it hid.
#include <gtest/gtest.h>

#include "facilities/AcquireReserveGold.h"
#include "facilities/FacilitiesManagement.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"

namespace {

struct GoldPopup : hudtest::HudPagesTest {
    void SetUp() override {
        Start({{"Blueprints/acquireReserveGold.blueprint", testsupport::ShippedContent("Blueprints/acquireReserveGold.blueprint")},
               {"Builtin/VaultGoldLight.controller", testsupport::ShippedContent("Builtin/VaultGoldLight.controller")}});
    }
    AcquireReserveGold* Popup() {
        for (int i = 0; i < Pages(); ++i)
            if (auto* p = PageAt(i)->gameObject().GetComponent<AcquireReserveGold>()) return p;
        return nullptr;
    }
};

TEST_F(GoldPopup, PlaysTheLightMovesTheGoldAndClosesOnATap) {
    auto& window = Page<FacilitiesManagement>("FacilitiesManagement");
    hud->facilitiesManagement = &window;
    hud->AcquireReserveGoldInit("120", "30");
    AcquireReserveGold* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->accountGoldTx->text, "+120");
    EXPECT_EQ(popup->reservGoldTx->text, "+30");
    EXPECT_FALSE(window.gameObject().ActiveSelf());
    world.Step();
    EXPECT_FALSE(popup->goldIco->ActiveSelf());
    // A tap before the gold has moved does nothing.
    Tap(kOnControl, kOnControl);
    EXPECT_EQ(Popup(), popup);

    world.Seconds(0.7f);  // the light plays through
    EXPECT_TRUE(popup->isLinghtEnd);
    EXPECT_TRUE(popup->goldIco->ActiveSelf());
    world.Seconds(0.35f);
    EXPECT_NEAR(popup->lingtImg->transform().LocalScale().x, 0, 1e-3);
    EXPECT_TRUE(popup->reserveGoldTf->gameObject().ActiveSelf());
    world.Seconds(0.6f);
    EXPECT_NEAR(popup->reserveGoldTf->transform().LocalPosition().x, AcquireReserveGold::GoldEndX, 1e-3);
    EXPECT_FALSE(popup->curAnimator->enabled());

    Tap(kOnControl, kOnControl);
    world.Seconds(0.5f);
    EXPECT_EQ(Popup(), popup);  // still closing
    world.Seconds(0.6f);
    world.Step();
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(window.gameObject().ActiveSelf());
}

}  // namespace
