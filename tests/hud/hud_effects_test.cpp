#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "facilities/EverydayFinancialBalance.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudFixture.h"

namespace {

void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

// A HUD whose view, fly-in templates, carriers and clips have all arrived.
struct Effects : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    UiMainInterface* view = nullptr;

    void SetUp() override {
        PackHud();
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] {
            auto full = [](const std::vector<ServiceUpManage::Template>& v) {
                for (const auto& t : v)
                    if (!t) return false;
                return !v.empty();
            };
            return bool(hud->uiMainInterface) && full(hud->getGreenBackEffectPre) && full(hud->getDiamondEffectPre) &&
                   full(hud->getGoldEffectPre) && Pooled("EffectInit2") == 1 && Pooled("EFF_wupinjiangli_tuowei") == 2 &&
                   hud->uiCardbox_open && hud->isEveryInit;
        }));
        world.Step(2);
        view = hud->uiMainInterface.Get();
    }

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
    hud->curDiamondSum -= hud->CurAddDiamondVal;
    EXPECT_EQ(Pooled("EffectInit1"), 1);  // the emptied pool got a fresh copy
    world.Step(2);
    EXPECT_EQ(hud->curDiamondSum, 100);
    EXPECT_EQ(view->diamondSumText->text, "100");

    ASSERT_TRUE(world.StepUntil([&] { return hud->CurAddDiamondVal == 0; }, 5, 64));
    EXPECT_EQ(hud->curDiamondSum, 150);
    EXPECT_TRUE(hud->isDiamondRoll);
    EXPECT_EQ(hud->gDRollVal[0], 100);
    EXPECT_EQ(hud->gDRollVal[1], 150);
    EXPECT_TRUE(Playing(hud->getDiamondSound));
    world.Seconds(0.6);
    EXPECT_EQ(view->diamondSumText->text, "150");
    ASSERT_TRUE(world.StepUntil([&] { return Pooled("EffectInit1") == 2; }, 5, 100));

    // A second fly-in rolls from its own start to its own target.
    GlobalDataManater::Instance().m_diamondNum = 160;
    hud->CurAddDiamondVal = 10;
    hud->curDiamondSum = 160;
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
    EXPECT_FALSE(hud->isGreenBackRoll);
    EXPECT_FALSE(hud->isDiamondRoll);
    ASSERT_TRUE(world.StepUntil([&] { return Pooled("EffectInit2") == 2; }, 5, 100));

    // Kinds other than cash and diamonds start nothing.
    hud->DiamondOrGreenBackEffectInit(2);
    EXPECT_EQ(Pooled("EffectInit2"), 2);
}

TEST_F(Effects, IncomeToastsStackInSlotsAndAGoneToastLeavesItsSlotToTheNext) {
    auto income = [] { Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), 30.0, 1}); };
    for (int i = 0; i < 3; ++i) income();
    EXPECT_TRUE(Playing(hud->cashRegister2));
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
        EXPECT_EQ(t->GetComponent<engine::Text>()->text.rfind(hud->GetLanguageContent("rouletteResults"), 0), 0u);
    }
    // With all three shown a fourth takes the next slot.
    income();
    EXPECT_EQ(hud->eventDayAreaBalanceList.back()->index, 3);

    world.Seconds(3.5);
    EXPECT_TRUE(Toasts().empty());
    Fire(GameEvents::Msg_incomeOrPaySuccess, {std::string("-1"), 12.0, 2});
    EXPECT_TRUE(Playing(hud->paySalarySound));
    ASSERT_TRUE(hud->eventDayAreaBalanceList[0]);
    EXPECT_EQ(hud->eventDayAreaBalanceList[0]->index, 0);
}

TEST_F(Effects, GoodsFlyToTheWarehouseAndTheTrailGoesBackToItsPool) {
    hud->RewardGoodsEffectInit({1, 2, 0}, {50, 60, 0});
    EXPECT_EQ(Pooled("EFF_wupinjiangli_tuowei"), 1);
    world.Seconds(0.4);
    EXPECT_EQ(Pooled("EFF_wupinjiangli_tuowei"), 1);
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
        hud->AudioPlay(std::string(c.key));
        EXPECT_TRUE(Playing(hud->*(c.clip)));
    }
    AudioMannager* audio = AudioMannager::_instacne.Get();
    ASSERT_TRUE(audio);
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
    ASSERT_EQ(parent.ChildCount(), before + 1);
    EXPECT_TRUE(parent.GetChild(parent.ChildCount() - 1)->gameObject().GetComponent<EventProgressBar>());

    EXPECT_EQ(hud->GetCardPre(2), hud->CardEffectPre[2]);
    EXPECT_FALSE(hud->GetCardPre(6));
    EXPECT_FALSE(hud->GetCardPre(-1));
}

}  // namespace
