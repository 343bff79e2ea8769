/*
 * Checks the thought bubble that shows a guest's wish: its staged appearance and end, its picture,
 * its place over the guest, and what happens to it when the guest goes. The fixture builds a fresh
 * scene for each test, Make() adds a bubble under the shared bar parent, and SetStateInit then
 * ties that bubble to a mood, a guest, an atlas and a canvas. Tests advance the world with Seconds
 * or Step and look at the bubble between the steps. The last test needs no scene and searches the
 * shipped atlas as text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CurrentDesiredState.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/ShippedContent.h"
#include "tests/core/CoreWorld.h"

namespace {

// A HUD canvas, a main camera, a bar parent and a guest; bubbles built as the HUD's template
// lays them out: two thought dots (off) and the bubble whose first child is the wish picture.
class WishBubble : public ::testing::Test {
protected:
    WishBubble() {
        canvas = &engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({30, 40, -20});
        cam.AddComponent<engine::Camera>().orthographicSize = 17;
        auto& parentObj = engine::SceneObject::Create("progressBarParent", &canvas->transform());
        parent = &parentObj.AddComponent<engine::RectTransform>();
        guest = &engine::SceneObject::Create("guest");
        guest->transform().SetPosition({4, 0, 6});
        atlas = std::make_shared<engine::SpriteAtlas>("ui_goods");
        // Besides the frame, just the pictures of Hungry, Angry and Leave are here. A test that
        // checks another mood's picture on a bubble has to add its sprite first.
        for (const char* name : {"icon_frame_tips_dk", "icon_tips_cf", "icon_tips_qf", "icon_tips_lk"})
            atlas->Add(name, {48, 40});
    }

    // The children are built before CurrentDesiredState is added, so whatever the component looks
    // up on being added is already in place. The returned reference is useless once the bubble is
    // destroyed; a test that waits for that must hold an engine::Ref.
    CurrentDesiredState& Make() {
        auto& root = engine::SceneObject::Create("currentDesiredState", &parent->transform());
        root.AddComponent<engine::RectTransform>();
        for (const char* dot : {"Dot0", "Dot1"}) {
            auto& d = engine::SceneObject::Create(dot, &root.transform());
            d.AddComponent<engine::RectTransform>();
            d.AddComponent<engine::Image>();
        }
        auto& bubble = engine::SceneObject::Create("Bubble", &root.transform());
        bubble.AddComponent<engine::RectTransform>();
        bubble.AddComponent<engine::Image>();
        auto& state = engine::SceneObject::Create("State", &bubble.transform());
        state.AddComponent<engine::RectTransform>();
        auto& picture = state.AddComponent<engine::Image>();
        engine::Sprite own;
        own.name = "template_picture";
        picture.sprite = own;
        return root.AddComponent<CurrentDesiredState>();
    }

    // Where a bubble over the object stands on the canvas (the canvas covers the screen).
    static engine::Vector2 Over(const engine::SceneObject& obj) {
        // Lifts the point by offsetUp in world space before projecting it, then moves the origin
        // from the screen's corner to its centre. On a screen 1920 wide, s.x = 1200 gives 1200 -
        // 960 = 240.
        const engine::Vector3 s = engine::Camera::Main()->WorldToScreenPoint(
            obj.transform().Position() + engine::Vector3{0, CurrentDesiredState::offsetUp, 0});
        return {s.x - engine::Screen::Width() / 2.0f, s.y - engine::Screen::Height() / 2.0f};
    }

    // A null reference counts as off, so EXPECT_FALSE(On(...)) also passes for a part that was
    // never bound. The later EXPECT_TRUE on the same part is what proves the binding.
    static bool On(const engine::Ref<engine::RectTransform>& r) { return r && r->gameObject().ActiveSelf(); }
    static std::string Picture(const engine::Ref<engine::Image>& i) {
        return i && i->sprite ? i->sprite->name : "<none>";
    }

    // Declared first, so the world exists before the constructor body creates objects and is
    // destroyed after the atlas pointer is released.
    coretest::CoreWorld world;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* parent = nullptr;
    engine::SceneObject* guest = nullptr;
    std::shared_ptr<engine::SpriteAtlas> atlas;
};

}  // namespace

TEST_F(WishBubble, PopsTheDotsThenTheBubbleAndGoesAboutFourSecondsLater) {
    CurrentDesiredState& bubble = Make();
    EXPECT_FALSE(On(bubble.animationImag0));
    EXPECT_FALSE(On(bubble.animationImag1));
    // The Ref turns false when the bubble is destroyed, so the end of its life can be checked
    // without touching the dead object through the plain reference.
    engine::Ref<CurrentDesiredState> ref = &bubble;
    bubble.SetStateInit(DesiredState::Hungry, guest, atlas, canvas);
    // Both pictures are set by SetStateInit itself, before a frame has run and while the bubble is
    // still off.
    EXPECT_EQ(Picture(bubble.bg), "icon_frame_tips_dk");
    EXPECT_EQ(Picture(bubble.curStateImg), "icon_tips_cf");
    EXPECT_FALSE(On(bubble.shakeRcTf));

    // The waits add up to 0.15, 0.45 and 0.75 s. The first dot must be on by the first mark, the
    // second dot comes between the first two, and the bubble between the last two.
    world.Seconds(0.15);
    EXPECT_TRUE(On(bubble.animationImag0));
    EXPECT_FALSE(On(bubble.animationImag1));
    world.Seconds(0.3);
    EXPECT_TRUE(On(bubble.animationImag1));
    EXPECT_FALSE(On(bubble.shakeRcTf));
    world.Seconds(0.3);
    EXPECT_TRUE(On(bubble.shakeRcTf));
    world.Seconds(3.0);  // 3.75 s in
    EXPECT_TRUE(ref);
    // Now 4.05 s in, so the bubble has to go between 3.75 and 4.05 s after SetStateInit.
    world.Seconds(0.3);
    EXPECT_FALSE(ref);
}

TEST_F(WishBubble, PicturesByWishAndTheTemplatesOwnForAnUnknownValue) {
    struct Case {
        DesiredState mood;
        const char* picture;
    };
    const Case cases[] = {
        {DesiredState::Hungry, "icon_tips_cf"},
        {DesiredState::Angry, "icon_tips_qf"},
        {DesiredState::Leave, "icon_tips_lk"},
        {static_cast<DesiredState>(42), "template_picture"},
    };
    // No time passes in this loop, so the pictures are those SetStateInit chose at once. Each case
    // gets a new bubble, as a reused one could still show the picture of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        CurrentDesiredState& bubble = Make();
        bubble.SetStateInit(c.mood, guest, atlas, canvas);
        EXPECT_EQ(Picture(bubble.curStateImg), c.picture);
        EXPECT_EQ(Picture(bubble.bg), "icon_frame_tips_dk");
    }
    EXPECT_EQ(CurrentDesiredState::SpriteOf(DesiredState::GoToVipRoom), "icon_tips_myvipf");
    // An unknown value has no sprite name, which fits the case of 42 above, where the bubble keeps
    // the picture it was built with.
    EXPECT_EQ(CurrentDesiredState::SpriteOf(static_cast<DesiredState>(-1)), "");
}

TEST_F(WishBubble, FollowsAMovingGuestAndALaterBubbleIsDrawnBeneath) {
    CurrentDesiredState& first = Make();
    first.SetStateInit(DesiredState::Hungry, guest, atlas, canvas);
    // The bubble must already be in place when SetStateInit returns; no step has run yet that
    // could have moved it there.
    engine::Vector2 at = Over(*guest);
    EXPECT_NEAR(first.curRcTf->anchoredPosition.x, at.x, 1e-3);
    EXPECT_NEAR(first.curRcTf->anchoredPosition.y, at.y, 1e-3);

    CurrentDesiredState& second = Make();
    second.SetStateInit(DesiredState::Angry, guest, atlas, canvas);
    // Siblings are drawn in child order, so the newer bubble at index 0 lies under the older one,
    // which moves to index 1.
    EXPECT_EQ(parent->transform().GetChild(0), &second.transform());
    EXPECT_EQ(parent->transform().GetChild(1), &first.transform());

    for (engine::Vector3 p : {engine::Vector3{8, 0, 2}, engine::Vector3{-3, 1, 9}, engine::Vector3{0, 0, 0}}) {
        guest->transform().SetPosition(p);
        // One step after the move is enough for both bubbles to catch up; a lag of even one frame
        // would fail here.
        world.Step();
        at = Over(*guest);
        for (CurrentDesiredState* b : {&first, &second}) {
            EXPECT_NEAR(b->curRcTf->anchoredPosition.x, at.x, 1e-3);
            EXPECT_NEAR(b->curRcTf->anchoredPosition.y, at.y, 1e-3);
        }
    }
}

TEST_F(WishBubble, GoesWithItsGuestWhenTheGuestIsDestroyedOrPutBackToThePool) {
    engine::SceneObject& pooled = engine::SceneObject::Create("pooledGuest");
    CurrentDesiredState& overDestroyed = Make();
    CurrentDesiredState& overPooled = Make();
    CurrentDesiredState& overStaying = Make();
    engine::SceneObject& stays = engine::SceneObject::Create("staying");
    overDestroyed.SetStateInit(DesiredState::Leave, guest, atlas, canvas);
    overPooled.SetStateInit(DesiredState::Happy, &pooled, atlas, canvas);
    overStaying.SetStateInit(DesiredState::Hungry, &stays, atlas, canvas);
    engine::Ref<CurrentDesiredState> a = &overDestroyed, b = &overPooled, c = &overStaying;
    // Runs a frame while the three guests are present, so the bubbles are already following when
    // two of the guests go.
    world.Step();

    engine::SceneObject::Destroy(guest);
    // The pooled guest still exists but is inactive, so a bubble that only checked for a destroyed
    // guest would stay. The third bubble shows that the others went because of their guests and
    // not because their time was up.
    pooled.SetActive(false);
    world.Step(3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);

    // A bubble asked for a guest that is already gone is not shown at all.
    CurrentDesiredState& late = Make();
    engine::Ref<CurrentDesiredState> d = &late;
    late.SetStateInit(DesiredState::Angry, engine::Ref<engine::SceneObject>(), atlas, canvas);
    world.Step(2);
    EXPECT_FALSE(d);
    EXPECT_TRUE(c);
}

TEST(WishBubbleContent, TheShippedHudAtlasHoldsTheFrameAndEveryWishPicture) {
    const std::string atlas = testsupport::ShippedContent("Atlas/ui_goods.atlas");
    // The quotes are part of the search, so a name that is merely the beginning of a longer one
    // does not count as found.
    auto has = [&](const std::string& name) { return atlas.find("\"" + name + "\"") != std::string::npos; };
    EXPECT_TRUE(has(CurrentDesiredState::kFrameSprite));
    // The bound is written by hand: a wish value above 8 is not checked until it is raised.
    for (int v = 0; v <= 8; ++v) {
        const std::string picture = CurrentDesiredState::SpriteOf(static_cast<DesiredState>(v));
        EXPECT_TRUE(has(picture)) << picture;
    }
}
