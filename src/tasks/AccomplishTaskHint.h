#pragma once
// The bubble announcing a finished sub-achievement. It comes with the task screens; until then
// its template is not shipped and no bubble is ever made.
#include <string>

#include "engine/core/Component.h"

class AccomplishTaskHint : public engine::Component {
public:
    // The "Achievement" row the bubble tells of.
    std::string curId;
};
