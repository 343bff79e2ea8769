#pragma once
// The main screen view's tests: the shipped template and atlas packed, the tables of a login
// snapshot of map 1 with the rows the view reads, a HUD controller holding the atlas, and a
// connection to a scripted game server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <optional>

#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "hud/UiMainInterfaceSource.h"
#include "startup/assets/AssetBundleLoader.h"
#include "startup/assets/AssetManager.h"
#include "support/BusRecorder.h"
#include "support/ScriptedGameServer.h"
#include "support/ShippedContent.h"
#include "tests/core/SnapshotFixture.h"
#include "tests/world/WorldFixture.h"

namespace hudtest {

using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;

// The shipped main screen template and atlas, packed; the tables of a login snapshot of map 1
// with the rows the view reads; a connection to a scripted game server.
class MainViewTest : public worldtest::PlayerStateTest {
protected:
    MainViewTest() {
        tables = coretest::SnapshotTables();
        tables.Row("UILanguage", "1131", {{"name", "everyDayText"}, {"English", "/day"}})
            .Row("Cost", "102", {{"numValue", "8000"}})
            .Row("Scene", "1", {{"market_icon", "zjm_market"}, {"star_id", "1"}})
            .Row("SceneNumber", "1", {{"star_id", "1"}});
        // One activity, far from the clock: a main screen without the calendar reports it.
        tables.Row("ActivityCasino", "1", {{"open_month_time", "7"}, {"open_day_time", "1"}, {"open_hour_time", "12"},
                                           {"open_minute_time", "0"}, {"warming_times", "0"}, {"persistent_time", "1"},
                                           {"show_time", "0"}, {"open_scene", "101"}});
        int id = 1;
        for (const char* need : {"0", "100", "300", "600", "1000", "1500"})
            tables.Row("SceneStar", std::to_string(id++), {{"star_id", "1"}, {"need_prosperity", need}});
        tables.Row("SceneStar", "99", {{"star_id", "2"}, {"need_prosperity", "5"}});
        tables.Install();
    }

    // The shipped template and atlas, packed into the streaming folder, or a changed template.
    engine::ContentPacker::Report Pack(const std::string& blueprint) {
        const std::string folder = "content-" + std::to_string(packs_++);
        world.Dir().Write(folder + "/Blueprints/uiMainInterface.blueprint", blueprint);
        world.Dir().Write(folder + "/Atlas/ui_goods.atlas", testsupport::ShippedContent("Atlas/ui_goods.atlas"));
        const std::string content = world.Dir().Str() + "/" + folder;
        engine::ContentPacker::Options o;
        o.contentDir = content;
        o.outDir = world.Dir().Str() + "/streaming";
        o.builtinFile = content + ".builtin.bundle";
        return engine::ContentPacker::Pack(o);
    }

    static std::string ShippedTemplate() { return testsupport::ShippedContent("Blueprints/uiMainInterface.blueprint"); }

    // The HUD controller holding the main atlas, then the view made from the packed template.
    UiMainInterface* MakeView(std::shared_ptr<UiMainInterfaceSource> totals = nullptr) {
        auto report = Pack(ShippedTemplate());
        EXPECT_TRUE(report.ok) << report.error;
        GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
        auto& assets = AssetManager::Instance();
        assets.InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);
        auto& hud = engine::SceneObject::Create("ServiceUpManage").AddComponent<ServiceUpManage>();
        // Only its texts and atlas: the controller's own start would preload and make a view.
        hud.SetEnabled(false);
        // The atlas stays open, so the template's images find their sprites.
        auto atlas = assets.LoadBundle<engine::Bundle>(GameConfigs::GetSpriteAtlasPath("ui_goods"));
        EXPECT_TRUE(atlas);
        if (atlas) hud.CurSpAtlas = atlas->LoadAsset<engine::SpriteAtlas>("ui_goods");
        EXPECT_TRUE(hud.CurSpAtlas);
        ServiceUpManage::instance = &hud;
        engine::SceneObject* root = assets.CreateObj(GameConfigs::GetUIPath("uiMainInterface"));
        UiMainInterface* view = root ? root->GetComponent<UiMainInterface>() : nullptr;
        EXPECT_TRUE(view);
        if (view && totals) view->source = std::move(totals);
        return view;
    }

    // Logs in with the snapshot over the scripted server.
    bool LogIn(coretest::Snapshot snapshot = coretest::Snapshot()) {
        testsupport::BusRecorder bus{GameEvents::Msg_Login};
        server.Reply("7000", {snapshot.Fields()});
        for (auto& p : socket->ServerPort) p = server.Port();
        socket->Init();
        socket->Connect();
        return world.StepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 10);
    }

    // Steps until the server has received that many requests of the id.
    size_t ReceivedAtServer(const std::string& id, size_t expected) {
        auto count = [&] {
            size_t n = 0;
            for (const auto& r : server.Received()) n += !r.empty() && r[0] == id;
            return n;
        };
        world.StepUntil([&] { return count() >= expected; }, 10);
        return count();
    }

    worldtest::Tables tables;
    testsupport::ScriptedGameServer server;

private:
    int packs_ = 0;
};

// The HUD controller's side as a test drives it: totals, the buff countdown and thresholds set
// by hand, and a record of the effects and sounds the view asks for. `keyTexts`: a text reads
// "text:" and its key (else empty); `namedSprites`: a sprite look-up gives a sprite of that name
// (else none).
struct HudTotals : UiMainInterfaceSource {
    double cash = 0, diamonds = 0, gold = 0, prosperity = 0;
    bool timeRun = false;
    int buffSeconds = 0;
    bool keyTexts = false;
    bool namedSprites = false;
    std::vector<double> up{100, 300, 600, 1000, 1500};
    std::vector<std::string> sounds;
    std::vector<std::string> starEffects;
    std::vector<engine::Vector2> flourishes;
    std::vector<std::string> loops;

    double CurGreenBackSum() const override { return cash; }
    double CurDiamondSum() const override { return diamonds; }
    double CurGlodSum() const override { return gold; }
    bool IsTimeRun() const override { return timeRun; }
    int BuffSecondTime() const override { return buffSeconds; }
    double UrbanProsperity() const override { return prosperity; }
    std::vector<double> ProsperityUp() const override { return up; }
    double UrbanProsperityMax() const override { return up.empty() ? 0 : up.back(); }
    std::string GetLanguageContent(const std::string& uiName) const override {
        if (uiName == "everyDayText") return "/day";
        return keyTexts ? "text:" + uiName : "";
    }
    std::optional<engine::Sprite> GetCurSprite(const std::string& name) const override {
        if (!namedSprites) return std::nullopt;
        engine::Sprite s;
        s.name = name;
        return s;
    }
    void AudioPlay(const std::string& soundName) override { sounds.push_back(soundName); }
    void AddStarSumEffect(engine::RectTransform& star) override { starEffects.push_back(star.gameObject().Name()); }
    void UiFlourishEffectAnimInit(engine::RectTransform&, float x, float y) override { flourishes.push_back({x, y}); }
    // "key play" or "key stop", one per loop call.
    void PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay) override {
        loops.push_back(audioName + (isLoop ? " loop" : "") + (isPlay ? " play" : " stop"));
    }
};

inline std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<no text>"; }

inline bool Shown(const engine::Component* c) { return c && c->gameObject().ActiveSelf(); }

}  // namespace hudtest
