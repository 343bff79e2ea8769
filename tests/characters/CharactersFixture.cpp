/*
 * Puts shared state into a known start and appends layout records to the singleton's MapDetails,
 * which Layout() looks up on each call. Nothing checks for duplicates: opening a region twice
 * leaves two records.
 */
#include "tests/characters/CharactersFixture.h"

namespace charactertest {

CharactersTest::CharactersTest() {
    GlobalDataManater::Instance().m_mapId = "1";
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(7);
}

CharactersTest::~CharactersTest() = default;

MapDetails& CharactersTest::Layout() { return *DataManager::Instance().MapDetails; }

void CharactersTest::Open(const std::string& region) {
    auto info = std::make_shared<RegionInfo>();
    info->RegionName = region;
    Layout().UnlockRegionInfo.push_back(info);
}

void CharactersTest::Lock(const std::string& region) {
    auto info = std::make_shared<RegionInfo>();
    info->RegionName = region;
    info->Look = true;
    Layout().LockRegionInfo.push_back(info);
}

std::shared_ptr<ItemDetails> CharactersTest::Points(const std::string& region, int type,
                                                    std::vector<engine::Vector3> positions, const std::string& relation) {
    auto record = std::make_shared<ItemDetails>();
    record->ModelType = type;
    record->StartPosition = std::move(positions);
    record->RegionName = region;
    record->RelationID = relation;
    // The index creates the region's list on first use. The caller shares the stored record, so
    // later edits reach the layout.
    Layout().MovePointDetails[region].push_back(record);
    return record;
}

// The point must carry a PointRecord.
PointRecord& CharactersTest::Record(engine::SceneObject* point) { return *point->GetComponent<PointRecord>(); }

}  // namespace charactertest
