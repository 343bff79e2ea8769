#pragma once
// A test driver: fires the tutorial's bus messages from the keyboard, one a frame, for the
// first key of its table released in that frame.
#include "engine/core/Component.h"

class TestTutorial : public engine::Component {
public:
    void Update() override;
};
