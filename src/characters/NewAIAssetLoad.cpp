#include "characters/NewAIAssetLoad.h"

void NewAIAssetLoad::Init() {}
