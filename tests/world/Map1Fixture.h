#pragma once
// Map 1 end to end on the shipped content, as a test fixture: the player-state harness with
// map 1 opened by a logged-in player (Map1Session.h).
#include <gtest/gtest.h>

#include "support/BusRecorder.h"
#include "support/ScriptedGameServer.h"
#include "tests/world/Map1Session.h"
#include "tests/world/WorldFixture.h"

namespace map1test {

class Map1World : public worldtest::PlayerStateTest {
protected:
    Map1World();
    ~Map1World() override;

    static coretest::Snapshot Map1Snapshot();

    // Logs in over the scripted server, preloads the layout store and opens "Level1"; true
    // once the map has reported that it is built.
    bool LoadMap1(testsupport::BusRecorder& bus);

private:
    Map1Session session_;

protected:
    testsupport::ScriptedGameServer& server = session_.server;
    // Lines the server sends right after the login reply.
    std::vector<testsupport::ScriptedGameServer::Fields>& afterLogin = session_.afterLogin;
    // The login reply LoadMap1 sends; tests may change it before loading.
    coretest::Snapshot snapshot = Map1Snapshot();
    // The scene's own population manager and vehicle spawner run (false: taken away at load).
    bool population = true;
};

}  // namespace map1test
