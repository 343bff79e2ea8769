// The main screen on the shipped map 1, end to end: logged in over the scripted game server, the
// map scene's own HUD shows the view; a tap on a region opens its area panel, its level-up
// button sends "7022" for the selected facility, and the cash counter shows the value the
// server answers with. The map button lists the snapshot's maps, and a reward bought in the
// cost dialog flies into its counter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameEvents.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/IMsgReceiver.h"
#include "core/MsgDispatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "facilities/GoodsProperty.h"
#include "hud/CostConfirmationPage.h"
#include "hud/EffectManagement.h"
#include "hud/ServiceType.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "startup/assets/AssetManager.h"
#include "support/PollUntil.h"
#include "tests/world/Map1Fixture.h"
#include "world/MapData.h"
#include "world/ModelManager.h"
#include "world/SelectMapItem.h"
#include "world/SelectMapProperty.h"

namespace {

class Map1MainScreen : public map1test::Map1World {
protected:
    ~Map1MainScreen() override {
        ServiceUpManage::instance.Reset();
        UiMainInterface::instance.Reset();
    }

    void Tap(engine::Vector2 at) {
        engine::InputInjector::PointerDown(at);
        world.Step();
        engine::InputInjector::PointerUp(at);
        world.Step();
    }
    size_t Received(const std::string& id) const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += !r.empty() && r[0] == id;
        return n;
    }
    // A finger on the middle of a shown button, through the engine's input.
    void TapButton(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject().ActiveInHierarchy()) << button->gameObject().Name();
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    // Steps at most that many frames until the condition holds; whether it does.
    bool StepFrames(const std::function<bool()>& condition, int frames) {
        for (int f = 0; f < frames && !condition(); ++f) world.Step();
        return condition();
    }
    // Answers taken in so far with this id (the HUD's main screen loaded by LoadMainScreen).
    size_t Answered(const std::string& id) const {
        size_t n = 0;
        for (const auto& e : answers.entries)
            n += !e.args.empty() && std::any_cast<std::string>(e.args[0]) == id;
        return n;
    }
    // After a request with this id has gone out (`before` answers to it were taken in before
    // it): waits on the wall clock, without a frame, for the server to get it and for its
    // answer to be queued, then takes the answer in with one frame (unless the frame that sent
    // it already did), so that no time passes on the map while the peer works.
    bool TakeInAnswer(const std::string& id, size_t before) {
        if (!testsupport::PollUntil([&] { return Received(id) > before; }, 10)) return false;
        if (!testsupport::PollUntil([&] { return Answered(id) > before || socket->QueuedLines() > 0; }, 10))
            return false;
        if (Answered(id) == before) world.Step();
        return Answered(id) > before;
    }
    // Logs in and loads map 1; the HUD once it takes taps and the special market's state asked
    // for at the map's opening has been answered, or null.
    ServiceUpManage* LoadMainScreen() {
        engine::Screen::SetSize(1080, 1920);
        server.Reply("703d", {{"a00a", "28733", "0", "0"}});
        testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
        if (!LoadMap1(bus) || !TakeInAnswer("703d", 0)) return nullptr;
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (!hud || !hud->uiMainInterface || !hud->isKeyDown) return nullptr;
        world.Step(3);
        return hud;
    }

    testsupport::BusRecorder answers{GameEvents::Msg_ServerReturn};
};

TEST_F(Map1MainScreen, ATapOnARegionOpensItsPanelAndAnUpgradeShowsTheServersCash) {
    engine::Screen::SetSize(1080, 1920);
    // Requests the client waits for are answered with the request id's number in the second
    // field: the special market's state at map load (0x703d), the upgrade (0x7022) with the
    // map's cash after paying for it.
    server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    server.Reply("7022", {{"a00a", "28706", "0", "0"}, {"a020", "0", "1", "123456.5", "2"}});
    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    ASSERT_TRUE(LoadMap1(bus));

    // The scene's HUD, its view and the map's figures.
    ServiceUpManage* hud = nullptr;
    ASSERT_TRUE(world.StepUntil([&] {
        hud = ServiceUpManage::instance.Get();
        return hud && hud->uiMainInterface && hud->isKeyDown;
    }, 10));
    UiMainInterface* view = hud->uiMainInterface.Get();
    ASSERT_TRUE(view->greenBackSumText);
    world.Step(3);
    const std::string cashBefore = view->greenBackSumText->text;
    EXPECT_FALSE(cashBefore.empty());
    EXPECT_NE(cashBefore, "123,456.5");

    // A tap on the map where no control covers it and an open region with facilities is shown:
    // the first such point of a grid over the screen's middle.
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    auto& tables = Manager::ExcelDataHelper::Instance();
    const int mask = engine::Layers::GetMask("Region", "Water", "CarAndBoat");
    std::string tapped, areaId;
    engine::Vector2 at;
    for (float y = 500; y <= 1500 && tapped.empty(); y += 100)
        for (float x = 150; x <= 930 && tapped.empty(); x += 60) {
            engine::InputInjector::PointerMove({x, y});
            world.Step();
            if (engine::EventSystem::IsPointerOverUI()) continue;
            const auto found = engine::Physics::Raycast(cam->ScreenPointToRay({x, y, 0}), 1000, mask);
            if (!found || !found->object || found->object->Tag() != "Region") continue;
            const std::string name = found->object->Name();
            const RowData* row = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", "1", "area_id", name});
            const ItemDetailsList* items = hud->GetItemInfo(name);
            if (!row || !items || items->empty() || name == "manager_area" || name == "storehouse") continue;
            tapped = name;
            areaId = tables.GetValue(row, "id");
            at = {x, y};
        }
    ASSERT_FALSE(tapped.empty());
    Tap(at);
    ASSERT_TRUE(world.StepUntil([&] { return bool(hud->goodsProperty); }, 5));
    EXPECT_NE(hud->serviceType, ServiceType::nullPage);

    // Its level-up button upgrades the region's first facility: area id, facility id = id x 100.
    // The panel takes clicks once a tenth of a second has gathered since it opened.
    world.Seconds(0.2);
    ASSERT_TRUE(engine::UiDriver::ClickButton(
        "Canvas/ServiceUpManage/FunctionInterface/goodsproperty(Clone)/PageLayout/Lower/LevelUpButton"));
    ASSERT_TRUE(world.StepUntil([&] { return Received("7022") == 1; }, 10));
    const auto& sent = server.Received();
    std::vector<std::string> upgrade;
    for (const auto& r : sent)
        if (!r.empty() && r[0] == "7022") upgrade = r;
    ASSERT_GE(upgrade.size(), 3u);
    EXPECT_EQ(upgrade[1], areaId);
    EXPECT_EQ(upgrade[2], std::to_string(std::stoi(areaId) * 100));

    // The cash counter shows what the server answered.
    ASSERT_TRUE(world.StepUntil([&] { return view->greenBackSumText->text == "123,456.5"; }, 10));
    EXPECT_EQ(GlobalDataManater::Instance().GetCurMapData()->StarNum, 2);
}

// The snapshot's second map: open, with its own cash.
void AddMap2(coretest::Snapshot& snapshot) {
    auto maps = snapshot.Field(coretest::Login::mapData);
    auto map2 = worldtest::MapRecord("2", map1test::Json::array(), map1test::kNow - 600);
    map2["g"] = "2500";
    maps.push_back(map2);
    snapshot.Set(coretest::Login::mapData, maps);
}

TEST_F(Map1MainScreen, TheMapButtonListsBothMapsOfTheSnapshotAndAnotherMapsTileShowsTheNotOpenNotice) {
    AddMap2(snapshot);
    ServiceUpManage* hud = LoadMainScreen();
    ASSERT_NE(hud, nullptr);
    auto& player = GlobalDataManater::Instance();
    ASSERT_EQ(player.CurMapNum(), 2);

    // The records: one per shipped map row, in scene order, both maps of the snapshot among them.
    ASSERT_EQ(hud->selectMapDataList.size(), 6u);
    for (size_t i = 1; i < hud->selectMapDataList.size(); ++i)
        EXPECT_LE(hud->selectMapDataList[i - 1].index, hud->selectMapDataList[i].index);
    const struct {
        int mapId;
        const char* title;
        int starCondition;
    } snapshotMaps[] = {{1, "Sunny Bay Resort", 0}, {2, "Palm Lagoon", 5}};
    for (const auto& m : snapshotMaps) {
        SCOPED_TRACE(m.mapId);
        const SelectMapData* entry = nullptr;
        for (const auto& e : hud->selectMapDataList)
            if (e.mapId == m.mapId) entry = &e;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->titleName, m.title);
        EXPECT_EQ(entry->starCondition, m.starCondition);
        EXPECT_EQ(entry->ico, "zjm_facilities");
        EXPECT_TRUE(player.GetMapData(std::to_string(m.mapId))->IsUnLock);
    }

    // The main screen's map button opens the selection: a tile per ordinary map, map 1 the
    // current one, map 2 with its own cash and a button to go there.
    TapButton(hud->uiMainInterface->selectMapButton.Get());
    ASSERT_TRUE(StepFrames([&] { return bool(hud->selectMapProperty); }, 4));
    SelectMapProperty* panel = hud->selectMapProperty.Get();
    EXPECT_EQ(panel->starRatioText->text, "0/10");
    SelectMapItem* tile1 = nullptr;
    SelectMapItem* tile2 = nullptr;
    size_t tiles = 0;
    for (SelectMapItem* tile : panel->initParent->gameObject().GetComponentsInChildren<SelectMapItem>()) {
        ++tiles;
        if (tile->mapId == 1) tile1 = tile;
        if (tile->mapId == 2) tile2 = tile;
    }
    EXPECT_EQ(tiles, 5u);  // maps 1 to 5; the activity map only while its activity runs
    ASSERT_TRUE(tile1 && tile2);
    EXPECT_EQ(tile1->titleText->text, "Sunny Bay Resort");
    EXPECT_TRUE(tile1->sceleImage->gameObject().ActiveSelf());  // the current map's frame
    EXPECT_EQ(tile1->greenBackText->text, SelectMapItem::FormatCash(player.GetMapData("1")->CashNum));
    EXPECT_EQ(tile2->titleText->text, "Palm Lagoon");
    EXPECT_EQ(tile2->greenBackText->text, "2,500");
    EXPECT_FALSE(tile2->sceleImage->gameObject().ActiveSelf());
    ASSERT_TRUE(tile2->lockIco->sprite);
    EXPECT_EQ(tile2->lockIco->sprite->name, "qw2_qhdt_icon_012_shuo02");  // open
    // Every picture the tiles ask for is in the shipped atlas: the frames, the padlocks and
    // the grey map pictures of the maps still out of reach.
    EXPECT_EQ(world.Log().Count("SelectMapItem: no sprite"), 0u);

    // Its button does not change the map: it shows the cost dialog as a one-button notice.
    const size_t requests = socket->SentRequests().size();
    const engine::Button* go = tile2->openUpButton->gameObject().GetComponent<engine::Button>();
    TapButton(go);
    world.Step();
    CostConfirmationPage* notice = tile2->costConfirmationPage.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsRender());
    EXPECT_EQ(notice->Title(), "Tip");
    EXPECT_EQ(notice->Text0(), "This resort is not open yet");
    EXPECT_TRUE(notice->Cost().empty());
    EXPECT_TRUE(notice->IsSingleButton());
    EXPECT_FALSE(notice->cancelButton->gameObject().ActiveSelf());
    TapButton(notice->confirmButton.Get());
    EXPECT_FALSE(notice->IsRender());
    EXPECT_FALSE(notice->gameObject().ActiveSelf());
    // A second tap shows the same notice again.
    TapButton(go);
    EXPECT_EQ(tile2->costConfirmationPage.Get(), notice);
    EXPECT_TRUE(notice->IsRender());
    TapButton(notice->confirmButton.Get());
    world.Step(5);
    EXPECT_EQ(socket->SentRequests().size(), requests);
    EXPECT_EQ(player.CurMapId(), "1");

    // The close button takes the selection away.
    TapButton(panel->closeButtle.Get());
    world.Step();
    EXPECT_FALSE(hud->selectMapProperty);
}

// No page of the game that exists yet sells a reward through the cost dialog, so this owner does
// it the way the dialog's owners do: it makes the dialog once from its template under the
// pages, fills it with the price and both buttons, and on confirm sends the request. The offer
// is the sponsor's (its price the shipped "Cost" row 303, its request "702b" held for a resend
// as the offer dialog holds it); when the answer books the cash, the owner starts the cash
// fly-in with the reward pending and the HUD keeps the old figure until it lands, as the HUD
// does for the rewards it flies in itself.
class SponsorOfferOwner : public IMsgReceiver {
public:
    SponsorOfferOwner(ServiceUpManage& hud, SocketManager& socket, double investment)
        : hud_(&hud), socket_(&socket), investment_(investment) {
        MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_updateMapValue, this);
        MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_ServerReturn, this);
    }
    ~SponsorOfferOwner() override { MsgDispatcher::GetInstance().UnSubscribe(this); }

    // Makes the dialog on the first offer and shows the same one again on later offers.
    CostConfirmationPage* Show(const std::string& price) {
        ServiceUpManage* hud = hud_.Get();
        CostConfirmationPage* page = page_.Get();
        if (!page) {
            engine::SceneObject* made =
                Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("costConfirmationPage"));
            page = made ? made->GetComponent<CostConfirmationPage>() : nullptr;
            if (!page) return nullptr;
            engine::Transform& pages = hud->FunctionInterfaceTf->transform();
            made->transform().SetParent(pages.ChildCount() > 0 ? pages.GetChild(0) : &pages, false);
            page_ = page;
            page->confirmOnClick = [this] { Confirm(); };
        }
        page->SetAction(true, 1);
        page->SetTitleText(hud->GetLanguageContent("tipsTex"), false);
        page->SetDiamondSumText(price, hud->GetLanguageContent("sureToSpend"), "", "");
        page->SetDoubleChoicePattern();
        return page;
    }

    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override {
        const std::string id = args.empty() ? std::string() : std::any_cast<std::string>(args[0]);
        ServiceUpManage* hud = hud_.Get();
        if (!hud || id != "702b" || !sent_) return false;
        if (msgName == GameEvents::Msg_updateMapValue && !flying_) {
            flying_ = true;
            hud->CurAddGreenBackVal = investment_;
            hud->DiamondOrGreenBackEffectInit(0);
            hud->curGreenBackSum -= investment_;
        } else if (msgName == GameEvents::Msg_ServerReturn) {
            if (CostConfirmationPage* page = page_.Get()) page->CancelOnClick();
        }
        return false;
    }

private:
    void Confirm() {
        sent_ = true;
        if (SocketManager* socket = socket_.Get()) socket->SendMsg({"702b", "1"});
        if (ServiceUpManage* hud = hud_.Get()) hud->SetResendSendSaveData("702b", "1", "");
    }

    engine::Ref<ServiceUpManage> hud_;
    engine::Ref<SocketManager> socket_;
    double investment_;
    engine::Ref<CostConfirmationPage> page_;
    bool sent_ = false, flying_ = false;
};

TEST_F(Map1MainScreen, AnOfferBoughtInTheCostDialogFliesItsCashIntoTheCounterWhichRollsToTheNewFigure) {
    // The answer books the map's cash (code 100) and takes the price in diamonds (code 3).
    const double investment = 4000;
    server.Reply("702b", {{"a00a", "28715", "0", "2", "100", "1#0#5000", "3", "0#0#230"}});
    ServiceUpManage* hud = LoadMainScreen();
    ASSERT_NE(hud, nullptr);
    UiMainInterface* view = hud->uiMainInterface.Get();
    auto& player = GlobalDataManater::Instance();
    ASSERT_EQ(player.GetCurMapData()->CashNum, 1000);
    ASSERT_EQ(player.DiamondNum(), 250);
    EXPECT_EQ(view->greenBackSumText->text, "1,000");
    EXPECT_EQ(view->diamondSumText->text, "250");

    SponsorOfferOwner owner(*hud, *socket, investment);
    const std::string price = Manager::ExcelDataHelper::Instance().GetValue("Cost", "303", "numValue");
    ASSERT_EQ(price, "20");
    CostConfirmationPage* dialog = owner.Show(price);
    ASSERT_NE(dialog, nullptr);
    world.Step();
    EXPECT_EQ(dialog->Cost(), "20");
    EXPECT_EQ(dialog->Title(), "Tip");
    EXPECT_TRUE(dialog->ico->gameObject().ActiveSelf());
    EXPECT_TRUE(dialog->cancelButton->gameObject().ActiveSelf());

    // Turned down: the dialog goes and nothing is asked; offered again, the same dialog shows.
    TapButton(dialog->cancelButton.Get());
    EXPECT_FALSE(dialog->gameObject().ActiveSelf());
    world.Step(5);
    EXPECT_TRUE(Sent("702b").empty());
    ASSERT_EQ(owner.Show(price), dialog);
    world.Step();
    EXPECT_TRUE(dialog->IsRender());

    // Confirmed: the dialog goes, the request is sent once, held for a resend until answered.
    TapButton(dialog->confirmButton.Get());
    EXPECT_FALSE(dialog->gameObject().ActiveSelf());
    EXPECT_EQ(Sent("702b"), (std::vector<std::vector<std::string>>{{"702b", "1"}}));
    ASSERT_TRUE(TakeInAnswer("702b", 0));
    std::vector<std::string> sent;
    for (const auto& r : server.Received())
        if (!r.empty() && r[0] == "702b") sent = r;
    EXPECT_EQ(sent, (std::vector<std::string>{"702b", "1"}));

    // Answered: the price is off the diamonds at once; the cash keeps its old figure while the
    // fly-in carrier is on its way.
    EffectManagement* carrier = nullptr;
    const engine::SceneObject* pool = engine::SceneObject::Find("ObjectsPool");
    ASSERT_NE(pool, nullptr);
    for (EffectManagement* e : pool->GetComponentsInChildren<EffectManagement>(true))
        if (e->gameObject().ActiveSelf() && e->stage >= 0) carrier = e;
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(hud->GetSendSaceData(), "");
    EXPECT_EQ(player.GetCurMapData()->CashNum, 5000);
    EXPECT_EQ(carrier->effectType, 0);
    EXPECT_EQ(carrier->originalVal, 1000);
    EXPECT_EQ(carrier->targetVal, 5000);
    world.Step();
    EXPECT_EQ(view->diamondSumText->text, "230");
    EXPECT_EQ(view->greenBackSumText->text, "1,000");
    EXPECT_EQ(hud->CurAddGreenBackVal, investment);

    // It lands at the cash counter after its second of travel: the counter rolls up through
    // figures between the two for half a second and ends on the map's new cash.
    engine::Ref<EffectManagement> flying(carrier);
    ASSERT_TRUE(StepFrames([&] { return hud->isGreenBackRoll; }, 40));
    EXPECT_GE(flying->stage, 2);
    EXPECT_EQ(hud->CurAddGreenBackVal, 0);
    std::vector<std::string> shown;
    ASSERT_TRUE(StepFrames([&] {
        shown.push_back(view->greenBackSumText->text);
        return !hud->isGreenBackRoll;
    }, 20));
    world.Step();
    EXPECT_EQ(view->greenBackSumText->text, "5,000");
    EXPECT_EQ(hud->curGreenBackSum, 5000);
    size_t between = 0;
    for (const auto& text : shown) between += text != "1,000" && text != "5,000";
    EXPECT_GE(between, 3u);
    // The carrier goes back to its pool once its end burst has played.
    ASSERT_TRUE(StepFrames([&] { return flying && flying->stage == -1; }, 320));
    EXPECT_FALSE(flying->gameObject().ActiveSelf());
    EXPECT_TRUE(flying->isInit);
}

}  // namespace
