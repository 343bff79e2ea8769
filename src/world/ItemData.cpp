/*
 * Fills a facility item, reading its item id once, at construction.
 */
#include "world/ItemData.h"

#include "core/ExcelDataHelper.h"

ItemData::ItemData(std::string id, int level) : Id(std::move(id)), Level(level) {
    ItemId = Manager::ExcelDataHelper::Instance().GetValue("SceneAreaFacility", Id, "itemId");
}
