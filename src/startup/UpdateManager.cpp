#include "startup/UpdateManager.h"

void UpdateManager::StartDownload() {}
