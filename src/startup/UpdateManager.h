#pragma once
// The asset updater. So far only what its callers use is declared; the unpacking and the
// downloads are not built yet, so each operation only reports that it is over.
#include <functional>
#include <string>

#include "core/Singleton.h"

class UpdateManager : public Brindle::Utils::Singleton<UpdateManager> {
public:
    void UnpackAssets();
    void CheckAssets();
    void CheckLevelAssets(const std::string& curMap, std::function<void(float)> action);
    void StartDownload();
};
