/*
 * Asks each loaded bundle in turn and stops at the first hit, so an earlier bundle's clip hides a
 * later one of the same name.
 */
#include "engine/audio/AudioClips.h"

#include "engine/assets/Bundle.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClips::Find(std::string_view name) {
    for (auto& b : Bundle::Loaded())
        if (auto c = b->LoadAsset<AudioClip>(name)) return c;
    return nullptr;
}

}  // namespace engine
