#pragma once
// The tutorial of a map scene on a logged-in player: the overlay template packed into the
// streaming assets, the tables of the login and of a "Tutorial" table written by the test, a
// scene with "Canvas", the region box "SelectRegion" and the connection component that keeps
// the requests sent; the tutorial manager comes last, as the map scene makes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "startup/assets/PackedContent.h"
#include "startup/net/SocketManager.h"
#include "startup/platform/AdManager.h"
#include "support/BusRecorder.h"
#include "support/ShippedContent.h"
#include "tasks/tutorial/TutorialManager.h"
#include "tests/core/SnapshotFixture.h"

namespace tutorialtest {

using Cells = worldtest::Cells;

// One "Tutorial" row: kind, next id, and the other cells by name.
struct TutorialRow {
    std::string id;
    std::string type;
    std::string nextId;
    Cells more = {};
};

inline Cells RowCells(const TutorialRow& r) {
    Cells cells = {{"type", r.type}, {"nextId", r.nextId}};
    for (const auto& c : r.more) cells.push_back(c);
    return cells;
}

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        auto host = std::make_unique<engine::DesktopHost>();
        host_ = host.get();
        engine::HostBridge::SetCurrent(std::move(host));
        socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
        engine::SceneObject::Create("AdManager").AddComponent<AdManager>();
    }
    ~TutorialTest() override {
        Tutorial::TutorialManager::EnableTutorial = false;
        Tutorial::TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
    }

    // The shipped overlay template, its atlas and a sound a row plays.
    void PackOverlay() {
        if (packed_) return;
        packed_ = true;
        assettest::Files files;
        for (const char* path : {"Blueprints/tutorialmanager.blueprint", "Atlas/ui_goods.atlas", "Audios/morning_sound.clip"})
            files[path] = testsupport::ShippedContent(path);
        world.Pack(files, world.Streaming(), true);
        world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    }

    // The login of a player at that tutorial index, the "Tutorial" rows installed with the
    // login's tables; the switch on as the launcher sets it.
    void Login(int tutorialIndex, const std::vector<TutorialRow>& rows, const std::string& mapId = "1",
               int frontDeskDayStaff = 2, bool enable = true) {
        worldtest::Tables tables = coretest::SnapshotTables();
        for (const auto& r : rows) tables.Row("Tutorial", r.id, RowCells(r));
        tables.Install();
        Tutorial::TutorialManager::EnableTutorial = enable;
        GlobalDataManater::DestroyInstance();  // a new player state for each login
        coretest::Snapshot snapshot;
        snapshot.Set(coretest::Login::mapId, mapId);
        snapshot.Set(coretest::Login::playerData, coretest::Json{{"0", "7"}, {"3", std::to_string(tutorialIndex)}});
        coretest::Json regions = coretest::Json::array({worldtest::RegionRecord("101", frontDeskDayStaff, 1),
                                                        worldtest::RegionRecord("102", 2, 1)});
        snapshot.Set(coretest::Login::mapData,
                     coretest::Json::array({worldtest::MapRecord("1", regions, coretest::kLoginServerTime - 600),
                                            coretest::SnapshotMap("2", {"201"})}));
        GlobalDataManater::Instance().InitValue(snapshot.Fields());
    }

    // The map scene's objects the tutorial uses, then the manager itself; a second call
    // after EndScene starts a new scene, as a table of cases does for each case.
    Tutorial::TutorialManager& MakeScene() {
        auto& canvas = engine::SceneObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        scene_.emplace_back(&canvas);
        regionBox_ = engine::Ref<engine::SceneObject>(&engine::SceneObject::Create("SelectRegion"));
        scene_.push_back(regionBox_);
        auto& obj = engine::SceneObject::Create("TutorialManager");
        scene_.emplace_back(&obj);
        manager = &obj.AddComponent<Tutorial::TutorialManager>();
        return *manager;
    }
    // Ends the scene and what the last case left: flags, pause, log, requests and preference.
    void EndScene() {
        for (auto& obj : scene_)
            if (engine::SceneObject* o = obj.Get()) engine::SceneObject::DestroyImmediate(o);
        scene_.clear();
        for (engine::SceneObject* left = engine::SceneObject::Find("tutorialmanager(Clone)"); left;
             left = engine::SceneObject::Find("tutorialmanager(Clone)"))
            engine::SceneObject::DestroyImmediate(left);
        manager = nullptr;
        Tutorial::TutorialManager::IsTutorial = false;
        engine::Time::SetTimeScale(1);
        engine::Prefs::DeleteKey("Tutorial");
        socket->ClearSentRequests();
        host_->ClearCalls();
        world.Log().Clear();
    }

    // Steps frames until the log holds the text; the scaled seconds that took, or -1.
    double SecondsUntilLog(const std::string& text, double limit = 10) {
        const double start = engine::Time::TimeSinceStart();
        for (int i = 0; i < static_cast<int>(limit * 32) + 2; ++i) {
            if (world.Log().Contains(text)) return engine::Time::TimeSinceStart() - start;
            world.Step();
        }
        return world.Log().Contains(text) ? engine::Time::TimeSinceStart() - start : -1;
    }

    // The frames' real seconds until the condition holds, or -1.
    double RealSecondsUntil(const std::function<bool()>& holds, double limit = 10) {
        const double start = engine::Time::UnscaledTime();
        for (int i = 0; i < static_cast<int>(limit * 32) + 2; ++i) {
            if (holds()) return engine::Time::UnscaledTime() - start;
            world.Step();
        }
        return holds() ? engine::Time::UnscaledTime() - start : -1;
    }

    std::vector<std::vector<std::string>> Sent(const std::string& id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : socket->SentRequests())
            if (!r.empty() && r[0] == id) out.push_back(r);
        return out;
    }

    // The analytics events the host was given.
    std::vector<std::string> TrackedEvents() const {
        std::vector<std::string> out;
        for (const auto& c : host_->Calls())
            if (c.method == "TrackEvent" && !c.args.empty()) out.push_back(c.args[0]);
        return out;
    }

    bool RegionBoxShown() const {
        const engine::SceneObject* box = regionBox_.Get();
        return box && box->ActiveSelf();
    }
    void ShowRegionBox() {
        if (engine::SceneObject* box = regionBox_.Get()) box->SetActive(true);
    }

    assettest::PackedWorld world;
    SocketManager* socket = nullptr;
    Tutorial::TutorialManager* manager = nullptr;

private:
    engine::DesktopHost* host_ = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> scene_;
    engine::Ref<engine::SceneObject> regionBox_;
    bool packed_ = false;
};

}  // namespace tutorialtest
