#pragma once
// The asset updater. So far only what the login screen calls exists; the downloads are not
// built yet, so StartDownload starts nothing.
#include "core/Singleton.h"

class UpdateManager : public Brindle::Utils::Singleton<UpdateManager> {
public:
    void StartDownload();
};
