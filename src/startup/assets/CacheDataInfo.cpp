/*
 * Takes over the path and object but leaves StartTick at 0, so a new entry looks long unused until
 * UpdateTick runs.
 */
#include "startup/assets/CacheDataInfo.h"

#include "engine/core/Time.h"

namespace Brindle::Asset {

CacheDataInfo::CacheDataInfo(std::string path, std::shared_ptr<engine::Object> obj)
    : CacheObj(std::move(obj)), CacheName(std::move(path)) {}

void CacheDataInfo::UpdateTick() { StartTick = static_cast<float>(engine::Time::RealtimeSinceStartup()); }

}  // namespace Brindle::Asset
