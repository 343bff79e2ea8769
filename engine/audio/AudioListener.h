#pragma once
// The one listener. Its volume scales every source that does not ignore it, and its pause
// holds every source where it is; both are global, as there is only one pair of ears.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    // Clamped to 0..1.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
