#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/ProcessState.h"

namespace engine {

ENGINE_COMPONENT(AudioListener);

namespace {
float g_volume = 1;
bool g_paused = false;
// The listener is heard again at full volume, unpaused, after the process-wide reset.
const ProcessState::Slot g_processReset("audio listener", [] {
    g_volume = 1;
    g_paused = false;
}, ProcessState::kEngine, true);
}  // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) { g_volume = std::clamp(volume, 0.0f, 1.0f); }

bool AudioListener::pause() { return g_paused; }

void AudioListener::SetPause(bool paused) { g_paused = paused; }

}  // namespace engine
