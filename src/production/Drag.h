#pragma once
// A recipe tile of the manufacture window. It comes with the production screens.
#include "engine/core/Component.h"

class Drag : public engine::Component {
public:
    // The answer of "7045".
    void StartMakingRecipesReturn() {}
};
