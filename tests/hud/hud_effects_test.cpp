/*
 * Exercises the HUD's visual and audio effects: reward fly-ins, income toasts, pooled trails, shop
 * sparkles, the flourish, the star and card effects, and the heartbeat loop. The fixture waits
 * until templates and clips have loaded, then each test calls the HUD or fires a bus message and
 * steps the world. Results are read from the object pool, the children of the view, the HUD's
 * counters and the audio sources. Much depends on time, so the checks sit shortly before and after
 * the moment at which something should change.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "facilities/EverydayFinancialBalance.h"
#include "hud/EffectClip.h"
#include "hud/UiMainInterface.h"
#include "hud/UiMainInterfaceHudSource.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

// std::any keeps the exact type it is given, so callers wrap area ids in std::string; a bare
// literal would be stored as a const char* and no longer match a cast to std::string.
void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// A HUD whose view, fly-in templates, carriers and clips have all arrived.
struct Effects : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    UiMainInterface* view = nullptr;

    void SetUp() override {
        PackHud();
        hud = &MakeHud();
        // Loading takes several frames, so the fixture steps until everything is there. If the
        // wait fails, the fatal failure in SetUp keeps the test body from running with a null
        // view.
        ASSERT_TRUE(world.StepUntil([&] {
            auto full = [](const std::vector<ServiceUpManage::Template>& v) {
                for (const auto& t : v)
                    if (!t) return false;
                // An empty list has no missing template, so without this test it would pass as
                // fully loaded.
                return !v.empty();
            };
            return bool(hud->uiMainInterface) && full(hud->getGreenBackEffectPre) && full(hud->getDiamondEffectPre) &&
                   full(hud->getGoldEffectPre) && Pooled("EffectInit2") == 1 && Pooled("EFF_wupinjiangli_tuowei") == 2 &&
                   hud->uiCardbox_open && hud->isEveryInit;
        }));
        world.Step(2);
        view = hud->uiMainInterface.Get();
    }

    // Counts the direct children of the pool that carry this name and are inactive, which means
    // ready for use. A copy that has been taken out is active or sits under another parent, so the
    // count drops while an effect runs and rises again on return. Without a pool the answer is 0.
    static int Pooled(const std::string& name) {
        engine::SceneObject* root = engine::SceneObject::Find("ObjectsPool");
        if (!root) return 0;
        int n = 0;
        for (int i = 0; i < root->transform().ChildCount(); ++i) {
            const auto& child = root->transform().GetChild(i)->gameObject();
            n += child.Name() == name && !child.ActiveSelf();
        }
        return n;
    }
    // A clip that has not loaded counts as not playing. Without that check an empty clip could
    // match a source that has none.
    static bool Playing(const ServiceUpManage::Clip& clip) {
        AudioMannager* audio = AudioMannager::_instacne.Get();
        if (!audio || !clip) return false;
        for (const auto& s : audio->audioSourceList)
            if (s && s->isPlaying() && s->clip() == clip) return true;
        return false;
    }
    std::vector<EverydayFinancialBalance*> Toasts() const {
        std::vector<EverydayFinancialBalance*> out;
        auto& frame = view->pictureFrameRect->transform();
        for (int i = 0; i < frame.ChildCount(); ++i)
            if (auto* t = frame.GetChild(i)->gameObject().GetComponent<EverydayFinancialBalance>())
                if (!t->gameObject().IsDestroying()) out.push_back(t);
        return out;
    }
    // The centre of slot i, measured downwards from the top. With a half height h of 20, slot 0
    // lies at 20 + 55 = 75 and slot 1 at 60 + 55 + 20 = 135, each plus the picture's and the
    // activity entry's height. Neighbours are thus one full toast and a gap of 20 apart.
    float SlotY(int i, float h) const {
        return -(h * (2 * i + 1) + 55 + 20 * i + view->GetPictureHeightRadius() + view->GetActivityEntryHeight());
    }
};

TEST_F(Effects, ADiamondFlyInLandsOnItsCounterRestoresTheTotalAndGoesBackToItsPool) {
    // A reward of 50: the reload took the new figure, the HUD keeps the old one until landing.
    GlobalDataManater::Instance().m_diamondNum = 150;
    hud->curDiamondSum = 150;
    hud->CurAddDiamondVal = 50;
    hud->DiamondOrGreenBackEffectInit(1);
    // The reward is taken off only after the fly-in has started: 150 - 50 = 100 stays on screen
    // until the landing puts 150 back.
    hud->curDiamondSum -= hud->CurAddDiamondVal;
    EXPECT_EQ(Pooled("EffectInit1"), 1);  // the emptied pool got a fresh copy
    world.Step(2);
    EXPECT_EQ(hud->curDiamondSum, 100);
    EXPECT_EQ(view->diamondSumText->text, "100");

    // The pending amount drops to zero on landing, which makes it the signal to wait for.
    ASSERT_TRUE(world.StepUntil([&] { return hud->CurAddDiamondVal == 0; }, 5, 64));
    EXPECT_EQ(hud->curDiamondSum, 150);
    EXPECT_TRUE(hud->isDiamondRoll);
    EXPECT_EQ(hud->gDRollVal[0], 100);
    EXPECT_EQ(hud->gDRollVal[1], 150);
    EXPECT_TRUE(Playing(hud->getDiamondSound));
    // Gives the rolling counter time to reach its target before the text is read.
    world.Seconds(0.6);
    EXPECT_EQ(view->diamondSumText->text, "150");
    // The fresh copy made when the pool ran empty is still there, so the returning one makes two.
    ASSERT_TRUE(world.StepUntil([&] { return Pooled("EffectInit1") == 2; }, 5, 100));

    // A second fly-in rolls from its own start to its own target.
    GlobalDataManater::Instance().m_diamondNum = 160;
    hud->CurAddDiamondVal = 10;
    hud->curDiamondSum = 160;
    // The total is not lowered this time, yet the roll has to start at 150, which is 160 less the
    // reward of 10. Values left over from the first roll would show as 100 and 150.
    hud->DiamondOrGreenBackEffectInit(1);
    ASSERT_TRUE(world.StepUntil([&] { return hud->CurAddDiamondVal == 0; }, 5, 64));
    EXPECT_EQ(hud->gDRollVal[0], 150);
    EXPECT_EQ(hud->gDRollVal[1], 160);
    world.Seconds(0.6);
    EXPECT_EQ(view->diamondSumText->text, "160");
}

TEST_F(Effects, CashAndGoldFlyInsLandWithTheirSoundsAndOnlyCashRolls) {
    Map().CashNum = 1200;
    hud->curGreenBackSum = 1200;
    hud->CurAddGreenBackVal = 200;
    // Kind 0 is cash and kind 1, used above, is diamonds. The roll starts at 1200 - 200 = 1000.
    hud->DiamondOrGreenBackEffectInit(0);
    hud->curGreenBackSum -= 200;
    ASSERT_TRUE(world.StepUntil([&] { return hud->CurAddGreenBackVal == 0; }, 5, 64));
    EXPECT_EQ(hud->curGreenBackSum, 1200);
    EXPECT_TRUE(hud->isGreenBackRoll);
    EXPECT_EQ(hud->gBRollVal[0], 1000);
    EXPECT_TRUE(Playing(hud->getMoneySound));
    world.Seconds(0.6);
    EXPECT_EQ(view->greenBackSumText->text, "1,200");

    hud->GoldEffectInit(false);
    ASSERT_TRUE(world.StepUntil([&] { return Playing(hud->getGoldSound); }, 5, 64));
    // The cash roll has ended by now, so a true flag here could only mean that gold had started a
    // roll of its own.
    EXPECT_FALSE(hud->isGreenBackRoll);
    EXPECT_FALSE(hud->isDiamondRoll);
    ASSERT_TRUE(world.StepUntil([&] { return Pooled("EffectInit2") == 2; }, 5, 100));

    // Kinds other than cash and diamonds start nothing.
    hud->DiamondOrGreenBackEffectInit(2);
    // Kind 2 would match the gold pool's name, so that pool is the one to watch: both copies must
    // still be in it.
    EXPECT_EQ(Pooled("EffectInit2"), 2);
}

TEST_F(Effects, IncomeToastsStackInSlotsAndAGoneToastLeavesItsSlotToTheNext) {
    // The area "-1" marks a roulette result; the last value is the kind, with 1 for an income.
    auto income = [] { Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), 30.0, 1}); };
    for (int i = 0; i < 3; ++i) income();
    EXPECT_TRUE(Playing(hud->cashRegister2));
    // The toasts need about a third of a second to slide in, so positions are read after that.
    world.Seconds(0.4);
    auto toasts = Toasts();
    ASSERT_EQ(toasts.size(), 3u);
    ASSERT_EQ(hud->eventDayAreaBalanceList.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EverydayFinancialBalance* t = hud->eventDayAreaBalanceList[i].Get();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->index, i);
        EXPECT_FLOAT_EQ(t->GetComponent<engine::RectTransform>()->anchoredPosition.y, SlotY(i, t->GetHeightRadius()));
        // A roulette result is titled with its UI text and is no facility's.
        EXPECT_FALSE(t->isLocalFacilities);
        EXPECT_EQ(t->areaName, hud->GetLanguageContent("rouletteResults"));
    }
    // With all three shown a fourth takes the next slot.
    income();
    // Nothing has freed a slot yet, so the list grows and the new toast gets index 3.
    EXPECT_EQ(hud->eventDayAreaBalanceList.back()->index, 3);

    world.Seconds(3.5);
    EXPECT_TRUE(Toasts().empty());
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), 12.0, 2});
    EXPECT_TRUE(Playing(hud->paySalarySound));
    // The list keeps the emptied entries of gone toasts, and a new toast fills the first of them,
    // so it is found at the front and not at the back.
    ASSERT_TRUE(hud->eventDayAreaBalanceList[0]);
    EXPECT_EQ(hud->eventDayAreaBalanceList[0]->index, 0);
}

// Area 7 of the current map is the lobby; area 8 has no name row; 99 has no area row.
struct IncomeToasts : Effects {
    void SetUp() override {
        Effects::SetUp();
        const std::string map = GlobalDataManater::Instance().CurMapId();
        worldtest::Tables t;
        // The lookup goes by the id column together with the map, not by the row key: the row
        // keyed 70 has the id 99 but belongs to another map, so area 99 must not be found through
        // it.
        t.Row("SceneArea", "7", {{"id", "7"}, {"scene_id", map}, {"area_id", "AreaLobby"}})
            .Row("SceneArea", "8", {{"id", "8"}, {"scene_id", map}, {"area_id", "AreaNobody"}})
            .Row("SceneArea", "70", {{"id", "99"}, {"scene_id", "not" + map}, {"area_id", "AreaLobby"}})
            .Row("Launguage", "1", {{"id", "1"}, {"name", "AreaLobby"}, {"English", "Lobby"}, {"Chinese", "Lobby"}})
            .Row("UILanguage", "1",
                 {{"id", "1"}, {"name", "rouletteResults"}, {"English", "Roulette"}, {"Chinese", "Roulette"}})
            .Row("UILanguage", "2", {{"id", "2"}, {"name", "goldText"}, {"English", " gold"}, {"Chinese", " gold"}});
        // Installed after the base fixture is ready, so the HUD has loaded by the time these rows
        // take effect.
        t.Install();
    }
    // Returns the toast in the highest slot, which is the newest only while no earlier slot has
    // been freed. Null means that the list is empty or that this toast is gone.
    EverydayFinancialBalance* Last() const {
        return hud->eventDayAreaBalanceList.empty() ? nullptr : hud->eventDayAreaBalanceList.back().Get();
    }
    // The text sits on the toast's first child, so the order of the children matters here.
    static engine::Text* Label(EverydayFinancialBalance* t) {
        return t->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    }
};

TEST_F(IncomeToasts, EachKindWritesItsColourLabelSignAndAmountAndTheToastFitsItsText) {
    // The clip is kept as a pointer to a member, so it is read from the HUD at the moment of the
    // check. Amounts have at least two digits before the point, so 5 becomes 05.0, and thousands
    // are grouped. A facility's expense gets a minus in front of whatever was sent, while a
    // roulette loss shows just its own.
    struct Case {
        std::vector<std::any> args;
        bool local;
        const char* text;
        ServiceUpManage::Clip ServiceUpManage::*clip;
    } cases[] = {
        {{std::string("7"), 5.0, 1}, true, "<color=#5EFF44>Lobby +05.0</color>", &ServiceUpManage::cashRegister2},
        {{std::string("7"), 1234.56, 2}, true, "<color=#FE5252>Lobby -1,234.56</color>",
         &ServiceUpManage::paySalarySound},
        // An expense keeps the sign it was sent with.
        {{std::string("7"), -20.0, 0}, true, "<color=#FE5252>Lobby --20.0</color>", &ServiceUpManage::paySalarySound},
        // The reply of earn kind 3 comes without a kind and is an income.
        {{std::string("7"), 40.0}, true, "<color=#5EFF44>Lobby +40.0</color>", &ServiceUpManage::cashRegister2},
        {{std::string("-1"), 300.0, 1}, false, "<color=#FDEB28>Roulette +300.0 gold</color>",
         &ServiceUpManage::cashRegister2},
        {{std::string("-1"), -300.0, 0}, false, "<color=#FDEB28>Roulette -300.0 gold</color>",
         &ServiceUpManage::paySalarySound},
        {{std::string(""), 300.0, 1}, false, "<color=#FDEB28>Roulette +300.0 gold</color>",
         &ServiceUpManage::cashRegister2},
        // No name row, or no area row on this map: an empty label.
        {{std::string("8"), 10.0, 1}, true, "<color=#5EFF44> +10.0</color>", &ServiceUpManage::cashRegister2},
        {{std::string("99"), 10.0, 1}, true, "<color=#5EFF44> +10.0</color>", &ServiceUpManage::cashRegister2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        world.Seconds(4);  // the last toast has gone
        // Several cases in a row expect the same clip, so the sources are stopped first; a sound
        // left from the previous case would satisfy the check.
        if (AudioMannager* audio = AudioMannager::_instacne.Get())
            for (const auto& src : audio->audioSourceList)
                if (src) src->Stop();
        MsgDispatcher::GetInstance().Fire(GameEvents::Msg_incomeOrPaySuccess, c.args);
        EXPECT_TRUE(Playing(hud->*(c.clip)));
        // The previous toast is gone, so each case lands in slot 0 again.
        EverydayFinancialBalance* t = hud->eventDayAreaBalanceList[0].Get();
        ASSERT_TRUE(t);
        world.Step(1);
        EXPECT_EQ(t->isLocalFacilities, c.local);
        engine::Text* label = Label(t);
        EXPECT_EQ(label->text, c.text);
        // The width follows the text with 20 to spare, so it differs from case to case.
        EXPECT_FLOAT_EQ(t->GetComponent<engine::RectTransform>()->sizeDelta.x, label->PreferredWidth() + 20);
    }
    EXPECT_TRUE(world.Log().Contains("ServiceUpManage: no area 99 on map"));
    // Nine messages were sent, but only the last toast may still be there.
    EXPECT_EQ(Toasts().size(), 1u);
}

TEST_F(IncomeToasts, AToastShowsTwoAndAHalfSecondsThenFadesToAThirdAndGoes) {
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("7"), 50.0, 1});
    EverydayFinancialBalance* t = Last();
    ASSERT_TRUE(t);
    engine::Ref<EverydayFinancialBalance> ref(t);
    EXPECT_FALSE(t->isDel);
    world.Seconds(0.35);
    // The flag turns true once the toast has settled in its slot, and false again when the fade
    // has begun.
    EXPECT_TRUE(t->isDel);
    EXPECT_FLOAT_EQ(t->Pos().y, SlotY(0, t->GetHeightRadius()));
    world.Seconds(2.3);
    // 2.65 s after the message the text is still fully opaque; the 0.3 s that follow take it into
    // the fade.
    EXPECT_FLOAT_EQ(Label(t)->color.a, 1);
    // The fade runs on real time: a paused game still sees it end.
    world.Seconds(0.3);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(t->isDel);
    // With the time scale at 0, a fade driven by game time would stand still and never reach the
    // faded value. The toast itself still exists at the end of the pause.
    engine::Time::SetTimeScale(0);
    world.Seconds(0.6);
    engine::Time::SetTimeScale(1);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(Label(t)->color.a, EverydayFinancialBalance::FadedAlpha, 1e-4);
    world.Seconds(0.6);
    EXPECT_FALSE(ref);
    // The entry remains but is empty, and this is what lets a later toast take over the slot.
    ASSERT_EQ(hud->eventDayAreaBalanceList.size(), 1u);
    EXPECT_FALSE(hud->eventDayAreaBalanceList[0]);
}

TEST_F(IncomeToasts, WithTheActivityEntranceShownEverySlotSitsLowerByItsHeightAndFour) {
    engine::RectTransform* entry = view->limitGamble.Get();
    ASSERT_TRUE(entry);
    entry->gameObject().SetActive(true);
    // With a height of 60 the slots move down by 60 + 4 = 64, the figure written out in the check
    // below.
    entry->sizeDelta = {entry->sizeDelta.x, 60};
    for (int i = 0; i < 2; ++i) Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("7"), 5.0, 1});
    world.Seconds(0.4);
    const float r = view->GetPictureHeightRadius();
    for (int i = 0; i < 2; ++i) {
        EverydayFinancialBalance* t = hud->eventDayAreaBalanceList[i].Get();
        ASSERT_TRUE(t);
        const float h = t->GetHeightRadius();
        // The offset is spelled out instead of using SlotY, which would take the entry's height
        // from the view and so could not catch a wrong one.
        EXPECT_FLOAT_EQ(t->Pos().y, -(h * (2 * i + 1) + 55 + 20 * i + r + 64));
    }
}

TEST_F(IncomeToasts, AMessageWithoutAnAmountIsLoggedAndShowsNothing) {
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("7")});
    EXPECT_TRUE(hud->eventDayAreaBalanceList.empty());
    EXPECT_TRUE(world.Log().Contains("ServiceUpManage: Msg_incomeOrPaySuccess without an area and an amount"));
}

TEST_F(Effects, GoodsFlyToTheWarehouseAndTheTrailGoesBackToItsPool) {
    hud->RewardGoodsEffectInit({1, 2, 0}, {50, 60, 0});
    // Two kinds of goods are rewarded, but a single trail leaves the pool, so the count goes from
    // two to one.
    EXPECT_EQ(Pooled("EFF_wupinjiangli_tuowei"), 1);
    world.Seconds(0.4);
    EXPECT_EQ(Pooled("EFF_wupinjiangli_tuowei"), 1);
    // 0.6 s after the start the flight is over; at 0.4 s the trail was still out.
    world.Seconds(0.2);
    EXPECT_EQ(Pooled("EFF_wupinjiangli_tuowei"), 2);
}

TEST_F(Effects, SoundKeysPlayTheirClipsAndAnUnknownKeyPlaysNothing) {
    struct Case {
        const char* key;
        ServiceUpManage::Clip ServiceUpManage::*clip;
    } cases[] = {{"getStar", &ServiceUpManage::uiGetStar},
                 {"uiCountResource", &ServiceUpManage::uiCountResource},
                 {"uiCardbox_open", &ServiceUpManage::uiCardbox_open},
                 {"cashRegister1", &ServiceUpManage::cashRegister1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The key is wrapped because AudioPlay also accepts a bool: a bare const char* would
        // convert to bool before std::string and play a menu sound.
        hud->AudioPlay(std::string(c.key));
        EXPECT_TRUE(Playing(hud->*(c.clip)));
    }
    AudioMannager* audio = AudioMannager::_instacne.Get();
    ASSERT_TRUE(audio);
    // Long enough for the clips started above to end, so that any source still playing would come
    // from the unknown key.
    world.Seconds(10);
    hud->AudioPlay(std::string("uiGetStar"));  // the field's name, not a key
    for (const auto& s : audio->audioSourceList) EXPECT_FALSE(s && s->isPlaying());
    hud->AudioPlay(false);
    EXPECT_TRUE(Playing(hud->menuClose));
}

TEST_F(Effects, AnEarningsFigureTakesAPooledBarUnderTheBarParentAndCardTemplatesAreLookedUpByIndex) {
    auto& sponsor = engine::SceneObject::Create("sponsor");
    engine::Transform& parent = view->progressBarParent->transform();
    const int before = parent.ChildCount();
    hud->EarningsEffectInit(engine::Ref<engine::SceneObject>(&sponsor), 250);
    // Exactly one bar is added, and a new child goes to the end, so the last child is the one to
    // examine.
    ASSERT_EQ(parent.ChildCount(), before + 1);
    EXPECT_TRUE(parent.GetChild(parent.ChildCount() - 1)->gameObject().GetComponent<EventProgressBar>());

    EXPECT_EQ(hud->GetCardPre(2), hud->CardEffectPre[2]);
    // With six templates the valid indices are 0 to 5; 6 and -1 lie just outside and must give an
    // empty result instead of reading past the list.
    EXPECT_FALSE(hud->GetCardPre(6));
    EXPECT_FALSE(hud->GetCardPre(-1));
}

TEST_F(Effects, AShopSparkleTakesItsTemplateByKindAndCountAndIsClippedToTheScrollView) {
    ASSERT_TRUE(world.StepUntil([&] {
        for (const auto& t : hud->shopEffectPre)
            if (!t) return false;
        return hud->shopEffectPre.size() == 4;
    }));
    // At half scale the 400 x 200 view around (100, 50) covers 0 to 200 by 0 to 100, which is the
    // area expected at the end.
    canvas->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& view = engine::SceneObject::Create("ShopScroll", &canvas->transform());
    auto& scroll = view.AddComponent<engine::RectTransform>();
    scroll.sizeDelta = {400, 200};
    view.transform().SetPosition({100, 50, 0});
    // For kind 0 the flag chooses between two templates; kinds 1 and 2 are each tried with one
    // value of it.
    struct Case {
        int propType;
        bool isMany;
        const char* effect;
    } cases[] = {{0, true, "EFF_zuanshi_xingguang02"},
                 {0, false, "EFF_zuanshi_xingguang01"},
                 {1, true, "EFF_shangdian_baoxiang"},
                 {2, false, "EFF_shangdian_goumai"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        auto& item = engine::SceneObject::Create("ShopItem", &view.transform());
        hud->ShopPropEffectInit(c.propType, item.transform(), &scroll, c.isMany);
        ASSERT_EQ(item.transform().ChildCount(), 1);
        engine::SceneObject& sparkle = item.transform().GetChild(0)->gameObject();
        EXPECT_EQ(sparkle.Name(), std::string(c.effect) + "(Clone)");
        EXPECT_EQ(sparkle.transform().LocalPosition(), engine::Vector3(0, 0, 0));
        auto* renderer = sparkle.GetComponent<engine::ParticleSystemRenderer>();
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(renderer->sharedMaterial());
        // Read before the first step, because the clip only swaps in its own shader and area on
        // the next frame.
        EXPECT_EQ(renderer->sharedMaterial()->shaderName, "Particles/Additive");
        world.Step();
        ASSERT_TRUE(renderer->material());
        EXPECT_EQ(renderer->material()->shaderName, EffectClip::kShader);
        EXPECT_EQ(renderer->material()->GetVector(EffectClip::kAreaProperty), (engine::Vector4{0, 0, 200, 100}));
    }
}

TEST_F(Effects, TheFlourishPlaysAtItsPointOnTheBarAndGoesWhenItsAnimationEnds) {
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->uiFlourishAnimPre); }));
    ASSERT_TRUE(view->progressRect);
    engine::Transform& bar = view->progressRect->transform();
    const int before = bar.ChildCount();
    // The main screen asks through its source, as its prosperity update does.
    UiMainInterfaceHudSource source{engine::Ref<ServiceUpManage>(hud)};
    source.UiFlourishEffectAnimInit(*view->progressRect, 30, 5);
    ASSERT_EQ(bar.ChildCount(), before + 1);
    // Held through a Ref, so the test can see the object disappear without touching a dangling
    // pointer.
    engine::Ref<engine::SceneObject> flourish(&bar.GetChild(bar.ChildCount() - 1)->gameObject());
    EXPECT_EQ(flourish->Name(), "UiFlourishAnim(Clone)");
    EXPECT_EQ(flourish->GetComponent<engine::RectTransform>()->anchoredPosition, engine::Vector2(30, 5));
    world.Step();
    ASSERT_TRUE(flourish);
    auto* image = flourish->GetComponent<engine::Image>();
    auto* frames = flourish->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(image && frames && frames->sprite);
    EXPECT_EQ(image->sprite, frames->sprite);
    auto* animator = flourish->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    ASSERT_FALSE(state.name.empty()) << "the flourish's controller was not found";
    // One frame has already run, so this stops about 0.07 s before the end of the state; the next
    // 0.2 s carry it past the end.
    world.Seconds(state.length - 0.1);
    EXPECT_TRUE(flourish);
    world.Seconds(0.2);
    EXPECT_FALSE(flourish);
}

TEST_F(Effects, TheStarEffectShowsUnderTheStarForOneSecond) {
    ASSERT_FALSE(view->starRt.empty());
    // The effect becomes a child of the star it is given, so it is looked up there under its
    // template's name with the suffix of a copy.
    engine::RectTransform* star = view->starRt[0].Get();
    ASSERT_TRUE(star);
    hud->AddStarSumEffect(star->transform());
    engine::Transform* made = star->transform().Find("EFF_shengxing(Clone)");
    ASSERT_TRUE(made) << "the star effect template is not shipped";
    engine::Ref<engine::SceneObject> effect(&made->gameObject());
    EXPECT_EQ(made->LocalPosition(), engine::Vector3(0, 0, 0));
    // The two readings at 0.95 s and 1.05 s enclose the one second without depending on the exact
    // frame.
    world.Seconds(0.95);
    EXPECT_TRUE(effect);
    world.Seconds(0.1);
    EXPECT_FALSE(effect);
}

TEST_F(Effects, TheCardParticleFliesToTheCardButtonInTwoSecondsAndIsDestroyedAfterTwo) {
    ASSERT_TRUE(world.StepUntil([&] { return hud->CardEffectPre.size() == 6 && hud->CardEffectPre[2]; }));
    ASSERT_TRUE(view->cardButton);
    view->cardButton->transform().SetPosition({300, -800, 0});
    engine::Transform& viewTf = view->transform();
    // The particle is a child of the view and its local position is what gets compared, so the
    // button's world position is converted into the view's space.
    const engine::Vector3 target = viewTf.InverseTransformPoint(view->cardButton->transform().Position());
    const engine::Vector3 start{0, 0, -501};
    const int before = viewTf.ChildCount();
    hud->PlayGetCardParticle();
    ASSERT_EQ(viewTf.ChildCount(), before + 1);
    engine::Ref<engine::SceneObject> card(&viewTf.GetChild(viewTf.ChildCount() - 1)->gameObject());
    EXPECT_EQ(card->Name(), hud->CardEffectPre[2]->Name() + "(Clone)");
    EXPECT_EQ(card->transform().LocalPosition(), start);

    auto distance = [](engine::Vector3 a, engine::Vector3 b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    };
    const float whole = distance(start, target);
    world.Seconds(1);
    ASSERT_TRUE(card);
    // Halfway through, the particle must have left its start and not yet have arrived. The wide
    // margins leave the easing of the flight open.
    EXPECT_GT(distance(card->transform().LocalPosition(), target), 0.01f * whole);
    EXPECT_LT(distance(card->transform().LocalPosition(), target), 0.99f * whole);
    // Stops one frame short of two seconds, the last moment at which the object can still be
    // measured; it must be within 5% of the way by then.
    world.Seconds(1 - 1.0 / 32);
    ASSERT_TRUE(card);
    EXPECT_LT(distance(card->transform().LocalPosition(), target), 0.05f * whole);
    // Two frames more make 2.03 s, just after the destruction is due.
    world.Seconds(2.0 / 32);
    EXPECT_FALSE(card);
}

TEST_F(Effects, SpecialServiceCallsLoopTheHeartbeatUntilTheLastCallerIsGone) {
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->heartBeatSound); }));
    // Each message names the caller and says whether it enters or leaves, so the HUD can keep a
    // list of those still calling.
    auto call = [](engine::SceneObject& who, bool enter) {
        Fire(GameEvents::Msg_CallServiceEvent, {engine::Ref<engine::SceneObject>(&who), enter});
    };
    // Returns the source that is playing the heartbeat, or null when none is. The first use is
    // asserted, because the loop flag is then read through the result.
    auto heartbeat = [&]() -> engine::AudioSource* {
        for (const auto& s : AudioMannager::_instacne->audioSourceList)
            if (s && s->isPlaying() && s->clip() == hud->heartBeatSound) return s.Get();
        return nullptr;
    };
    engine::SceneObject& a = engine::SceneObject::Create("guestA");
    engine::SceneObject* b = &engine::SceneObject::Create("guestB");
    call(a, true);
    ASSERT_TRUE(heartbeat());
    EXPECT_TRUE(heartbeat()->loop);
    call(*b, true);
    world.Seconds(10);  // a loop goes on past its clip
    EXPECT_TRUE(heartbeat());
    call(a, false);
    EXPECT_TRUE(heartbeat()) << "b still calls";
    engine::SceneObject::Destroy(b);
    // Finishes the destruction of b, which sends no leave message. The loop ends only when the
    // next message makes the HUD go through its list.
    world.Step();
    call(a, false);  // a is no longer listed; the walk drops the destroyed b
    EXPECT_FALSE(heartbeat());
    // The on-screen notice has to vanish together with the sound.
    EXPECT_FALSE(view->specialServiceRt->gameObject().ActiveSelf());
}

}  // namespace
