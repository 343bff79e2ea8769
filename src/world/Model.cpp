#include "world/Model.h"

void Model::UpgradeItemEff(bool) {}
