#pragma once
// One entry of the asset manager's cache: a loaded asset or a loaded bundle under its path.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Brindle::Asset {

class CacheDataInfo {
public:
    CacheDataInfo(std::string path, std::shared_ptr<engine::Object> obj);

    // Real seconds since start-up at the entry's last use.
    float StartTick = 0;
    std::shared_ptr<engine::Object> CacheObj;
    std::string CacheName;

    void UpdateTick();
};

}  // namespace Brindle::Asset
