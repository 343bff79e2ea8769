#pragma once
// A frame-rate counter: counts frames and, every m_UpdateShowDeltaTime seconds of real time,
// takes frames per second over that stretch; the text (when set) shows the last rate.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class FrameRT : public engine::Component {
public:
    engine::Ref<engine::Text> m_frameText;  // set in the scene; may be absent
    float m_LastUpdateShowTime = 0;
    float m_UpdateShowDeltaTime = 0.5f;
    int m_FrameUpdate = 0;
    float m_FPS = 0;

    void Start() override;
    void Update() override;

    // The rate as shown: a decimal number of up to seven significant digits ("0", "60",
    // "59.52381").
    static std::string Format(float fps);
};
