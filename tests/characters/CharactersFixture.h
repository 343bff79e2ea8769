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
    CharactersTest() {
        GlobalDataManater::Instance().m_mapId = "1";
        engine::Random::Seed(7);
    }

    MapDetails& Layout() { return *DataManager::Instance().MapDetails; }
    void Open(const std::string& region) {
        auto info = std::make_shared<RegionInfo>();
        info->RegionName = region;
        Layout().UnlockRegionInfo.push_back(info);
    }
    void Lock(const std::string& region) {
        auto info = std::make_shared<RegionInfo>();
        info->RegionName = region;
        info->Look = true;
        Layout().LockRegionInfo.push_back(info);
    }
    // A way-point record of the region with one or more positions.
    std::shared_ptr<ItemDetails> Points(const std::string& region, int type, std::vector<engine::Vector3> positions,
                                        const std::string& relation = "") {
        auto record = std::make_shared<ItemDetails>();
        record->ModelType = type;
        record->StartPosition = std::move(positions);
        record->RegionName = region;
        record->RelationID = relation;
        Layout().MovePointDetails[region].push_back(record);
        return record;
    }
    static PointRecord& Record(engine::SceneObject* point) { return *point->GetComponent<PointRecord>(); }

    coretest::CoreWorld world;
    worldtest::Tables tables;
};

}  // namespace charactertest
