/*
 * Hands the fixture's harness, population switch and login reply to a map 1 session, which does
 * the loading itself.
 */
#include "tests/world/Map1Fixture.h"

namespace map1test {

Map1World::Map1World() : session_(world, *socket) { EXPECT_TRUE(session_.Error().empty()) << session_.Error(); }

Map1World::~Map1World() = default;

coretest::Snapshot Map1World::Map1Snapshot() { return map1test::Map1Snapshot(); }

bool Map1World::LoadMap1(testsupport::BusRecorder& bus) { return session_.LoadMap1(bus, population, snapshot); }

}  // namespace map1test
