#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "characters/AIActionMessage.h"
#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "engine/audio/AudioSource.h"
#include "core/MsgDispatcher.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "facilities/EventProgressBar.h"
#include "hud/UiMainInterface.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

using Obj = engine::Ref<engine::SceneObject>;
using Requests = std::vector<std::vector<std::string>>;

constexpr double kFrame = 1.0 / 32;

void Fire(const char* msg, std::vector<std::any> args = {}) { MsgDispatcher::GetInstance().Fire(msg, args); }

void Answer(const std::string& area, double amount, int index) {
    Fire(GameEvents::Msg_immediaIncomeSuccess, {area, amount, index});
}

// A HUD whose bar pool, effects and clips have arrived, a bar parent on its main screen, a
// guest on the map, and two areas: the restaurant (104) and the chip room (112).
struct ServiceBar : hudtest::HudTest {
    ServiceUpManage* hud = nullptr;
    engine::RectTransform* barParent = nullptr;
    engine::SceneObject* guest = nullptr;

    void SetUp() override {
        PackHud();
        hud = &MakeHud();
        ASSERT_TRUE(world.StepUntil([&] {
            return bool(hud->uiMainInterface) && hud->hintBalloonsPre && hud->earningsSumTextPre &&
                   hud->effQianxiaosanPre && hud->effChoumaluoruPre && hud->getChips && hud->cashRegister1 &&
                   hud->eventProgressBarPre;
        }));
        auto& parent = engine::SceneObject::Create("progressBarParent", &hud->uiMainInterface->transform());
        barParent = &parent.AddComponent<engine::RectTransform>();
        hud->uiMainInterface->progressBarParent = barParent;
        guest = &engine::SceneObject::Create("guest");
        guest->transform().SetPosition({4, 0, 6});
        worldtest::Tables t;
        t.Row("SceneArea", "104", {{"id", "104"}, {"area_id", "restaurant"}});
        t.Row("SceneArea", "112", {{"id", "112"}, {"area_id", "chip_room"}});
        t.Install();
    }

    // A served guest's bar of the given condition; entering unless told otherwise.
    EventProgressBar* Serve(engine::SceneObject* who, float seconds, const std::string& area, int condition = -1,
                            int inOrOut = 1, const std::string& guestKind = "none") {
        Fire(GameEvents::Msg_CreateEventProgressBar,
             {Obj(who), static_cast<double>(seconds), 2, area, condition, std::any(), std::string(), guestKind, inOrOut});
        EventProgressBar* newest = Bars().empty() ? nullptr : Bars().front();
        EXPECT_NE(newest, nullptr);
        return newest;
    }

    // The bars over the map, newest first.
    std::vector<EventProgressBar*> Bars() const {
        std::vector<EventProgressBar*> out;
        for (int i = 0; i < barParent->transform().ChildCount(); ++i)
            if (auto* bar = barParent->transform().GetChild(i)->gameObject().GetComponent<EventProgressBar>())
                if (bar->gameObject().ActiveSelf()) out.push_back(bar);
        return out;
    }
    bool Listed(const EventProgressBar* bar) const {
        for (const auto& r : hud->eventProgressesList)
            if (r.Get() == bar) return true;
        return false;
    }
    bool InUse(const EventProgressBar* bar) const { return &bar->transform().Parent()->gameObject() == &barParent->gameObject(); }
    // The amount a bar shows; "" while none is shown.
    static std::string Amount(const EventProgressBar& bar) {
        engine::SceneObject* text = bar.sumTf.Get();
        return text && text->ActiveSelf() ? text->GetComponent<engine::Text>()->text : "";
    }
    // The picture inside a bar's balloon while the balloon is shown; "" otherwise.
    static std::string Balloon(const EventProgressBar& bar) {
        engine::SceneObject* balloon = bar.hintBalloons.Get();
        if (!balloon || !balloon->ActiveSelf() || balloon->transform().ChildCount() == 0) return "";
        auto* frame = balloon->GetComponent<engine::Image>();
        auto* picture = balloon->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
        const std::string frameName = frame && frame->sprite ? frame->sprite->name : "?";
        return frameName + "/" + (picture && picture->sprite ? picture->sprite->name : "?");
    }
    static int ChildrenNamed(const engine::SceneObject& obj, const std::string& name) {
        int n = 0;
        for (int i = 0; i < obj.transform().ChildCount(); ++i)
            n += obj.transform().GetChild(i)->gameObject().Name() == name;
        return n;
    }
    static bool Playing(const ServiceUpManage::Clip& clip) {
        AudioMannager* audio = AudioMannager::_instacne.Get();
        if (!audio || !clip) return false;
        for (const auto& s : audio->audioSourceList)
            if (s && s->isPlaying() && s->clip() == clip) return true;
        return false;
    }
    std::vector<std::string> SentIndexes() const {
        std::vector<std::string> out;
        for (const auto& r : Sent("7025")) out.push_back(r.at(2));
        return out;
    }
    // Steps frames until the bar has filled and reported; the frame count it took.
    int StepUntilFull(const EventProgressBar* bar) {
        int frames = 0;
        while (!bar->isParticlePlay && frames < 1000) {
            world.Step();
            ++frames;
        }
        return frames;
    }
};

}  // namespace

// Every income request of the map scene takes the next index of 1 to 99, then 1 again.
TEST_F(ServiceBar, TheNinetyNinthRequestCarries99AndTheNextOne1) {
    ASSERT_EQ(hud->ProgressIndex, 1);
    for (int i = 0; i < 100; ++i) Serve(guest, 0, "104");
    world.Step();
    std::vector<std::string> expected;
    for (int i = 1; i <= 99; ++i) expected.push_back(std::to_string(i));
    expected.push_back("1");
    EXPECT_EQ(SentIndexes(), expected);
    EXPECT_EQ(hud->ProgressIndex, 2);
    EXPECT_EQ(hud->eventProgressesList.size(), 100u);
    // Each waiting bar holds the index it sent.
    std::vector<int> held;
    for (const auto& r : hud->eventProgressesList) held.push_back(r->Index());
    EXPECT_EQ(std::count(held.begin(), held.end(), 1), 2);
    EXPECT_EQ(std::count(held.begin(), held.end(), 0), 0);
    EXPECT_EQ(std::count(held.begin(), held.end(), 100), 0);
}

TEST_F(ServiceBar, OnTheActivityMapTheActivityIdComesBeforeTheAreaKey) {
    Map().IsActivityScene = true;
    Map().ActivityID = 31;
    Serve(guest, 0, "104");
    world.Step();
    EXPECT_EQ(Sent("7065"), (Requests{{"7065", "31", "104", "1"}}));
    EXPECT_TRUE(Sent("7025").empty());
}

// Two guests of one area wait at once; the answers come in the other order and each bar
// shows its own amount. Answers for another area or another index pay nobody.
TEST_F(ServiceBar, TwoBarsOfOneAreaAreMatchedByTheirIndex) {
    auto& second = engine::SceneObject::Create("second guest");
    EventProgressBar* first = Serve(guest, 0, "104");
    EventProgressBar* next = Serve(&second, 0, "104");
    world.Step();
    ASSERT_TRUE(Listed(first) && Listed(next));
    ASSERT_EQ(first->Index(), 1);
    ASSERT_EQ(next->Index(), 2);

    Answer("105", 7, 1);   // another area
    Answer("104", 7, 3);   // an index nobody waits for
    Answer("104", 7, 0);   // a reply without an index
    EXPECT_EQ(hud->eventProgressesList.size(), 2u);
    EXPECT_FALSE(first->greenBackEffect);

    Answer("104", 20, 2);
    EXPECT_TRUE(Listed(first));
    EXPECT_FALSE(Listed(next));
    ASSERT_TRUE(next->greenBackEffect);
    EXPECT_EQ(next->greenBackEffect->transform().Parent(), &second.transform());
    Answer("104", 1234567.8, 1);
    EXPECT_TRUE(hud->eventProgressesList.empty());
    // A second answer of the same index finds the bar gone from the list.
    Answer("104", 99, 1);

    world.Seconds(0.3 + kFrame);
    EXPECT_EQ(Amount(*next), "20");
    EXPECT_EQ(Amount(*first), "1234568");
    EXPECT_EQ(first->Index(), -1);
    EXPECT_LT(first->outTime, -9);  // set back when the amount shows
    // The amount rises by 100 above the bar and is squeezed away; both bars go back.
    world.Seconds(0.4 + kFrame);
    ASSERT_TRUE(first->textRect);
    EXPECT_EQ(first->textRect->anchoredPosition, (engine::Vector2{0, 100}));
    ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 32));
    EXPECT_FALSE(first->greenBackEffect);
    EXPECT_FALSE(world.Log().Contains("超时区域ID"));
}

// The answer gives the money effect at once and the amount 0.3 s later; the bar gives up 1.5 s
// after it filled. An answer at 1.1 s is shown; one at 1.3 s only flashes the effect, because
// the bar runs out before its amount is due; one after the wait finds no bar.
TEST_F(ServiceBar, AnAnswerLateInTheWaitOrAfterItShowsNoAmount) {
    const struct {
        double answerAt;  // seconds after the bar filled
        bool effect, amount, timedOut;
    } cases[] = {
        {1.1, true, true, false},
        {1.3, true, false, true},
        {1.6, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answerAt);
        world.Log().Clear();
        EventProgressBar* bar = Serve(guest, 0.5f, "104");
        StepUntilFull(bar);
        ASSERT_TRUE(Listed(bar));
        const int index = bar->Index();
        world.Seconds(c.answerAt);
        Answer("104", 42, index);
        EXPECT_EQ(bool(bar->greenBackEffect), c.effect);
        bool amountShown = false;
        for (int i = 0; i < 20; ++i) {  // 0.6 s
            world.Step();
            amountShown = amountShown || !Amount(*bar).empty();
        }
        EXPECT_EQ(amountShown, c.amount);
        EXPECT_EQ(world.Log().Contains("超时区域ID：104"), c.timedOut);
        if (c.timedOut) {
            EXPECT_FALSE(Listed(bar));
            EXPECT_FALSE(bar->greenBackEffect);
        }
        ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 64));
    }
}

TEST_F(ServiceBar, TheWaitRunsOutAfterOneAndAHalfSecondsAndNotBefore) {
    EventProgressBar* bar = Serve(guest, 0, "104");
    world.Step();
    ASSERT_TRUE(Listed(bar));
    world.Seconds(1.5);
    EXPECT_TRUE(Listed(bar));
    EXPECT_FALSE(world.Log().Contains("超时区域ID"));
    world.Step(2);
    EXPECT_FALSE(Listed(bar));
    EXPECT_FALSE(InUse(bar));
    EXPECT_EQ(bar->Index(), -1);
    EXPECT_TRUE(world.Log().Contains("超时区域ID：104"));
}

// What a full bar shows by its condition: 0 refuses (balloon, nothing sent, back after
// 0.55 s); 2 and above show the refusal balloon and then the amount; -1 and 1 outside the chip
// room show only the amount.
TEST_F(ServiceBar, TheConditionDecidesTheRequestTheBalloonAndTheAmount) {
    const struct {
        int condition;
        bool sends;
        const char* balloon;
    } cases[] = {
        {-1, true, ""},
        {0, false, "icon_frame_tips_dk/icon_tips_zwbz"},
        {1, true, ""},
        {2, true, "icon_frame_tips_dk/icon_tips_zwbz"},
        {7, true, "icon_frame_tips_dk/icon_tips_zwbz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        socket->ClearSentRequests();
        EventProgressBar* bar = Serve(guest, 0, "104", c.condition);
        world.Step();
        ASSERT_TRUE(bar->isParticlePlay);
        EXPECT_TRUE(Listed(bar));
        EXPECT_EQ(Sent("7025").size(), c.sends ? 1u : 0u);
        if (c.sends) Answer("104", 5, bar->Index());
        world.Seconds(0.3 + kFrame);
        EXPECT_EQ(Balloon(*bar), c.balloon);
        EXPECT_EQ(Amount(*bar), c.sends ? "5" : "");
        if (!c.sends) {
            // Back in the pool 0.55 s after it filled, the balloon hidden.
            world.Seconds(0.2);
            EXPECT_TRUE(InUse(bar));
            world.Step(2);
            EXPECT_FALSE(InUse(bar));
            EXPECT_FALSE(Listed(bar));
            EXPECT_EQ(Balloon(*bar), "");
        }
        ASSERT_TRUE(world.StepUntil([&] { return Bars().empty(); }, 5, 64));
    }
}

// A bar that goes back to the pool before its timed steps ran drops them: the next guest it
// serves never sees the late amount, nor is it sent back to the pool by the earlier refusal.
TEST_F(ServiceBar, RecyclingABarCancelsItsPendingSteps) {
    auto& next = engine::SceneObject::Create("next guest");
    // Takes bars until the pool hands out that one again.
    auto serveAgain = [&](EventProgressBar* bar, int condition) {
        for (int i = 0; i < 30 && !InUse(bar); ++i) Serve(&next, 30, "104", condition);
        return InUse(bar);
    };

    // The answer at 1.3 s: the bar runs out at 1.5 s while its amount is still due.
    EventProgressBar* bar = Serve(guest, 0, "104");
    world.Step();
    world.Seconds(1.3);
    Answer("104", 42, bar->Index());
    world.Step(8);  // 1.55 s: run out
    ASSERT_FALSE(InUse(bar));
    ASSERT_TRUE(serveAgain(bar, -1));
    world.Step(12);  // past the amount's time
    EXPECT_EQ(Amount(*bar), "");
    EXPECT_FALSE(bar->isParticlePlay);
    EXPECT_EQ(bar->curPersonTf.Get(), &next);
    EXPECT_GT(bar->progressCount, 0.3f);

    // A refusal recycled at once by the HUD keeps its new guest past the 0.55 s.
    EventProgressBar* refused = Serve(guest, 0, "104", 0);
    world.Step();
    ASSERT_TRUE(refused->isParticlePlay);
    refused->RemoveAll();
    ASSERT_TRUE(serveAgain(refused, 0));
    world.Seconds(1);
    EXPECT_TRUE(InUse(refused));
    EXPECT_EQ(refused->curPersonTf.Get(), &next);
    EXPECT_FALSE(refused->isParticlePlay);
}

// Condition 1 in the chip room: the amount shows and is squeezed away, the chips drop on the
// guest 0.3 s after, their hint shows 1.3 s later with its sound, and the bar goes back 0.7 s
// after that. A gambler's companion hears no chips.
TEST_F(ServiceBar, AChipRoomGuestGetsTheChipDropAndHintBeforeTheBarGoes) {
    for (const std::string kind : {"none", "companionGambler"}) {
        SCOPED_TRACE(kind);
        world.Log().Clear();
        EventProgressBar* bar = Serve(guest, 0, "112", 1, 1, kind);
        world.Step();
        ASSERT_TRUE(bar->isJettonRoom);
        Answer("112", 80, bar->Index());
        world.Seconds(0.3 + kFrame);
        EXPECT_EQ(Amount(*bar), "80");
        EXPECT_EQ(ChildrenNamed(*guest, "EFF_choumaluoru(Clone)"), 0);
        world.Seconds(0.3 + kFrame);
        EXPECT_EQ(ChildrenNamed(*guest, "EFF_choumaluoru(Clone)"), 1);
        world.Seconds(0.6);  // the amount is squeezed away; the bar stays
        EXPECT_TRUE(InUse(bar));
        EXPECT_EQ(Balloon(*bar), "");
        world.Seconds(0.7 + kFrame);
        EXPECT_EQ(Balloon(*bar), "icon_frame_tips_dk/icon_tips_zwzg");
        EXPECT_EQ(Playing(hud->getChips), kind == "none");
        world.Seconds(0.6);
        EXPECT_TRUE(InUse(bar));
        world.Seconds(0.1 + kFrame);
        EXPECT_FALSE(InUse(bar));
        EXPECT_FALSE(world.Log().Contains("超时区域ID"));
        world.Seconds(1.5);  // the chip drop goes by itself
        EXPECT_EQ(ChildrenNamed(*guest, "EFF_choumaluoru(Clone)"), 0);
        if (AudioMannager* audio = AudioMannager::_instacne.Get()) audio->GetLoopSound(hud->getChips);
    }
}

// Without the chip condition a chip-room bar shows its amount and then waits out the 11.5 s
// its amount set back the wait; a leaving guest's condition 1 counts as none.
TEST_F(ServiceBar, AChipRoomBarWithoutTheChipConditionGoesWhenItsWaitRunsOut) {
    EventProgressBar* bar = Serve(guest, 0, "112", -1);
    world.Step();
    ASSERT_TRUE(bar->isJettonRoom);
    Answer("112", 3, bar->Index());
    world.Seconds(0.3 + kFrame);
    EXPECT_EQ(Amount(*bar), "3");
    world.Seconds(11.0);
    EXPECT_TRUE(InUse(bar));
    EXPECT_EQ(Amount(*bar), "3");  // squeezed to nothing, still the bar's
    EXPECT_EQ(bar->sumTf->transform().LocalScale().x, 0);
    world.Seconds(0.5 + kFrame);
    EXPECT_FALSE(InUse(bar));
    EXPECT_TRUE(world.Log().Contains("超时区域ID：112"));

    auto& leaving = engine::SceneObject::Create("leaving guest");
    EventProgressBar* out = Serve(&leaving, 0, "112", 1, 0);
    EXPECT_EQ(out->curCondition, -1);
    EXPECT_FALSE(out->isComeIn);
    world.Step();
    EXPECT_FALSE(out->isJettonRoom);
    Answer("112", 4, out->Index());
    world.Seconds(1.2);
    EXPECT_EQ(ChildrenNamed(leaving, "EFF_choumaluoru(Clone)"), 0);
    EXPECT_FALSE(InUse(out));
}

// The sponsor's direct amount: no bar, no request, the effect and the amount over the
// character, then back to the pool.
TEST_F(ServiceBar, ADirectAmountShowsOverTheCharacterWithoutABar) {
    hud->EarningsEffectInit(Obj(guest), 1234567.8);
    ASSERT_EQ(Bars().size(), 1u);
    EventProgressBar* bar = Bars().front();
    EXPECT_TRUE(bar->isDirectlyEffect);
    EXPECT_FALSE(bar->progressBarImg->enabled());
    EXPECT_FALSE(bar->progressBgImg->enabled());
    ASSERT_TRUE(bar->greenBackEffect);
    EXPECT_EQ(bar->greenBackEffect->transform().Parent(), &guest->transform());
    world.Seconds(0.3 + kFrame);
    EXPECT_EQ(Amount(*bar), "1234568");
    EXPECT_TRUE(Playing(hud->cashRegister1));
    ASSERT_TRUE(world.StepUntil([&] { return !InUse(bar); }, 5, 64));
    EXPECT_TRUE(Sent("7025").empty());
    EXPECT_TRUE(hud->eventProgressesList.empty());
    // Its images are shown again for the next guest.
    EXPECT_TRUE(bar->progressBarImg->enabled());
    EXPECT_TRUE(bar->progressBgImg->enabled());
    EXPECT_FALSE(bar->isDirectlyEffect);
}

// A waiting bar destroyed with its pool leaves an empty entry; an answer for a bar behind it
// still finds that bar, and the empty entry goes.
TEST_F(ServiceBar, AnAnswerFindsItsBarBehindADestroyedOne) {
    auto& second = engine::SceneObject::Create("second guest");
    EventProgressBar* gone = Serve(guest, 0, "104");
    EventProgressBar* kept = Serve(&second, 0, "104");
    world.Step();
    ASSERT_EQ(hud->eventProgressesList.size(), 2u);
    engine::SceneObject::Destroy(&gone->gameObject());
    world.Step();
    ASSERT_EQ(hud->eventProgressesList.size(), 2u);
    Answer("104", 6, kept->Index());
    EXPECT_TRUE(hud->eventProgressesList.empty());
    world.Seconds(0.3 + kFrame);
    EXPECT_EQ(Amount(*kept), "6");
}

// A bar sent back to the pool in the middle of its effects leaves its balloon at its own size
// and its amount where it stood, for the next guest.
TEST_F(ServiceBar, ABarRecycledMidwayStopsItsBalloonAndItsAmountInPlace) {
    EventProgressBar* bar = Serve(guest, 0, "104", 2);
    world.Step();
    Answer("104", 9, bar->Index());
    world.Seconds(0.3 + 4 * kFrame);  // the balloon punches, the amount rises
    ASSERT_EQ(Balloon(*bar), "icon_frame_tips_dk/icon_tips_zwbz");
    ASSERT_TRUE(bar->textRect);
    engine::SceneObject* balloon = bar->hintBalloons.Get();
    const engine::Vector3 balloonScale = balloon->transform().LocalScale();
    ASSERT_NE(balloonScale, (engine::Vector3{1, 1, 1})) << "caught in the punch";
    engine::RectTransform* amount = bar->textRect.Get();
    bar->RemoveAll();
    EXPECT_EQ(balloon->transform().LocalScale(), (engine::Vector3{1, 1, 1}));
    const engine::Vector2 stoppedAt = amount->anchoredPosition;
    EXPECT_GT(stoppedAt.y, 0);
    EXPECT_LT(stoppedAt.y, 100);
    world.Step(8);
    EXPECT_EQ(amount->anchoredPosition, stoppedAt);
}

// The bar stands where the canvas puts the point 2.5 units above its guest, on a scaled canvas
// too, and follows when the screen changes size between frames.
TEST_F(ServiceBar, TheBarStandsOverItsGuestOnTheCanvasAsTheScreenChanges) {
    ASSERT_NE(canvas, nullptr);
    auto& scaler = canvas->gameObject().AddComponent<engine::CanvasScaler>();
    scaler.scaleFactor = 1.5f;
    EventProgressBar* bar = Serve(guest, 30, "104");
    auto expected = [&] {
        const engine::Vector3 s =
            engine::Camera::Main()->WorldToScreenPoint(guest->transform().Position() + engine::Vector3{0, 2.5f, 0});
        return engine::RectTransform::ScreenPointToLocal(canvas->gameObject(), {s.x, s.y});
    };
    world.Step();
    EXPECT_EQ(bar->curRectTf->anchoredPosition, expected());
    EXPECT_EQ(bar->initPos, expected());
    const int width = engine::Screen::Width(), height = engine::Screen::Height();
    engine::Screen::SetSize(width / 2, height / 2);
    world.Step();
    EXPECT_EQ(bar->curRectTf->anchoredPosition, expected());
    scaler.scaleFactor = 2;
    guest->transform().SetPosition({-2, 0, 3});
    world.Step();
    EXPECT_EQ(bar->curRectTf->anchoredPosition, expected());
    engine::Screen::SetSize(width, height);
}
