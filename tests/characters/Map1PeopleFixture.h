#pragma once
// Map 1 logged in with people on it: the characters' registries, pools and shared settings are
// cleared before and after each test, so that no way point, line or pooled body outlives it.
#include "characters/Area.h"
#include "characters/NPCManager.h"
#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "core/Define.h"
#include "tests/world/Map1Fixture.h"

namespace map1test {

class Map1People : public Map1World {
protected:
    Map1People() { Reset(); }
    ~Map1People() override { Reset(); }
    static void Reset() {
        PointManager::OnDispose();
        Area::ResetForMapEnd();
        NewAIAssetLoad::ResetForTests();
        NPCManager::ResetForTests();
        Define::ResetForTests();
    }
};

}  // namespace map1test
