// The construction page over tables the tests write: the build offer and its button at the
// cash, power and material limits, the requests on both map kinds, the countdown with its
// diamond price, the speed-ups, the countdown label over the area and missing rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/render/Material.h"
#include "engine/ui/Outline.h"
#include "facilities/BuildingAreaPage.h"
#include "facilities/SuperpositionEarnings.h"
#include "production/MaterialInformationDetails.h"
#include "startup/platform/AdManager.h"
#include "engine/render/Camera.h"
#include "support/BusRecorder.h"
#include "tasks/tutorial/TutorialManager.h"
#include "support/ShippedContent.h"
#include "tests/hud/AreaPagesFixture.h"

namespace {

using Request = std::vector<std::string>;

// A missing reference reads as "<no text>", so a lost binding fails the comparison with a readable
// message instead of being dereferenced.
std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }
// Asks for activity in the hierarchy, so a component under a hidden parent counts as hidden. A
// null component counts as hidden too.
bool Shown(const engine::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }

// Fixture for one construction page at a time. Rows collect in `tables` and take effect when Open
// installs them, so a test writes its areas, stock and region first and opens the page last. A
// page destroyed by hand needs hud->serviceType set back before the next Open.
struct Construction : areatest::AreaPagesTest {
    void SetUp() override {
        assettest::Files files = areatest::AreaPageFiles();
        // The countdown label is built from this blueprint, which is added to the area pages' own
        // files so that closing a page can leave a label behind.
        files["Blueprints/superpositionEarnings.blueprint"] =
            testsupport::ShippedContent("Blueprints/superpositionEarnings.blueprint");
        PackHud(files);
        hud = &MakeHud();
        world.Step();
        layout = DataManager::Instance().MapDetails;
        Connect();
        BaseTables();
        // Ample cash, diamonds and power by default, so only the tests that set their own amounts
        // run into a limit.
        Money(100000, 1000);
        Power(0, 1000);
    }

    // The texts, the advertisement's time and the one material, in fresh tables.
    void BaseTables() {
        // Starts from empty tables, so it has to run before any Area call; rows added earlier
        // would be lost.
        tables = worldtest::Tables();
        tables.Row("UILanguage", "1", {{"name", "minTex"}, {"English", "min"}, {"Chinese", "min"}})
            .Row("UILanguage", "2", {{"name", "second"}, {"English", "s"}, {"Chinese", "s"}})
            .Row("Cost", "301", {{"numValue", "1200"}})
            .Row("Material", "103", {{"type", "3"}})
            .Row("MaterialFacade", "103", {{"icon_normal", "icon_material_bricks"}});
    }

    // A map 1 area with its construction figures.
    void Area(const std::string& id, const std::string& name, const std::string& price, const std::string& buildTime,
              const std::string& consume, const std::string& materials = "", const std::string& counts = "") {
        // Both rows share one id: SceneArea leads from the area's name to the id, SceneAreaNumber
        // holds the figures under it. That id is what the requests send. Materials and counts are
        // parallel lists split by '#': "103#101" with "5#2" asks for 5 of 103 and 2 of 101. Left
        // empty, they give an area without a material list.
        tables.Row("SceneArea", id, {{"id", id}, {"scene_id", "1"}, {"area_id", name}, {"icon_function", "ico_f"}})
            .Row("SceneAreaNumber", id,
                 {{"id", id},
                  {"price", price},
                  {"build_time", buildTime},
                  {"consume", consume},
                  {"need_material_list", materials},
                  {"need_count_list", counts}});
    }
    // Writes the HUD's fields directly. A page that is already open shows the change after the
    // next world.Step().
    void Money(double cash, double diamonds) {
        hud->curGreenBackSum = cash;
        hud->curDiamondSum = diamonds;
    }
    // What an area may draw is capacity minus used: Power(80, 100) leaves 20.
    void Power(int used, int capacity) {
        hud->curOxygenVal = used;
        hud->oxygenMaxSum = capacity;
    }
    // The held count is the part after the bar. A second call for the same material replaces the
    // first.
    void Stock(const std::string& material, int count) { Map().MaterialDic[material] = "0|" + std::to_string(count); }

    // Installs the tables, asks the HUD for the page and runs one frame before handing it over.
    // With canBuild the page shows the offer, without it the countdown, which also needs a region
    // state from Owned. The roof is needed only where the test follows the building in the scene.
    BuildingAreaPage& Open(const std::string& area, bool canBuild, engine::SceneObject* roof = nullptr) {
        tables.Install();
        hud->CreateBuildingOrBuildPage(area, canBuild, engine::Ref<engine::SceneObject>(roof));
        world.Step();
        BuildingAreaPage* page = hud->buildingAreaPage.Get();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // A roof of the area with its label point.
    engine::SceneObject& Roof(const std::string& name, engine::Vector3 at) {
        // The label aims at the child "TextPoint", here 2 units above the roof. Names follow the
        // pattern area, bar, state, as in "double_room_1|Building".
        auto& roof = engine::SceneObject::Create(name);
        roof.transform().SetPosition(at);
        engine::SceneObject::Create("TextPoint", &roof.transform()).transform().SetLocalPosition({0, 2, 0});
        return roof;
    }
    // A label is a child of the HUD named exactly like its area, so the area's name finds it; null
    // means there is none.
    engine::SceneObject* Label(const std::string& area) {
        engine::Transform* t = hud->transform().Find(area);
        return t ? &t->gameObject() : nullptr;
    }
    // Grey is read from the icon's shader and checked against the button's interactable flag, so
    // each call also proves that look and behaviour agree. A missing button reads as not grey.
    bool Greyed(const engine::Ref<engine::Button>& ref) const {
        const engine::Button* b = ref.Get();
        const auto* icon = b ? b->GetComponent<engine::Image>() : nullptr;
        const bool grey = icon && icon->material && icon->material->shaderName == "UI/Gray";
        EXPECT_EQ(grey, b && !b->interactable) << "grey material and taps disagree";
        return grey;
    }
};

TEST_F(Construction, TheBuildButtonIsEnabledExactlyAtTheCashPowerAndMaterialLimits) {
    // Greyed recognises the state by a material, so the test stops here if the HUD has no grey
    // one.
    ASSERT_TRUE(hud->curUiGray);
    // The limits are 1000 cash, 20 power, 5 of material 103 and 2 of 101. The first case meets all
    // four exactly (100 - 80 = 20 power free); the next four each miss one of them by a single
    // unit.
    Area("112", "double_room_1", "1000", "60", "20", "103#101", "5#2");
    // The base tables know only material 103, so the second one needs its own row.
    tables.Row("Material", "101", {{"type", "2"}});
    struct Case {
        double cash;
        int used;  // of 100
        int bricks, flour;
        bool enabled;
    } cases[] = {
        {1000, 80, 5, 2, true},   {999, 80, 5, 2, false}, {1000, 81, 5, 2, false},
        {1000, 80, 4, 2, false},  {1000, 80, 5, 1, false}, {5000, 0, 9, 9, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        Money(c.cash, 0);
        Power(c.used, 100);
        Stock("103", c.bricks);
        Stock("101", c.flour);
        BuildingAreaPage& page = Open("double_room_1", true);
        EXPECT_EQ(page.isOnClickBuild, c.enabled);
        EXPECT_EQ(Greyed(page.buildBut), !c.enabled);
        for (const auto& text : page.buildButTexts) {
            ASSERT_TRUE(text);
            EXPECT_EQ(text->color, c.enabled ? engine::Color::White() : page.greyColor);
            EXPECT_EQ(text->GetComponent<engine::Outline>()->enabled(), c.enabled);
        }
        if (!c.enabled) {
            // Enough cash and power later restores it, when the materials were there.
            Money(1e6, 0);
            // Cash and power are now plentiful, so materials alone decide: the case with 4 bricks
            // stays grey, the one with 999 cash comes back.
            Power(0, 100);
            world.Step();
            const bool materials = c.bricks >= 5 && c.flour >= 2;
            EXPECT_EQ(page.isOnClickBuild, materials);
            EXPECT_EQ(Greyed(page.buildBut), !materials);
            EXPECT_EQ(page.buildButTexts[0]->color, materials ? engine::Color::White() : page.greyColor);
        }
        // Destroying the object bypasses the page's own way of closing, so the step lets it go and
        // the service type is reset by hand before the next case opens a page.
        engine::SceneObject::Destroy(&page.gameObject());
        world.Step();
        hud->serviceType = ServiceType::nullPage;
    }
}

TEST_F(Construction, TheOfferShowsPriceTimePowerAndMaterials) {
    // Prices below ten get a leading zero (5 gives "05", 0 gives "00") and thousands a comma.
    // Build times up to 60 seconds stay in seconds; above that they turn into minutes with at most
    // two decimals: 61 / 60 gives "1.02min", 90 / 60 gives "1.5min".
    struct Case {
        const char* price;
        const char* buildTime;
        const char* consume;
        const char* priceText;
        const char* timeText;
        bool demandRed;
    } cases[] = {
        {"5", "90", "20", "05", "1.5min", false},
        {"1234", "60", "21", "1,234", "60s", true},
        {"0", "3600", "0", "00", "60min", false},
        {"12000", "61", "5", "12,000", "1.02min", false},
    };
    // 20 power is free, so a demand of 20 is still normal and 21 turns red.
    Power(80, 100);
    // 3 held of the 5 needed keeps the materials short in every case, whatever the price.
    Stock("103", 3);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // The trace above has already raised n, so the areas run from hall1 with id 151 to hall4
        // with id 154. The rows pile up in the same tables, so each case needs its own name and
        // id.
        const std::string area = "hall" + std::to_string(n);
        Area(std::to_string(150 + n), area, c.price, c.buildTime, c.consume, "103", "5");
        BuildingAreaPage& page = Open(area, true);
        EXPECT_EQ(TextOf(page.buildCostText), c.priceText);
        EXPECT_EQ(TextOf(page.buildTimeText), c.timeText);
        // The three trailing spaces belong to the text the page writes.
        EXPECT_EQ(TextOf(page.demandOxyText), std::string(c.consume) + "   ");
        const engine::Color red{196 / 255.f, 44 / 255.f, 22 / 255.f, 1};
        EXPECT_EQ(page.demandOxyText->color == red, c.demandRed);
        EXPECT_EQ(page.buildAllTimeVal, std::stoi(c.buildTime));
        // Only the held count is coloured; the other slots are hidden.
        EXPECT_EQ(TextOf(page.materialTexts[0]), "<color=#F74F6F>3</color>/5");
        EXPECT_TRUE(Shown(page.materialTexts[0].Get()));
        EXPECT_FALSE(Shown(page.materialTexts[1].Get()));
        EXPECT_FALSE(Shown(page.materialTexts[2].Get()));
        EXPECT_FALSE(page.isMaterialsEnough);
        EXPECT_TRUE(Shown(page.demandLayout.Get()));
        EXPECT_FALSE(Shown(page.buildingLayout.Get()));
        engine::SceneObject::Destroy(&page.gameObject());
        world.Step();
        hud->serviceType = ServiceType::nullPage;
    }
}

// An ordinary map sends 7021 with the area id; an activity map sends 7061 with the activity id in
// front of it.
TEST_F(Construction, TheBuildRequestOnBothMapKinds) {
    Area("112", "double_room_1", "100", "60", "5");
    struct Case {
        bool activity;
        Request sent;
    } cases[] = {{false, {"7021", "112"}}, {true, {"7061", "101", "112"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        Map().IsActivityScene = c.activity;
        // Set for both kinds: the ordinary request must leave it out even though it is there.
        Map().ActivityID = 101;
        BuildingAreaPage& page = Open("double_room_1", true);
        ASSERT_TRUE(page.buildBut->Click());
        const std::string id = c.sent[0];
        // The two cases use different request numbers, so what the first one sent does not count
        // towards the second.
        ASSERT_EQ(Sent(id).size(), 1u);
        EXPECT_EQ(Sent(id)[0], c.sent);
        // The page waits for the server's answer.
        world.Step();
        EXPECT_TRUE(hud->buildingAreaPage);
        engine::SceneObject::Destroy(&page.gameObject());
        world.Step();
        hud->serviceType = ServiceType::nullPage;
    }
}

TEST_F(Construction, TheCountdownShowsTimeProgressAndItsDiamondPrice) {
    Area("112", "double_room_1", "100", "21842", "5");
    // 10921.5 seconds lose their fraction first. 10921 is 3 h, 2 min and 1 s; a diamond per
    // started minute makes 182.02 into 183; and 21842 - 10921 = 10921 elapsed puts the bar at half
    // its width.
    Owned("double_room_1", 0, 0, 10921.5);
    GlobalDataManater::Instance().RemainFreeAdCount = 4;
    // Exactly the price, so the diamond button has to be enabled with nothing to spare.
    Money(0, 183);
    BuildingAreaPage& page = Open("double_room_1", false);
    EXPECT_FALSE(Shown(page.demandLayout.Get()));
    EXPECT_FALSE(Shown(page.buildRowLayout.Get()));
    EXPECT_TRUE(Shown(page.buildingLayout.Get()));
    EXPECT_EQ(TextOf(page.countdownText), "(03:02:01)");
    EXPECT_EQ(TextOf(page.diamondPriceText), "183");
    // Cost 301 holds 1200 seconds, shown as 20 minutes.
    EXPECT_EQ(TextOf(page.adTimeText), "-20min");
    EXPECT_EQ(TextOf(page.freeAdCountText), "4");
    // With a width of zero the progress comparison below would hold for any share.
    ASSERT_GT(page.maxSizeX, 0);
    EXPECT_FLOAT_EQ(page.progressIco->sizeDelta.x, page.maxSizeX * 10921 / 21842);
    EXPECT_FALSE(Greyed(page.diamondBut));

    // The tick lowers the region's time; the page follows it.
    auto region = GlobalDataManater::Instance().GetRegion("double_room_1");
    // Writing through the region handle reaches the page, which reads the same state each frame.
    // 180 seconds are exactly 3 minutes and cost 3; one second more starts a fourth minute and
    // costs 4.
    region->SurplusBuildTime = 180;
    world.Step();
    EXPECT_EQ(TextOf(page.countdownText), "(00:03:00)");
    EXPECT_EQ(TextOf(page.diamondPriceText), "3");
    region->SurplusBuildTime = 181;
    world.Step();
    EXPECT_EQ(TextOf(page.diamondPriceText), "4");
    // Short of diamonds the button greys, and comes back when they suffice.
    Money(0, 3);
    world.Step();
    EXPECT_TRUE(Greyed(page.diamondBut));
    // A greyed button refuses the tap, which Click reports by returning false.
    EXPECT_FALSE(page.diamondBut->Click());
    Money(0, 4);
    world.Step();
    EXPECT_FALSE(Greyed(page.diamondBut));
    // A fraction of a second left shows zero and costs nothing.
    region->SurplusBuildTime = 0.5;
    world.Step();
    EXPECT_EQ(TextOf(page.countdownText), "(00:00:00)");
    EXPECT_EQ(TextOf(page.diamondPriceText), "0");
    // The half second is dropped here too, so the bar is already full before the construction has
    // ended.
    EXPECT_FLOAT_EQ(page.progressIco->sizeDelta.x, page.maxSizeX);
}

// The argument just before the area id tells the two speed-ups apart: "0" for diamonds, "1" for
// the advertisement. The default 1000 diamonds cover the price of 300 / 60 = 5.
TEST_F(Construction, TheDiamondSpeedUpOnBothMapKinds) {
    Area("112", "double_room_1", "100", "600", "5");
    Owned("double_room_1", 0, 0, 300);
    struct Case {
        bool activity;
        Request sent;
    } cases[] = {{false, {"7051", "0", "112"}}, {true, {"7068", "101", "0", "112"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        Map().IsActivityScene = c.activity;
        Map().ActivityID = 101;
        BuildingAreaPage& page = Open("double_room_1", false);
        ASSERT_TRUE(page.diamondBut->Click());
        ASSERT_EQ(Sent(c.sent[0]).size(), 1u);
        EXPECT_EQ(Sent(c.sent[0])[0], c.sent);
        // Diamonds are no advertisement: nothing is held for a resend.
        EXPECT_TRUE(hud->resendSendSave.sendType.empty());
        engine::SceneObject::Destroy(&page.gameObject());
        world.Step();
        hud->serviceType = ServiceType::nullPage;
    }
}

TEST_F(Construction, TheAdvertisementSpeedUpWithAndWithoutTheManager) {
    Area("112", "double_room_1", "100", "600", "5");
    Owned("double_room_1", 0, 0, 300);
    // Has to exist before the tap, since without the manager the speed-up goes through an
    // advertisement. In debug mode one step after the tap is enough for the reward to arrive.
    auto& ads = engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    ads.DebugAD = true;
    world.Step();

    // Without the manager the advertisement plays first; its reward asks for the speed-up.
    BuildingAreaPage& page = Open("double_room_1", false);
    EXPECT_FALSE(page.isFreeAd);
    EXPECT_TRUE(Shown(page.adIco.Get()));
    ASSERT_TRUE(page.adBut->Click());
    world.Step();
    EXPECT_EQ(ads._curRewardId, AdEventId::Quick_build);
    ASSERT_EQ(Sent("7051").size(), 1u);
    EXPECT_EQ(Sent("7051")[0], (Request{"7051", "1", "112"}));
    // The advertisement has been watched by now, so the request's number, parameter and area id
    // are held for a resend; the diamond speed-up leaves this empty.
    EXPECT_EQ(hud->resendSendSave.sendType, "7051");
    EXPECT_EQ(hud->resendSendSave.sendParameter, "1");
    EXPECT_EQ(hud->resendSendSave.sendAreaId, "112");
    // Any other reward kind asks for nothing.
    page.AdAccomplish(1);
    EXPECT_EQ(Sent("7051").size(), 1u);

    // With the advertising manager the icon goes and the speed-up is asked for at once.
    engine::SceneObject::Destroy(&ads.gameObject());
    GlobalDataManater::Instance().m_dicManagerData = std::map<int, bool>{{2, true}};
    Map().IsActivityScene = true;
    Map().ActivityID = 101;
    // The page stays open and has to notice the manager by itself, so time passes instead of
    // reopening it.
    world.Seconds(1.5);
    EXPECT_TRUE(page.isFreeAd);
    EXPECT_FALSE(Shown(page.adIco.Get()));
    ASSERT_TRUE(page.adBut->Click());
    // The map became an activity map while the page was open, so the kind of request is not fixed
    // when the page opens.
    ASSERT_EQ(Sent("7068").size(), 1u);
    EXPECT_EQ(Sent("7068")[0], (Request{"7068", "101", "1", "112"}));
    EXPECT_EQ(hud->resendSendSave.sendType, "7068");
}

// Follows one construction from the offer through the countdown page to the label that outlives
// the page, and on to the label's removal when no time is left.
TEST_F(Construction, AStartedConstructionLeavesItsLabelOverTheArea) {
    Area("112", "double_room_1", "100", "600", "5");
    engine::SceneObject& canBuild = Roof("double_room_1|CanBuild", {10, 0, 5});
    // The page is handed the buildable roof, but the label's position is checked against the one
    // under construction, so both have to be in the scene.
    engine::SceneObject& building = Roof("double_room_1|Building", {10, 0, 5});
    BuildingAreaPage& page = Open("double_room_1", true, &canBuild);
    EXPECT_EQ(page.buildTr.Get(), &canBuild);

    // The server's record starts the construction; the HUD switches the page.
    Owned("double_room_1", 0, 0, 600);
    page.SetBuildState();
    world.Step();
    EXPECT_FALSE(page.isBuild);
    EXPECT_TRUE(Shown(page.buildingLayout.Get()));
    EXPECT_EQ(TextOf(page.countdownText), "(00:10:00)");

    // Closing by the mask keeps the countdown over the area.
    ASSERT_TRUE(page.maskBut->Click());
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    engine::SceneObject* label = Label("double_room_1");
    ASSERT_NE(label, nullptr);
    auto* earnings = label->GetComponent<SuperpositionEarnings>();
    ASSERT_NE(earnings, nullptr);
    EXPECT_EQ(label->transform().SiblingIndex(), 0);
    EXPECT_EQ(earnings->_targetPos, building.transform().Find("TextPoint")->Position());
    // The label shows the same time as the page but without the parentheses.
    EXPECT_EQ(TextOf(earnings->sumText), "00:10:00");

    // It goes once the tick leaves no time, not while a fraction of a second is left.
    auto region = GlobalDataManater::Instance().GetRegion("double_room_1");
    region->SurplusBuildTime = 0.4;
    world.Step();
    ASSERT_NE(Label("double_room_1"), nullptr);
    EXPECT_EQ(TextOf(earnings->sumText), "00:00:00");
    region->SurplusBuildTime = 0;
    // Two frames: one for the label to see the zero, one more for its object to be gone from the
    // HUD.
    world.Step();
    world.Step();
    EXPECT_EQ(Label("double_room_1"), nullptr);
}

TEST_F(Construction, AFinishedConstructionClosesThePageWithItsLabel) {
    Area("112", "double_room_1", "100", "600", "5");
    engine::SceneObject& building = Roof("double_room_1|Building", {10, 0, 5});
    Owned("double_room_1", 0, 0, 100);
    engine::Transform* made = hud->BuildResidueTimeUpdate(&building.transform(), "double_room_1");
    ASSERT_NE(made, nullptr);
    BuildingAreaPage& page = Open("double_room_1", false);
    // The page removes the label it knows about, so this one, made outside the page, has to be
    // handed over before the construction succeeds.
    page.ResidueTimePage = &made->gameObject();
    page.BuildSucceed(false);
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    EXPECT_EQ(Label("double_room_1"), nullptr);

    // A page that closes by tap binds the label it was handed, and makes no second one.
    made = hud->BuildResidueTimeUpdate(&building.transform(), "double_room_1");
    // The first page closed by itself, so unlike the tests that destroy the page, nothing has to
    // be reset before opening again.
    BuildingAreaPage& again = Open("double_room_1", false);
    again.ResidueTimePage = &made->gameObject();
    again.BuildResidueTimePageInit();
    EXPECT_EQ(again.superposition.Get(), made->gameObject().GetComponent<SuperpositionEarnings>());
    again.EscOnClick(true);
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    int labels = 0;
    // Looking the label up by name would stop at the first match; counting the children is what
    // would reveal a second label.
    for (int i = 0; i < hud->transform().ChildCount(); ++i)
        if (hud->transform().GetChild(i)->gameObject().Name() == "double_room_1") ++labels;
    EXPECT_EQ(labels, 1);
}

TEST_F(Construction, TheMaskFirstClosesOnlyTheMaterialDetails) {
    Area("118", "triple_room_4", "100", "600", "5", "103", "5");
    BuildingAreaPage& page = Open("triple_room_4", true);
    ASSERT_TRUE(page.informationDetails);
    ASSERT_TRUE(page.materialButs[0]->Click());
    // The details belong to the page, so this reference holds only while the page is open: the
    // last use comes before the second tap on the mask.
    MaterialInformationDetails& details = *page.informationDetails;
    EXPECT_EQ(details.curItemId, "103");
    EXPECT_TRUE(details.itemDetailsRt->gameObject().ActiveSelf());
    ASSERT_TRUE(page.maskBut->Click());
    world.Step();
    ASSERT_TRUE(hud->buildingAreaPage);
    EXPECT_FALSE(details.itemDetailsRt->gameObject().ActiveSelf());
    ASSERT_TRUE(page.maskBut->Click());
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
}

// Four independent gaps in turn: an area without materials, an area with no row, a countdown
// without a region state, and tables without the advertisement's time. Each page is removed before
// the next one opens.
TEST_F(Construction, MissingListsRowsAndRegionsAreSurvived) {
    // No material list: one empty slot, counted as enough.
    Area("112", "double_room_1", "100", "60", "5");
    BuildingAreaPage& page = Open("double_room_1", true);
    // The missing count leaves nothing after the slash, and 0 held appears in the colour of a
    // satisfied demand, which is why the button is enabled below.
    EXPECT_EQ(TextOf(page.materialTexts[0]), "<color=#1de463>0</color>/");
    EXPECT_TRUE(Shown(page.materialTexts[0].Get()));
    EXPECT_FALSE(Shown(page.materialTexts[1].Get()));
    EXPECT_TRUE(page.isMaterialsEnough);
    EXPECT_TRUE(page.isOnClickBuild);
    EXPECT_TRUE(world.Log().Contains("double_room_1 has no material list"));
    engine::SceneObject::Destroy(&page.gameObject());
    world.Step();
    hud->serviceType = ServiceType::nullPage;

    // No row at all: every figure reads 0, the function row is hidden, the page stays usable.
    BuildingAreaPage& none = Open("nowhere", true);
    EXPECT_EQ(TextOf(none.buildCostText), "00");
    EXPECT_EQ(TextOf(none.buildTimeText), "0s");
    EXPECT_EQ(TextOf(none.demandOxyText), "0   ");
    EXPECT_FALSE(Shown(none.functionRowLayout.Get()));
    EXPECT_TRUE(world.Log().Contains("no SceneArea row for nowhere"));
    engine::SceneObject::Destroy(&none.gameObject());
    world.Step();
    hud->serviceType = ServiceType::nullPage;

    // Building mode without a region state: no countdown, nothing breaks.
    BuildingAreaPage& lost = Open("double_room_1", false);
    // A full second of frames, so the countdown's update also runs without a region.
    world.Seconds(1);
    EXPECT_EQ(TextOf(lost.countdownText), "");
    EXPECT_TRUE(world.Log().Contains("no region double_room_1"));
    // Without Cost 301 the advertisement takes off nothing.
    engine::SceneObject::Destroy(&lost.gameObject());
    world.Step();
    hud->serviceType = ServiceType::nullPage;
    // Dropping all the tables removes the Cost row along with the texts, so the area has to be
    // written again.
    tables = worldtest::Tables();
    Area("112", "double_room_1", "100", "60", "5");
    Owned("double_room_1", 0, 0, 30);
    BuildingAreaPage& noCost = Open("double_room_1", false);
    EXPECT_EQ(TextOf(noCost.adTimeText), "-0min");
    EXPECT_EQ(TextOf(noCost.countdownText), "(00:00:30)");
}

}  // namespace

namespace {

TEST_F(Construction, InTheTutorialAStartedConstructionClosesThePageAtOnce) {
    Tutorial::TutorialManager::IsTutorial = true;
    // Recording starts before the page opens; otherwise the open message would be missed.
    testsupport::BusRecorder bus{GameEvents::Msg_TutorialOpenUI, GameEvents::Msg_TutorialCloseUI};
    Area("112", "double_room_1", "100", "600", "5");
    engine::SceneObject& canBuild = Roof("double_room_1|CanBuild", {10, 0, 5});
    Roof("double_room_1|Building", {10, 0, 5});
    BuildingAreaPage& page = Open("double_room_1", true, &canBuild);
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialOpenUI), 1u);
    Owned("double_room_1", 0, 0, 600);
    page.SetBuildState();
    EXPECT_EQ(bus.Count(GameEvents::Msg_TutorialCloseUI), 1u);
    // Checked before any step: the close message and the freed service type are part of the
    // SetBuildState call itself, while the page object needs one more frame to disappear.
    EXPECT_EQ(hud->serviceType, ServiceType::nullPage);
    world.Step();
    EXPECT_FALSE(hud->buildingAreaPage);
    // The label is still made on this path, so the countdown stays visible although the player
    // never closed the page.
    ASSERT_NE(Label("double_room_1"), nullptr);
}

TEST_F(Construction, TheLabelFollowsItsPointOnTheScreenAndShowsIncome) {
    Roof("double_room_1|Building", {10, 0, 5});
    // The label is made directly by the HUD, with no page involved.
    engine::Transform* made =
        hud->BuildResidueTimeUpdate(&engine::SceneObject::Find("double_room_1|Building")->transform(), "double_room_1");
    ASSERT_NE(made, nullptr);
    auto* label = made->gameObject().GetComponent<SuperpositionEarnings>();
    ASSERT_NE(label, nullptr);
    world.Step();
    const engine::Vector2 before = label->curRectTf->anchoredPosition;
    // The roof stays where it is and only the camera moves 4 units along x, so a label that
    // follows its point has to shift left on the screen and keep its height.
    engine::Camera::Main()->transform().SetPosition(engine::Camera::Main()->transform().Position() + engine::Vector3{4, 0, 0});
    world.Step();
    const engine::Vector2 after = label->curRectTf->anchoredPosition;
    EXPECT_LT(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    // Without a region state it shows nothing and stays.
    EXPECT_EQ(TextOf(label->sumText), "");
    world.Seconds(2);
    ASSERT_NE(Label("double_room_1"), nullptr);
    label->SetSumText(1234567.8);
    // Income is rounded to a whole number and has no thousands separators, unlike the prices on
    // the page.
    EXPECT_EQ(TextOf(label->sumText), "1234568");
    label->SetActive(false);
    EXPECT_FALSE(made->gameObject().ActiveSelf());
}

}  // namespace
