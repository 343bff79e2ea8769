#pragma once
// Character tests: a running engine with fresh tables and player state, the layout store's map
// description written record by record; the world's end resets the singletons and registries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/NewAIAssetLoad.h"
#include "characters/PointManager.h"
#include "characters/PointRecord.h"
#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"

namespace charactertest {

class CharactersTest : public ::testing::Test {
protected:
    CharactersTest();
    ~CharactersTest() override;

    MapDetails& Layout();
    void Open(const std::string& region);
    void Lock(const std::string& region);
    // A way-point record of the region with one or more positions.
    std::shared_ptr<ItemDetails> Points(const std::string& region, int type, std::vector<engine::Vector3> positions,
                                        const std::string& relation = "");
    static PointRecord& Record(engine::SceneObject* point);

    coretest::CoreWorld world;
    worldtest::Tables tables;
};

}  // namespace charactertest
