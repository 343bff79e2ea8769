// The general managers: their texts and the offline manager's hours, the recruiting page's
// typed board, its slides and arrows, ownership while shown, closing, and the hire item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfigs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "staff/HiringManagersItem.h"
#include "staff/ManagerControl.h"
#include "staff/RecruitingManagerPage.h"
#include "startup/assets/AssetManager.h"
#include "tests/hud/HudFixture.h"
#include "tests/world/WorldFixture.h"

namespace {

// Field suffixes of the text keys. A manager's prefix joined with one of these gives the "name"
// cell that ManagerText looks up, such as "manager_gg_" + "school".
const char* kFields[] = {"slogan", "title", "name", "des", "skill", "school", "exp"};

// Builds texts that name their own origin: the field followed by the manager's index, so "school1"
// can only be manager 1's school. The prefixes stand in index order 0 to 2, and an expectation
// such as "title2" relies on that order. The parameter goes into GeneralManager row 3, the value
// behind the offline manager's hours.
worldtest::Tables ManagerTables(const std::string& offlineValue = "21600") {
    worldtest::Tables t;
    int id = 1;
    const char* prefixes[] = {"manager_js_", "manager_gg_", "manager_lx_"};
    for (int m = 0; m < 3; ++m)
        for (const char* f : kFields) {
            std::string text = std::string(f) + std::to_string(m);
            // Manager 2's description is a pattern: the bar marks the place where the number of
            // hours is put in, so "up to | h" becomes "up to 8 h".
            if (m == 2 && std::string(f) == "des") text = "up to | h";
            t.Row("Launguage", std::to_string(id++), {{"name", std::string(prefixes[m]) + f}, {"desc_English", text}});
        }
    t.Row("Cost", "201", {{"numValue", "7200"}})
        .Row("GeneralManager", "1", {{"value", "0"}})
        .Row("GeneralManager", "2", {{"value", "5"}})
        .Row("GeneralManager", "3", {{"value", offlineValue}});
    return t;
}

TEST(ManagerTexts, TextsAndTheOfflineManagersHours) {
    coretest::CoreWorld world;
    // The expected hours agree with (7200 + value) / 3600 rounded down, 7200 being the Cost row's
    // number: 28800 / 3600 = 8 for 21600, and 9000 / 3600 = 2.5, shown as 2, for 1800. A value of
    // 0 leaves the 2 hours of the Cost row alone.
    const std::pair<const char*, const char*> hours[] = {{"21600", "up to 8 h"}, {"1800", "up to 2 h"}, {"0", "up to 2 h"}};
    for (auto [value, text] : hours) {
        ManagerTables(value).Install();
        EXPECT_EQ(RecruitingManagerPage::Description(2), text) << value;
    }
    EXPECT_EQ(RecruitingManagerPage::Description(0), "des0");
    EXPECT_EQ(RecruitingManagerPage::ManagerText(1, "school"), "school1");
    // With empty tables installed a lookup gives an empty string and logs the full key, and the
    // offline manager's description comes back empty as well.
    worldtest::Tables().Install();
    EXPECT_EQ(RecruitingManagerPage::ManagerText(1, "school"), "");
    EXPECT_EQ(RecruitingManagerPage::Description(2), "");
    EXPECT_TRUE(world.Log().Contains("no text manager_gg_school"));
}

// Runs the shipped page blueprint against the made-up texts of ManagerTables, so layout paths are
// the real ones while the expected words do not depend on shipped wording.
struct RecruitingPage : hudtest::HudTest {
    void SetUp() override {
        auto files = hudtest::ShippedHudFiles();
        // The page's blueprint has to join the file set before PackHud, because the set is packed
        // once and AssetManager creates the page from it later.
        files["Blueprints/recruitingManagerPage.blueprint"] =
            testsupport::ShippedContent("Blueprints/recruitingManagerPage.blueprint");
        PackHud(files);
        ManagerTables().Install();
        hud = &MakeHud();
        // The shipped main atlas holds the managers' pictures.
        ASSERT_TRUE(world.StepUntil(
            [&] { return hud->CurSpAtlas && hud->CurSpAtlas->GetSprite(RecruitingManagerPage::managerPicture[2]); }));
        // The ownership map is an optional. It is given an empty value here, which means no
        // manager is owned, and the ownership test dereferences it without a check.
        GlobalDataManater::Instance().m_dicManagerData.emplace();
    }
    // Creates the page and hands it to the HUD, but runs no frame. The page starts in the next
    // world.Step(), and a test can use the gap to put its own objects into the page first.
    RecruitingManagerPage& Open() {
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("recruitingManagerPage"));
        EXPECT_TRUE(made);
        page = made->GetComponent<RecruitingManagerPage>();
        EXPECT_TRUE(page);
        hud->recommendPlate = page;
        return *page;
    }
    engine::Transform* At(const std::string& path) const { return page->transform().Find(path); }
    // Looks at the whole chain of parents, so a child of a hidden board counts as not shown. A
    // path that is not found counts as not shown too.
    bool Shown(const std::string& path) const {
        engine::Transform* t = At(path);
        return t && t->gameObject().ActiveInHierarchy();
    }
    // Reads the four typed texts in order. A hidden text gives "-" and a shown but still empty one
    // gives "", which lets the typing test tell the moment a text appears from the moment its
    // first character arrives.
    std::vector<std::string> Board() const {
        std::vector<std::string> out;
        for (const auto& t : page->topPropertyText) out.push_back(t.Get() && t->gameObject().ActiveInHierarchy() ? t->text : "-");
        return out;
    }
    std::string Lower(int k) const { return page->lowerPropertyText[k]->text; }
    // Calls the button's listeners directly, with no pointer or hit test in between, so the effect
    // is there as soon as the call returns.
    void Press(const char* button) { At(std::string("content/") + button)->gameObject().GetComponent<engine::Button>()->onClick.Invoke(); }
    // The horizontal place of the sliding view. It moves by 260 for one manager.
    float ViewX() const { return At("content/Camera")->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x; }

    ServiceUpManage* hud = nullptr;
    RecruitingManagerPage* page = nullptr;
};

// Frames of 1/32 s; the page's first frame counts toward its delays.
TEST_F(RecruitingPage, TheBoardIsTypedCharacterByCharacterAfterItsDelays) {
    Open();
    world.Step();  // the page starts: 1/32 s
    // The lower texts are complete in the page's first frame; the typing concerns the board's
    // texts alone.
    EXPECT_EQ(Lower(0), "slogan0");
    EXPECT_EQ(Lower(3), "des0");
    EXPECT_FALSE(Shown("content/InformationBoard"));
    EXPECT_FALSE(page->isTextPrintComplete);
    // Six frames are 6 / 32 = 0.1875 s, just under the board's delay of 0.2 s, and the seventh
    // passes it.
    world.Step(5);  // 0.1875 s
    EXPECT_FALSE(Shown("content/InformationBoard"));
    world.Step();  // 0.21875 s
    EXPECT_TRUE(Shown("content/InformationBoard"));
    EXPECT_EQ(Board(), (std::vector<std::string>{"-", "-", "-", "-"}));
    // Twelve frames are 0.375 s, one short of the 0.4 s at which the first text appears.
    world.Step(5);  // 0.375 s
    EXPECT_EQ(Board()[0], "-");
    world.Step();  // 0.40625 s: the first text is shown, still empty
    EXPECT_EQ(Board()[0], "");
    // A character takes 0.05 s, so the first is due at 0.45 s. This frame, at 0.4375 s, comes too
    // early and the next one brings the "n".
    world.Step();  // 0.4375 s
    EXPECT_EQ(Board()[0], "");
    world.Step();  // 0.46875 s
    EXPECT_EQ(Board()[0], "n");
    // "name0", "skill0", "school0", "exp0": 22 characters, the last at 0.4 + 1.1 s.
    world.Step(32);  // 1.46875 s: 21 characters
    EXPECT_FALSE(page->isTextPrintComplete);
    // At 1.46875 s the typing has run 1.06875 s, enough for 21 characters. The first three texts
    // use 5 + 6 + 7 = 18 of them, which leaves three for "exp0".
    EXPECT_EQ(Board()[3], "exp");
    world.Step(2);  // 1.53125 s
    EXPECT_TRUE(page->isTextPrintComplete);
    EXPECT_EQ(Board(), (std::vector<std::string>{"name0", "skill0", "school0", "exp0"}));
}

TEST_F(RecruitingPage, SlidesMoveOneManagerAtATimeAndSetTheArrows) {
    Open();
    world.Step();
    EXPECT_FALSE(Shown("content/leftButton"));
    EXPECT_TRUE(Shown("content/rightButton"));
    // Taken from the page instead of being written as a number, so the checks below measure
    // distance moved and not the layout's starting place.
    const float start = ViewX();
    Press("rightButton");
    Press("rightButton");  // during the slide: ignored
    // The index changes at the press, before the view has moved. It reads 1 and not 2 because
    // isMove makes the second press do nothing.
    EXPECT_EQ(page->curMoveIndex, 1);
    EXPECT_TRUE(page->isMove);
    world.Seconds(0.35);
    EXPECT_FALSE(page->isMove);
    EXPECT_FLOAT_EQ(ViewX(), start + 260);
    EXPECT_EQ(Lower(1), "title1");
    EXPECT_TRUE(Shown("content/leftButton"));
    Press("rightButton");
    world.Seconds(0.35);
    EXPECT_EQ(page->curMoveIndex, 2);
    EXPECT_FALSE(Shown("content/rightButton"));
    EXPECT_EQ(Lower(3), "up to 8 h");
    // Called directly because the right arrow is hidden at the last manager. Neither the index nor
    // the view may move: two slides of 260 still make 520.
    page->ChangeManager(1);  // past the end
    world.Seconds(0.35);
    EXPECT_EQ(page->curMoveIndex, 2);
    EXPECT_FLOAT_EQ(ViewX(), start + 520);
    Press("leftButton");
    world.Seconds(0.35);
    EXPECT_EQ(page->curMoveIndex, 1);
    EXPECT_FLOAT_EQ(ViewX(), start + 260);
}

TEST_F(RecruitingPage, ASlideStopsTheTypingAndTypesTheNextBoard) {
    Open();
    world.Step();
    // About 0.63 s after the start some four of the five characters of "name0" are typed, so the
    // press below falls in the middle of a text.
    world.Seconds(0.6);  // typing the first text
    ASSERT_FALSE(page->isTextPrintComplete);
    Press("rightButton");
    // The board disappears in the press itself, before another frame has run.
    EXPECT_FALSE(Shown("content/InformationBoard"));
    // The delays begin again at the press. After 0.22 s the board's 0.2 s are over and the first
    // text's 0.4 s are not, so the board is shown with its texts hidden.
    world.Seconds(0.22);
    EXPECT_TRUE(Shown("content/InformationBoard"));
    EXPECT_EQ(Board()[0], "-");
    world.Seconds(0.25);  // 0.47 s: the first character of manager 1's name
    EXPECT_EQ(Board()[0], "n");
    world.Seconds(2);
    EXPECT_EQ(Board(), (std::vector<std::string>{"name1", "skill1", "school1", "exp1"}));
}

TEST_F(RecruitingPage, OwnershipWhileShownSurprisesOnlyTheManagerShown) {
    Open();
    // The figures come from the population manager; a figure of our own stands in for each.
    for (int i = 0; i < 3; ++i) {
        auto& figure = engine::SceneObject::Create("Figure" + std::to_string(i));
        page->managerControls[i] = &figure.AddComponent<ManagerControl>();
    }
    world.Step();
    world.Seconds(1);
    // The ownership map is keyed from 1 while isBuy and managerControls count from 0, so key 2 is
    // the manager at index 1.
    auto& owned = GlobalDataManater::Instance().m_dicManagerData;
    (*owned)[2] = true;  // not shown
    world.Step();
    // Ownership of a manager out of view is not taken over yet, and the board of the shown one
    // stays up.
    EXPECT_FALSE(page->isBuy[1]);
    EXPECT_TRUE(Shown("content/InformationBoard"));
    (*owned)[1] = true;  // shown
    world.Step();
    EXPECT_TRUE(page->isBuy[0]);
    EXPECT_FALSE(Shown("content/InformationBoard"));
    EXPECT_EQ(page->managerControls[0]->curState, 3);
    Press("rightButton");
    world.Step();
    // Sliding to the manager bought earlier marks it as owned, but its figure does not enter state
    // 3. That state is kept for ownership that arrives while the manager is in view.
    EXPECT_TRUE(page->isBuy[1]);
    EXPECT_NE(page->managerControls[1]->curState, 3);
}

TEST_F(RecruitingPage, ClosingDestroysThePageAndRestoresTheCamera) {
    // A value other than the expected 1000 is needed here, or the check after closing would pass
    // without the page doing anything. Closing sets 1000 and does not bring back the 300 in force
    // before.
    engine::Camera::Main()->farClipPlane = 300;
    Open();
    world.Step();
    Press("CloseButton");
    world.Step();
    EXPECT_FALSE(hud->recommendPlate);
    EXPECT_EQ(engine::Camera::Main()->farClipPlane, 1000);
}

TEST_F(RecruitingPage, TheHireItemShowsItsManager) {
    const std::pair<int, const char*> cases[] = {{0, "des0"}, {1, "des1"}, {2, "up to 8 h"}};
    for (auto [id, des] : cases) {
        SCOPED_TRACE(id);
        engine::SceneObject* made =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("hiringManagersItem"));
        ASSERT_TRUE(made);
        auto* item = made->GetComponent<HiringManagersItem>();
        ASSERT_TRUE(item);
        // The id must be set before the first frame, in which the item fills its texts and picture
        // from it.
        item->selectId = id;
        world.Step();
        engine::Transform* a = made->transform().Find("Information/HandlerAttribute");
        auto text = [](engine::Transform* t) { return t->gameObject().GetComponent<engine::Text>()->text; };
        EXPECT_EQ(text(a->GetChild(0)->GetChild(1)), "slogan" + std::to_string(id));
        EXPECT_EQ(text(a->GetChild(1)), "title" + std::to_string(id));
        EXPECT_EQ(text(a->GetChild(2)), "name" + std::to_string(id));
        EXPECT_EQ(text(a->GetChild(3)), des);
        auto* ico = made->transform().Find("Information/hrIco")->gameObject().GetComponent<engine::Image>();
        ASSERT_TRUE(ico->sprite);
        EXPECT_EQ(ico->sprite->name, RecruitingManagerPage::managerPicture[id]);
        // The offline line belongs to manager 2 alone, the one whose description carries the
        // hours.
        EXPECT_EQ(made->transform().Find("Information/OfflineLine")->gameObject().ActiveSelf(), id == 2);
        engine::SceneObject::Destroy(made);
    }
}

}  // namespace
