// Map 1 opened with its own population, a game hour played, the process-wide state reset and
// map 1 opened again in the same process: the second hour ends on the same player state and
// with everyone on the same place and row as the first. What the first run leaves behind in a
// singleton or a static registry shows here as a different second run.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "characters/AIAction.h"
#include "characters/NPCAction.h"
#include "characters/NewAIAssetLoad.h"
#include "core/Define.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/PlayerStateDigest.h"
#include "engine/assets/Bundle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "startup/LoadingHubWindow.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/Client.h"
#include "startup/net/SocketManager.h"
#include "support/BusRecorder.h"
#include "support/PollUntil.h"
#include "support/World.h"
#include "tests/world/Map1Session.h"
#include "world/DataManager.h"

namespace {

struct Hour {
    std::string error;
    std::string digest;  // the player state's
    std::string places;  // every person's and vehicle's name, place (to the bit) and row
    int people = 0;
};

std::string Places(int& people) {
    std::string out;
    char bits[40];
    auto place = [&](engine::SceneObject& o, const std::string& row) {
        const engine::Vector3 at = o.transform().Position();
        std::snprintf(bits, sizeof bits, " %08x %08x %08x ", std::bit_cast<uint32_t>(at.x),
                      std::bit_cast<uint32_t>(at.y), std::bit_cast<uint32_t>(at.z));
        out += o.Name() + bits + row + "\n";
    };
    if (engine::SceneObject* parent = engine::SceneObject::Find(Define::ParentName::npc_parent))
        for (const auto& child : parent->Children())
            if (auto* npc = child->GetComponent<NPCAction>()) {
                const RowData* row = npc->npcData.CurActionRowData;
                place(npc->gameObject(), row ? row->id : "-");
                ++people;
            }
    for (engine::SceneObject* o : engine::Engine::Current()->Scenes().SceneForNewObjects().RootObjects())
        if (auto* car = o->IsDestroying() ? nullptr : o->GetComponent<AIAction>()) place(*o, car->m_actionId);
    return out;
}

// One run from a fresh engine: the login over the scripted server, the layout store's
// preloads, "Level1" with its population, and a game hour. Every answer the server owes (the
// connection's, the login's, a heartbeat's, the special market's) is waited for on the wall
// clock before the next frame, so that each lands in the same frame whatever the peer's speed.
Hour PlayAnHour() {
    Hour hour;
    testsupport::World world;
    auto* socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>();
    map1test::Map1Session session(world, *socket);
    if (!session.Error().empty()) {
        hour.error = session.Error();
        return hour;
    }
    session.server.Reply("9998", {{"a003", "39320"}});
    session.server.Reply("703d", {{"a00a", "28733", "0", "0"}});
    session.server.Reply("7000", {map1test::Map1Snapshot().Fields()});
    auto marketAnswers = std::make_shared<std::atomic<size_t>>(0);
    const int sink = engine::Log::AddSink([n = marketAnswers](engine::LogLevel, const std::string& text) {
        if (text.rfind("Socket----:msg:a00a 28733 ", 0) == 0) ++*n;
    });
    size_t marketAsks = 0;
    bool gaveUp = false;  // a blocking request without an answer in the script is waited for once
    auto step = [&]() -> bool {
        for (const auto& r : socket->SentRequests()) marketAsks += !r.empty() && r[0] == "703d";
        socket->ClearSentRequests();
        const size_t answered = marketAnswers->load();
        const size_t counted = (marketAsks > answered ? marketAsks - answered : 0) + (socket->m_requestHeart ? 1 : 0);
        const bool blocking = (socket->client && socket->client->Connecting()) || LoadingHubWindow::Instance().IsShowing();
        if (!blocking) gaveUp = false;
        const size_t owed = std::max<size_t>(counted, blocking && !gaveUp ? 1 : 0);
        if (owed > 0 && !testsupport::PollUntil([&] { return socket->QueuedLines() >= owed; }, 10)) {
            if (counted > 0) {
                hour.error = "the scripted server did not answer in time";
                return false;
            }
            gaveUp = true;
        }
        world.Step();
        return true;
    };
    auto stepUntil = [&](const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f)
            if (!step()) return false;
        return done();
    };

    testsupport::BusRecorder bus{GameEvents::Msg_Login, GameEvents::Msg_LoadingMapFinish};
    NewAIAssetLoad::Init();
    for (auto& p : socket->ServerPort) p = session.server.Port();
    socket->Init();
    socket->Connect();
    auto& store = DataManager::Instance();
    if (!stepUntil([&] { return bus.First(GameEvents::Msg_Login) != nullptr; }, 2000)) {
        hour.error += "; no login";
    } else if (store.InitConfiguration(), !stepUntil([&] { return store.NowLoadCount == store.AllLoadCount; }, 4000)) {
        hour.error += "; the preloads did not end";
    } else if (!Brindle::Asset::AssetManager::Instance().LoadBundle<engine::Bundle>(GameConfigs::GetScenePath("Level1")) ||
               !world.Engine().Scenes().LoadScene("Level1")) {
        hour.error += "; no scene Level1";
    } else if (!stepUntil([&] { return bus.First(GameEvents::Msg_LoadingMapFinish) != nullptr; }, 4000)) {
        hour.error += "; the map was not built";
    } else {
        const int frames = static_cast<int>(60 * GlobalDataManater::MinuteInterval / world.FrameTime());
        for (int f = 0; f < frames; ++f)
            if (!step()) break;
        hour.digest = PlayerStateDigest();
        hour.places = Places(hour.people);
    }
    engine::Log::RemoveSink(sink);
    return hour;
}

TEST(ProcessReset, Map1OpenedAgainAfterTheResetPlaysTheSameHour) {
    const Hour first = PlayAnHour();
    ASSERT_TRUE(first.error.empty()) << first.error;
    EXPECT_GT(first.people, 5);
    engine::ProcessState::ResetAll();  // the run's world has reset once already: a second call is harmless
    const Hour second = PlayAnHour();
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_EQ(second.digest, first.digest);
    EXPECT_EQ(second.people, first.people);
    EXPECT_EQ(second.places, first.places) << "first:\n" << first.places << "second:\n" << second.places;
}

}  // namespace
