#pragma once
// A test driver: loads a scene by name, for binding to a control.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class TestScene : public engine::Component {
public:
    engine::Ref<engine::Text> text;  // set in the scene; read by nothing

    // Replaces the current scenes with the scene of that name; false when there is none.
    bool LoadScene(const std::string& name);
};
