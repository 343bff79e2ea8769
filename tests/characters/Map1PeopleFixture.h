#pragma once
// Map 1 logged in with people on it; the world's end clears the characters' registries, pools
// and shared settings, so that no way point, line or pooled body outlives it.
#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "tests/world/Map1Fixture.h"

namespace map1test {

class Map1People : public Map1World {};

}  // namespace map1test
