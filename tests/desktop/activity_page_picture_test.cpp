// The activity's main page as the front end draws it over the HUD: the page's panel, the task
// track with its points and the gift cells show where the template puts them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "casino/UILimitGambleRank.h"
#include "casino/UILimitGambleShopGrid.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/casino/ActivityPagesFixture.h"
#include "tests/desktop/OffscreenTarget.h"

namespace {

struct ActivityPicture : activitytest::ActivityPagesTest {
    void StartOnCanvas() {
        StartPages();
        // The page area on a canvas of its own, scaled to the screen as the game's is.
        hud->gameObject().AddComponent<engine::Canvas>().sortingOrder = 10;
        auto& scaler = hud->gameObject().AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        hud->FunctionInterfaceTf->anchorMin = {0, 0};
        hud->FunctionInterfaceTf->anchorMax = {1, 1};
        hud->FunctionInterfaceTf->sizeDelta = {0, 0};
    }
};

bool NearHex(desktoptest::Pixel p, int rgb) {
    return p.Near(engine::Color{((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, 1});
}

}  // namespace

TEST_F(ActivityPicture, ThePanelTrackAndGiftsShowInTheirColours) {
    StartOnCanvas();
    UILimitGamble* page = OpenMain();
    ASSERT_NE(page, nullptr);
    GlobalDataManater::Instance().ActivityTotalIncome = 3000;
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_updateMapValue, {std::string("income")});
    world.Step(2);
    desktoptest::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.Ok());
    target.Draw();
    // RESORT_SAVE_PICTURE=file keeps the picture for a look.
    if (const char* keep = std::getenv("RESORT_SAVE_PICTURE")) IMG_SavePNG(target.Surface(), keep);
    const int panel = target.Count(0, 0, target.Width(), target.Height(),
                                   [](desktoptest::Pixel p) { return p.Near(engine::Color{0x2B / 255.f, 0x1F / 255.f, 0x4F / 255.f, 1}); });
    EXPECT_GT(panel, target.Width() * target.Height() / 10);
    // A gift cell's frame shows at its place, below the track.
    UILimitGambleShopGrid* gift = page->shopObjList.at(0).Get();
    ASSERT_NE(gift, nullptr);
    engine::RectTransform* cell = gift->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(cell, nullptr);
    const engine::Rect r = cell->ScreenRect();
    const engine::Rect track = page->topContent->ScreenRect();
    EXPECT_LT(r.y + r.height, track.y);
    const desktoptest::Pixel left = target.At(static_cast<int>(r.x + 5), static_cast<int>(r.y + r.height / 2));
    EXPECT_TRUE(left.Near(engine::Color{0x3D / 255.f, 0x2E / 255.f, 0x6B / 255.f, 1})) << left.r << "," << left.g << "," << left.b;
}

TEST_F(ActivityPicture, RankRowsShowBelowEachOtherWithTheOwnRowAtTheBottom) {
    StartOnCanvas();
    UILimitGambleRank* page = OpenRank();
    ASSERT_NE(page, nullptr);
    Line({"a06c", "0", R"({"r":"2","n":"Me","v":"900","h":"5"})",
          R"({"data":[{"r":1,"h":"5","n":"Ann","v":"12000"},{"r":2,"h":"6","n":"Me","v":"900"},{"r":4,"h":"0","n":"Di","v":"70"}]})"});
    world.Step();
    desktoptest::OffscreenTarget target(540, 960);
    ASSERT_TRUE(target.Ok());
    target.Draw();
    if (const char* keep = std::getenv("RESORT_SAVE_PICTURE_RANK")) IMG_SavePNG(target.Surface(), keep);
    engine::Transform& list = page->rankContent->transform();
    ASSERT_EQ(list.ChildCount(), 3);
    float lastTop = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const engine::Rect r = list.GetChild(i)->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_LT(r.y + r.height, lastTop + 0.5f) << "row " << i + 1 << " lies below the one before";
        lastTop = r.y;
        EXPECT_GT(r.y, page->rankTxt->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().y);
    }
    // The frames of the top ranks differ from the frame of the fourth.
    auto frame = [&](int i) {
        const engine::Rect r = list.GetChild(i)->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
        return target.At(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + 4));
    };
    EXPECT_EQ(frame(0), frame(1));
    EXPECT_NE(frame(0), frame(2));
    EXPECT_FALSE(NearHex(frame(2), 0x1B1436)) << "the row is drawn over the list";
}
