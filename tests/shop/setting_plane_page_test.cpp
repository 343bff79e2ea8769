// Both settings pages on their shipped templates: the switches and what they store, the lines
// of each variant, the avatar, the buttons' names handed to the router, and closing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioMannager.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "core/UiDataManager.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceType.h"
#include "shop/AndroidSettingPlanePage.h"
#include "shop/OtherSettingPlanePage.h"
#include "support/ShippedContent.h"
#include "tests/hud/HudPagesFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/MapData.h"

namespace {

// Keeps in routed each button name a page hands to the HUD, in the order of the taps.
struct SettingsPageTest : hudtest::HudPagesTest {
    std::vector<std::string> routed;

    void SetUp() override {
        assettest::Files files;
        for (const char* path : {"Blueprints/androidSettingPlanePage.blueprint", "Blueprints/otherSettingPlanePage.blueprint"})
            files[path] = testsupport::ShippedContent(path);
        Start(files);
        SettingsTables().Install();
        auto atlas = [](const std::string& name, std::vector<std::string> sprites) {
            auto a = std::make_shared<engine::SpriteAtlas>(name);
            for (const auto& sprite : sprites) a->Add(sprite, {10, 10});
            return a;
        };
        // "head_main" is in both atlases on purpose: the avatar test can then tell which one is
        // asked first. "head_event" is in the activity atlas alone.
        hud->CurSpAtlas = atlas("ui_goods", {"head_main"});
        hud->activityAtlas = atlas("activity", {"head_main", "head_event"});
        Maps({"1", "2"}, {"101"});
        Player().m_userName = "Maple";
        Player().ShareTimes = 0;
        // Some tests count log lines, so whatever the setup logged must not be among them.
        world.Log().Clear();
    }

    // The gaps matter as much as the rows. Head 6 names a sprite that is in neither atlas, and
    // scene 3 has a name without a "Launguage" row. Cost 1001 is the 15 seen in "+15" and in
    // "Share for 15 diamonds".
    static worldtest::Tables SettingsTables() {
        return worldtest::Tables()
            .Row("Head", "0", {{"id", "0"}, {"icon", "head_main"}})
            .Row("Head", "4", {{"id", "4"}, {"icon", "head_event"}})
            .Row("Head", "6", {{"id", "6"}, {"icon", "head_nowhere"}})
            .Row("Scene", "1", {{"id", "1"}, {"name", "Seaside"}})
            .Row("Scene", "2", {{"id", "2"}, {"name", "Lakeside"}})
            .Row("Scene", "3", {{"id", "3"}, {"name", "Untranslated"}})
            .Row("Scene", "101", {{"id", "101"}, {"name", "Casino"}})
            .Row("Launguage", "1", {{"name", "Lakeside"}, {"English", "Lake Resort"}})
            .Row("Cost", "1001", {{"id", "1001"}, {"numValue", "15"}})
            .Row("UILanguage", "1", {{"id", "1"}, {"name", "ShareLabel1"}, {"English", "Share for {0} diamonds"}})
            .Row("UILanguage", "2", {{"id", "2"}, {"name", "ShareLabel2"}, {"English", "Shared today"}});
    }

    static GlobalDataManater& Player() { return GlobalDataManater::Instance(); }
    // The live flags in memory, returned by reference so that tests can set them; Stored() below
    // reads what was really saved.
    static PlayerSaveData& Flags() { return UiDataManager::GetInstance().playerSaveData; }

    // The player's maps in order: ordinary ones, then activity maps.
    static void Maps(const std::vector<std::string>& ordinary, const std::vector<std::string>& activity) {
        // Starts from an empty collection each time. The order of adding counts, because the pages
        // take the last map as the latest one opened.
        Player().m_mapDataDic = {};
        for (const auto& id : ordinary) Player().m_mapDataDic[id] = std::make_shared<MapData>();
        for (const auto& id : activity) {
            auto map = std::make_shared<MapData>();
            map->IsActivityScene = true;
            Player().m_mapDataDic[id] = map;
        }
    }

    // The page as its opener leaves it, past its first frame, its router recorded.
    template <class Page>
    Page* Open() {
        // Each variant has its own opener and its own reference on the HUD, so the type picks both
        // here and again below.
        if constexpr (std::is_same_v<Page, AndroidSettingPlanePage>)
            hud->AndroidSettingPlanePageInit();
        else
            hud->OtherSettingPlanePageInit();
        world.Step();
        Page* page = nullptr;
        if constexpr (std::is_same_v<Page, AndroidSettingPlanePage>)
            page = hud->androidSettingPlanePage.Get();
        else
            page = hud->otherSettingPlanePage.Get();
        // A page that could not be made is returned as null for the caller's assertion.
        if (page) {
            // A copy of the HUD's action, taken before it is replaced. The wrapper calls this
            // copy; calling page->createAction from inside it would call the wrapper itself
            // without end.
            std::function<void(const std::string&)> toHud = page->createAction;
            page->createAction = [this, toHud](const std::string& name) {
                routed.push_back(name);
                if (toHud) toHud(name);
            };
        }
        return page;
    }

    void Tap(engine::Button* button) {
        // A failed assertion leaves this helper, not the test that called it; here it keeps a null
        // button from being used.
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        world.Step();
    }
    // A little longer than the fifth of a second a switch needs, so the move and what follows it
    // are done.
    void Finish() { world.Seconds(0.25); }

    static float KnobX(engine::Ref<engine::RectTransform>& knob) { return knob->anchoredPosition.x; }
    // Parses the saved text afresh on each call, so the result does not depend on the flags in
    // memory.
    static PlayerSaveData Stored() {
        PlayerSaveData record;
        PlayerSaveData::FromJson(engine::Prefs::GetString(UiDataManager::playerData), record);
        return record;
    }
};

}  // namespace

TEST_F(SettingsPageTest, TheMainScreensSettingButtonOpensTheAndroidPageOnce) {
    hud->SelectMapAction("SettingButton");
    world.Step();
    ASSERT_TRUE(hud->androidSettingPlanePage);
    EXPECT_EQ(hud->serviceType, ServiceType::settingPage);
    EXPECT_EQ(Pages(), 1);
    // The second press finds the page open and must not put another on top, so the count stays at
    // one.
    hud->SelectMapAction("SettingButton");
    world.Step();
    EXPECT_EQ(Pages(), 1);
}

TEST_F(SettingsPageTest, EachSwitchOpensAsTheStoredFlagsSay) {
    const struct Case {
        bool music, sound;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound));
        // The flags go in before the page opens, because it takes its switches from them at that
        // point.
        Flags().isMusicOn = c.music;
        Flags().isSoundOn = c.sound;
        for (int variant = 0; variant < 2; ++variant) {
            SettingPlanePage* page = variant == 0 ? static_cast<SettingPlanePage*>(Open<AndroidSettingPlanePage>())
                                                  : static_cast<SettingPlanePage*>(Open<OtherSettingPlanePage>());
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(hud->serviceType, ServiceType::settingPage);
            EXPECT_EQ(page->isMusicOn, c.music);
            EXPECT_EQ(page->isSoundOn, c.sound);
            EXPECT_EQ(page->musicImg->fillAmount, c.music ? 1.f : 0.f);
            EXPECT_EQ(page->soundImg->fillAmount, c.sound ? 1.f : 0.f);
            // A knob rests at 65 when on and at -65 when off, and the fill image is full or empty
            // to match.
            EXPECT_EQ(KnobX(page->musicRtTf), c.music ? 65.f : -65.f);
            EXPECT_EQ(KnobX(page->soundRtTf), c.sound ? 65.f : -65.f);
            // The knobs are the switch buttons themselves.
            EXPECT_EQ(&page->musicRtTf->gameObject(), &page->musicButton->gameObject());
            EXPECT_EQ(&page->soundRtTf->gameObject(), &page->soundButton->gameObject());
            // Closed in every round, so the next opening builds its page from the new flags.
            page->OnClickClosed();
            world.Step();
        }
    }
}

TEST_F(SettingsPageTest, ASwitchMovesForAFifthOfASecondAndTakesEffectAtTheEnd) {
    // Both volumes start at a known 1, so a later 0 must come from the switch.
    AudioMannager::SetMusicVolume(1);
    AudioMannager::SetSFXVolume(1);
    AndroidSettingPlanePage* page = Open<AndroidSettingPlanePage>();
    ASSERT_NE(page, nullptr);
    const int clicks = Clicks();
    // Tap() lets just one frame pass, so the checks below see the move under way.
    Tap(page->musicButton.Get());
    EXPECT_EQ(Clicks(), clicks + 1);
    // One lock serves both switches: while it is set, a tap on either does nothing.
    EXPECT_TRUE(page->isKeyDown);
    EXPECT_FALSE(page->isMusicOn);  // flips at once
    EXPECT_TRUE(Flags().isMusicOn);  // the flag and the volume wait for the end
    EXPECT_EQ(AudioMannager::GetMusicVolume(), 1.f);
    // The knob has not reached its end position yet, which shows that it slides there and does not
    // jump.
    EXPECT_GT(KnobX(page->musicRtTf), -65.f);

    // Taps on either switch meanwhile are dropped, not queued.
    Tap(page->musicButton.Get());
    Tap(page->soundButton.Get());
    // The dropped taps make no click either, so the count has grown by the first one alone.
    EXPECT_EQ(Clicks(), clicks + 1);
    Finish();
    EXPECT_FALSE(page->isKeyDown);
    EXPECT_FALSE(page->isMusicOn);
    EXPECT_TRUE(page->isSoundOn);
    EXPECT_EQ(KnobX(page->musicRtTf), -65.f);
    EXPECT_EQ(page->musicImg->fillAmount, 0.f);
    EXPECT_EQ(AudioMannager::GetMusicVolume(), 0.f);
    EXPECT_EQ(AudioMannager::GetSFXVolume(), 1.f);
    EXPECT_FALSE(Flags().isMusicOn);
    // The store takes the flags at closing.
    EXPECT_TRUE(Stored().isMusicOn);

    Tap(page->soundButton.Get());
    Finish();
    EXPECT_EQ(AudioMannager::GetSFXVolume(), 0.f);
    EXPECT_FALSE(Flags().isSoundOn);
    EXPECT_EQ(page->soundImg->fillAmount, 0.f);
    // Back on again, to cover the move in the other direction, from -65 to 65.
    Tap(page->soundButton.Get());
    Finish();
    EXPECT_EQ(AudioMannager::GetSFXVolume(), 1.f);
    EXPECT_TRUE(Flags().isSoundOn);
    EXPECT_EQ(KnobX(page->soundRtTf), 65.f);
    EXPECT_EQ(page->soundImg->fillAmount, 1.f);
}

TEST_F(SettingsPageTest, MusicTurnedOffAndClosedStaysOffAtTheNextOpeningAndAfterARestart) {
    AndroidSettingPlanePage* page = Open<AndroidSettingPlanePage>();
    ASSERT_NE(page, nullptr);
    Tap(page->musicButton.Get());
    Finish();
    // Closing is what writes the flags to the store and sets the HUD's service type back to
    // nullPage.
    Tap(page->closeButton.Get());
    EXPECT_FALSE(hud->androidSettingPlanePage);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    EXPECT_EQ(Pages(), 0);
    EXPECT_FALSE(Stored().isMusicOn);
    EXPECT_TRUE(Stored().isSoundOn);
    EXPECT_EQ(AudioMannager::GetMusicVolume(), 0.f);

    page = Open<AndroidSettingPlanePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->isMusicOn);
    EXPECT_EQ(KnobX(page->musicRtTf), -65.f);
    EXPECT_EQ(page->musicImg->fillAmount, 0.f);
    page->OnClickClosed();
    world.Step();

    // A new process reads the same record from the store.
    UiDataManager::ResetForTests();
    EXPECT_FALSE(Flags().isMusicOn);
    EXPECT_TRUE(Flags().isSoundOn);
}

TEST_F(SettingsPageTest, ASwitchTurnedIsStoredEvenWhenThePageGoesWithoutItsCloseButton) {
    const struct Case {
        const char* name;
        bool waitForTheMove;
        std::function<void(SettingsPageTest&)> remove;
    } cases[] = {
        {"the HUD's fade after the move", true,
         [](SettingsPageTest& t) {
             // The fade lasts 0.3 seconds and the half second after it is enough for the page to
             // be gone.
             t.hud->CloseInterfaceAnimation(0.3f);
             t.world.Seconds(0.5);
         }},
        {"destroyed during the move", false,
         [](SettingsPageTest& t) {
             // The flag and the volume normally change when the move ends. Here the page goes
             // before that, so its removal has to finish the job.
             engine::SceneObject::Destroy(&t.hud->androidSettingPlanePage->gameObject());
             t.world.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flags().isMusicOn = true;
        // The round before left music off in memory and in the store. Both are set back, so the
        // "off" found below can only come from this page.
        UiDataManager::GetInstance().SaveDataToPlayerPrefs();
        AudioMannager::SetMusicVolume(1);
        AndroidSettingPlanePage* page = Open<AndroidSettingPlanePage>();
        ASSERT_NE(page, nullptr);
        Tap(page->musicButton.Get());
        if (c.waitForTheMove) Finish();
        c.remove(*this);
        EXPECT_FALSE(hud->androidSettingPlanePage);
        EXPECT_EQ(Pages(), 0);
        EXPECT_FALSE(Stored().isMusicOn);
        EXPECT_EQ(AudioMannager::GetMusicVolume(), 0.f);
        // The page did not go through its own closing, which resets this, so the test does it
        // before the next opening.
        hud->serviceType = ServiceType::nullPage;
    }
}

TEST_F(SettingsPageTest, TheLinesOfEachVariant) {
    // No sign-in is stored, so the sign-in button can show where a page offers it.
    engine::Prefs::DeleteKey("LoginSdk");
    AndroidSettingPlanePage* android = Open<AndroidSettingPlanePage>();
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(android->playerNameTxt->text, "Maple");
    EXPECT_EQ(android->curUnlockSceneStr, "Resorts opened: {0}");
    EXPECT_EQ(android->curUnlockSceneNameTxt->text, "Resorts opened: 2");  // the activity map is not counted
    // The id is that of the last map even when it is an activity map, although the count above
    // leaves such maps out.
    EXPECT_EQ(android->UnlockSceneId, "101");
    // The Android page shows the tick and hides the sign-in button even with no sign-in stored;
    // the other page below does the reverse.
    EXPECT_TRUE(android->gouImg->gameObject().ActiveSelf());
    EXPECT_FALSE(android->platformLoginBtn->gameObject().ActiveSelf());
    const std::string templateShare = android->ShareLabel->text;
    EXPECT_FALSE(templateShare.empty());
    EXPECT_EQ(android->FirstShareDiamonNum->text, "+15");
    EXPECT_TRUE(android->FirstShareDiamonNum->transform().Parent()->gameObject().ActiveSelf());
    // After the share reward's answer the HUD refreshes the tag; the line stays the template's.
    Player().ShareTimes = 1;
    android->RefreshShare();
    // The parent is what gets hidden, so the whole tag disappears and not just its number.
    EXPECT_FALSE(android->FirstShareDiamonNum->transform().Parent()->gameObject().ActiveSelf());
    EXPECT_EQ(android->ShareLabel->text, templateShare);
    android->OnClickClosed();
    world.Step();

    Player().ShareTimes = 0;
    // Without the activity map, map 2 is the last one. Its scene name "Lakeside" is then looked up
    // in "Launguage" and shown as "Lake Resort".
    Maps({"1", "2"}, {});
    OtherSettingPlanePage* other = Open<OtherSettingPlanePage>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->playerNameTxt->text, "Maple");
    EXPECT_EQ(other->curUnlockSceneNameTxt->text, "Latest resort: Lake Resort");
    EXPECT_FALSE(other->gouImg->gameObject().ActiveSelf());
    EXPECT_TRUE(other->platformLoginBtn->gameObject().ActiveSelf());
    // The other page writes this line itself: {0} in "ShareLabel1" is replaced by the cost, 15.
    EXPECT_EQ(other->ShareLabel->text, "Share for 15 diamonds");
    EXPECT_TRUE(other->FirstShareDiamonNum->transform().Parent()->gameObject().ActiveSelf());
    other->OnClickClosed();
    world.Step();

    // Signed in and shared today.
    engine::Prefs::SetString("LoginSdk", "1");
    Player().ShareTimes = 2;
    other = Open<OtherSettingPlanePage>();
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->gouImg->gameObject().ActiveSelf());
    EXPECT_FALSE(other->platformLoginBtn->gameObject().ActiveSelf());
    EXPECT_EQ(other->ShareLabel->text, "Shared today");
    EXPECT_FALSE(other->FirstShareDiamonNum->transform().Parent()->gameObject().ActiveSelf());
    // The number is filled in even while its tag is hidden.
    EXPECT_EQ(other->FirstShareDiamonNum->text, "+15");
}

// Map 7 has no "Scene" row, which stops both variants. Map 3 has a name but no translation, which
// the other page needs; the Android page shows a count instead.
TEST_F(SettingsPageTest, AProgressLineWithoutAMapNameStaysAsTheTemplateHasItAndIsLogged) {
    const struct Case {
        std::vector<std::string> maps;
        bool other;
        const char* logged;
    } cases[] = {
        {{"1", "7"}, false, "Error! name is null"},
        {{"1", "7"}, true, "Error! name is null"},
        {{"1", "3"}, true, "Error! sceneName is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Maps(c.maps, {});
        world.Log().Clear();
        SettingPlanePage* page = c.other ? static_cast<SettingPlanePage*>(Open<OtherSettingPlanePage>())
                                         : static_cast<SettingPlanePage*>(Open<AndroidSettingPlanePage>());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(world.Log().Count(c.logged), 1u);
        // The line keeps the raw pattern, its {0} included, and is not filled with an empty name.
        EXPECT_EQ(page->curUnlockSceneNameTxt->text, page->curUnlockSceneStr);
        EXPECT_EQ(page->playerNameTxt->text, "Maple");  // the lines after it are still filled
        page->OnClickClosed();
        world.Step();
    }
}

TEST_F(SettingsPageTest, TheAvatarComesFromTheMainAtlasThenTheActivityAtlasElseStays) {
    const struct Case {
        const char* head;
        const char* atlas;  // of the sprite shown; empty: the template's
    } cases[] = {{"0", "ui_goods"}, {"4", "activity"}, {"6", ""}, {"9", ""}};
    // Head 0 is in both atlases and must come from the main one, and 4 is found in the activity
    // atlas. Head 6 has a row but no sprite, and 9 has no row at all; both leave the template's
    // picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        Player().m_playerHeadId = c.head;
        AndroidSettingPlanePage* page = Open<AndroidSettingPlanePage>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->PlayerHeadImg->sprite.has_value());
        if (*c.atlas)
            EXPECT_EQ(page->PlayerHeadImg->sprite->atlas, c.atlas);
        else
            EXPECT_EQ(page->PlayerHeadImg->sprite->name, "icon_head_01");
        page->OnClickClosed();
        world.Step();
    }
    // A new avatar while the page is open: the HUD refreshes it.
    Player().m_playerHeadId = "0";
    AndroidSettingPlanePage* page = Open<AndroidSettingPlanePage>();
    Player().m_playerHeadId = "4";
    // The id alone changes nothing on the open page; this message makes the HUD refresh it.
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_UpdatePlayerHead);
    world.Step();
    EXPECT_EQ(page->PlayerHeadImg->sprite->name, "head_event");
}

TEST_F(SettingsPageTest, ThePageButtonsHandTheirNamesToTheRouter) {
    struct Case {
        std::function<engine::Button*(SettingPlanePage&)> button;
        const char* name;
        // True for a button that hides its page on the Android variant; the other variant stays
        // visible for all four.
        bool androidHides;
    };
    const std::vector<Case> shared = {
        {[](SettingPlanePage& p) { return p.changeHeadBtn.Get(); }, "ChangeHeadBtn", false},
        {[](SettingPlanePage& p) { return p.platformLoginBtn.Get(); }, "PlatformLoginBtn", false},
        {[](SettingPlanePage& p) { return p.shareBtn.Get(); }, "ShareBtn", false},
        {[](SettingPlanePage& p) { return p.mailBtn.Get(); }, "MailBtn", true},
    };
    for (const Case& c : shared) {
        SCOPED_TRACE(c.name);
        for (int variant = 0; variant < 2; ++variant) {
            // Emptied for each page, so the comparison below asks for exactly one name.
            routed.clear();
            SettingPlanePage* page = variant == 0 ? static_cast<SettingPlanePage*>(Open<AndroidSettingPlanePage>())
                                                  : static_cast<SettingPlanePage*>(Open<OtherSettingPlanePage>());
            ASSERT_NE(page, nullptr);
            // The sign-in button is hidden on one page and shown on the other; it is bound on both.
            Tap(c.button(*page));
            EXPECT_EQ(routed, std::vector<std::string>{c.name});
            EXPECT_EQ(page->gameObject().ActiveSelf(), !(c.androidHides && variant == 0));
            // The mail button may have hidden the page, so it is shown again before it is closed.
            page->gameObject().SetActive(true);
            page->OnClickClosed();
            world.Step();
        }
    }
    routed.clear();
    OtherSettingPlanePage* other = Open<OtherSettingPlanePage>();
    ASSERT_NE(other, nullptr);
    Tap(other->protocolBtn.Get());
    Tap(other->privavyBtn.Get());
    Tap(other->musicButton.Get());  // a switch is the page's own
    // The tap on the music switch leaves no name here, because the page handles it without the
    // router.
    EXPECT_EQ(routed, (std::vector<std::string>{"ProtocolReadBtn", "PrivacyPolicyReadBtn"}));
    // The router itself: the mail button reaches the mail box's opener.
    world.Log().Clear();
    Tap(other->mailBtn.Get());
    // This fixture installs the two settings templates and not the mail box's, so the opener fails
    // and its log line shows that the tap got that far.
    EXPECT_TRUE(world.Log().Contains("MailOpen has no page UIMail"));
}
