/*
 * Counts frames between measurements and turns them into a rate over real time, which is written
 * to the text on every frame.
 */
#include "devtools/FrameRT.h"

#include <charconv>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(FrameRT, FIELD(m_frameText), FIELD(m_UpdateShowDeltaTime));

namespace {

// Real time, untouched by pausing or scaling game time, in the counter's single precision.
float RealNow() { return static_cast<float>(engine::Time::RealtimeSinceStartup()); }

}  // namespace

void FrameRT::Start() { m_LastUpdateShowTime = RealNow(); }

void FrameRT::Update() {
    ++m_FrameUpdate;
    const float now = RealNow();
    const float elapsed = now - m_LastUpdateShowTime;
    // The second test prevents a division by zero when the interval is set to 0. For example, 30
    // frames in 0.5 seconds give 60.
    if (elapsed >= m_UpdateShowDeltaTime && elapsed > 0) {
        m_FPS = static_cast<float>(m_FrameUpdate) / elapsed;
        m_FrameUpdate = 0;
        m_LastUpdateShowTime = now;
    }
    if (engine::Text* text = m_frameText.Get()) text->text = Format(m_FPS);
}

std::string FrameRT::Format(float fps) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, fps, std::chars_format::general, 7);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}
