/*
 * Steps a test world through the life of the materials toast: gains go into materialDictionary, up
 * to two at a time are taken out and shown, and the toast slides back when nothing is left. The
 * fixture packs the HUD content, lets the map-finished message create the toast, and hands it to
 * the tests once it rests at HiddenX. Each test then feeds id and count pairs through Gain and
 * advances the clock, so its checks depend on the time added up so far. Position, background size,
 * icon scale and isInAnim together tell which phase the toast is in.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/UiMainInterface.h"
#include "production/GetMaterialTips.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

// The HUD with the shipped materials toast, made the way a finished map build makes it.
struct MaterialTips : hudtest::HudTest {
    GetMaterialTips* tips = nullptr;

    void SetUp() override {
        assettest::Files files = hudtest::ShippedHudFiles();
        files["Blueprints/GetMaterialTips.blueprint"] = testsupport::ShippedContent("Blueprints/GetMaterialTips.blueprint");
        PackHud(files);
        ServiceUpManage& hud = MakeHud();
        // Messages fired before the HUD has its main interface and atlas would come too early, so
        // the setup waits for both.
        ASSERT_TRUE(world.StepUntil([&] { return bool(hud.uiMainInterface) && hud.CurSpAtlas; }));
        worldtest::Tables t;
        t.Row("MaterialFacade", "101", {{"id", "101"}, {"icon_normal", "icon_material_flour"}})
            .Row("MaterialFacade", "102", {{"id", "102"}, {"icon_normal", "icon_material_vegetables"}})
            .Row("MaterialFacade", "103", {{"id", "103"}, {"icon_normal", "icon_material_bricks"}});
        t.Install();
        // The tables are installed before this message, and the toast instance is looked up only
        // after it, because the message is what brings the toast into being.
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_LoadingMapFinish);
        tips = GetMaterialTips::Instance.Get();
        ASSERT_TRUE(tips);
        // Gives the new toast time to settle, so that every test starts from the same hidden
        // position.
        world.Seconds(0.2);
        ASSERT_FLOAT_EQ(X(), GetMaterialTips::HiddenX);
        // Its item pictures wait shrunk to nothing: an idle toast draws no blank squares.
        for (int k = 1; k <= 2; ++k)
            ASSERT_FALSE(Item(k).GetComponent<engine::Image>()->IsShownThroughMasks()) << "item " << k;
    }

    float X() const { return tips->transform().LocalPosition().x; }
    engine::RectTransform& Bg() const {
        return *tips->transform().Find("BG")->gameObject().GetComponent<engine::RectTransform>();
    }
    engine::SceneObject& Item(int k) const {
        return tips->transform().Find("ItemImage" + std::to_string(k))->gameObject();
    }
    std::string Count(int k) const {
        return Item(k).transform().Find("Count")->gameObject().GetComponent<engine::Text>()->text;
    }
    std::string Icon(int k) const {
        // A picture without a sprite yields an empty name, which lets a test compare a missing
        // icon like any other value.
        const auto& sprite = Item(k).GetComponent<engine::Image>()->sprite;
        return sprite ? sprite->name : "";
    }
    // The active flag alone is not enough, because an item picture can be active while shrunk to
    // nothing. A scale above 0.5 counts as shown, which also accepts the pop above 1.
    bool Shown(int k) const { return Item(k).ActiveInHierarchy() && Item(k).transform().LocalScale().x > 0.5f; }
    // The arguments are a flat list that alternates a string id with an int count, as a message
    // would carry them.
    void Gain(std::vector<std::any> args) { tips->GetNewMaterial(args); }
};

TEST_F(MaterialTips, OneGainSlidesInShowsItsIconAndCountForTwoSecondsAndSlidesOut) {
    Gain({std::string("101"), 13});
    EXPECT_TRUE(tips->isInAnim);
    EXPECT_TRUE(Bg().gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(Bg().sizeDelta.x, 325);
    EXPECT_FLOAT_EQ(Bg().sizeDelta.y, 156);
    EXPECT_FLOAT_EQ(Bg().anchoredPosition.x, 189);
    // The waits add up from the gain: 0.35 s is past the slide-in, 0.65 s past the pop, 2.05 s
    // still within the display time, 2.55 s in the slide-out and 3.05 s after it.
    world.Seconds(0.35);
    EXPECT_FLOAT_EQ(X(), GetMaterialTips::ShownX);
    EXPECT_EQ(Icon(1), "icon_material_flour");
    EXPECT_EQ(Count(1), "X13");
    EXPECT_GT(Item(1).transform().LocalScale().x, 1.0f);  // the pop
    EXPECT_FALSE(Item(2).ActiveSelf());
    // An entry leaves the dictionary when it goes on show, so an empty dictionary here means that
    // nothing is waiting.
    EXPECT_TRUE(tips->materialDictionary.empty());
    world.Seconds(0.3);
    EXPECT_FLOAT_EQ(Item(1).transform().LocalScale().x, 1);
    world.Seconds(1.4);  // 2.05 s in: still shown
    EXPECT_TRUE(Shown(1));
    world.Seconds(0.5);  // the icon has shrunk and the slide-out is under way
    EXPECT_FALSE(Shown(1));
    EXPECT_LT(X(), GetMaterialTips::ShownX);
    EXPECT_TRUE(tips->isInAnim);
    world.Seconds(0.5);
    EXPECT_FLOAT_EQ(X(), GetMaterialTips::HiddenX);
    EXPECT_FALSE(Bg().gameObject().ActiveSelf());
    EXPECT_FALSE(tips->isInAnim);
}

TEST_F(MaterialTips, ThreeGainsShowAsTwoThenOneAndTheBackgroundShrinksBackFrameByFrame) {
    Gain({std::string("101"), 1, std::string("102"), 2, std::string("103"), 3});
    // Two pictures need the wide background: 484 against 325 for one, with the anchor at 268
    // instead of 189.
    EXPECT_FLOAT_EQ(Bg().sizeDelta.x, 484);
    EXPECT_FLOAT_EQ(Bg().anchoredPosition.x, 268);
    world.Seconds(0.3);
    EXPECT_EQ(Count(1), "X1");
    EXPECT_EQ(Count(2), "X2");
    EXPECT_EQ(Icon(2), "icon_material_vegetables");
    EXPECT_TRUE(Shown(1) && Shown(2));
    // Materials 101 and 102 are on show, and 103 waits for the next round.
    EXPECT_EQ(tips->materialDictionary.size(), 1u);
    // Polls for the second round instead of adding up times, so that the frame counts below start
    // at the moment the content changes.
    ASSERT_TRUE(world.StepUntil([&] { return Count(1) == "X3"; }, 5, 200));
    EXPECT_FALSE(Item(2).ActiveSelf());
    // The narrowing takes eleven frames, the position moving with it.
    world.Step(3);
    EXPECT_LT(Bg().sizeDelta.x, 484);
    EXPECT_GT(Bg().sizeDelta.x, 325);
    EXPECT_LT(Bg().anchoredPosition.x, 268);
    EXPECT_GT(Bg().anchoredPosition.x, 189);
    // With the three frames before, thirteen have passed, which is more than the eleven the
    // narrowing takes.
    world.Step(10);
    EXPECT_FLOAT_EQ(Bg().sizeDelta.x, 325);
    EXPECT_FLOAT_EQ(Bg().anchoredPosition.x, 189);
    EXPECT_TRUE(tips->materialDictionary.empty());
    ASSERT_TRUE(world.StepUntil([&] { return !tips->isInAnim; }, 5, 400));
    EXPECT_FLOAT_EQ(X(), GetMaterialTips::HiddenX);
}

TEST_F(MaterialTips, GainsOfOneMaterialAddUpAndAGainDuringTheSlideOutBringsTheToastBack) {
    Gain({std::string("101"), 2});
    // No frame runs between the two gains, so 2 and 5 are added to X7 before anything is shown. A
    // count of 0 still takes a place and reads X0.
    Gain({std::string("101"), 5, std::string("102"), 0});
    world.Seconds(0.3);
    EXPECT_EQ(Count(1), "X7");
    EXPECT_EQ(Count(2), "X0");
    // Sliding out: the gain waits and the toast comes back once it is out.
    ASSERT_TRUE(world.StepUntil([&] { return X() < GetMaterialTips::ShownX - 100; }, 5, 400));
    Gain({std::string("103"), 4});
    EXPECT_EQ(tips->materialDictionary.size(), 1u);
    ASSERT_TRUE(world.StepUntil([&] { return X() == GetMaterialTips::HiddenX; }, 5, 400));
    // The toast is out of view but still busy, because the waiting gain starts the next round;
    // isInAnim falls only when nothing waits.
    EXPECT_TRUE(tips->isInAnim);
    world.Seconds(0.4);
    EXPECT_FLOAT_EQ(X(), GetMaterialTips::ShownX);
    EXPECT_EQ(Count(1), "X4");
    EXPECT_EQ(Icon(1), "icon_material_bricks");
}

TEST_F(MaterialTips, MalformedGainsAreLoggedAndAMaterialWithoutARowShowsNoIcon) {
    Gain({std::string("101")});
    // The first value is an int where an id string belongs, so the pair is refused by type at
    // index 0. The call before fails on its odd length.
    Gain({5, std::string("x")});
    EXPECT_FALSE(tips->isInAnim);
    EXPECT_TRUE(world.Log().Contains("GetMaterialTips: a material id without its count"));
    EXPECT_TRUE(world.Log().Contains("GetMaterialTips: a gain at 0 is not a material id and count"));
    // An unknown material is still announced with its count; the missing table row costs it the
    // icon and a log line.
    Gain({std::string("999"), 3});
    world.Seconds(0.3);
    EXPECT_EQ(Count(1), "X3");
    EXPECT_EQ(Icon(1), "");
    EXPECT_TRUE(world.Log().Contains("GetMaterialTips: no \"MaterialFacade\" row for 999"));
}

}  // namespace
