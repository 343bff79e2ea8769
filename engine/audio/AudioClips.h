#pragma once
// Audio clips by name, from the bundles that are loaded.
#include <memory>
#include <string_view>

#include "engine/assets/AudioClip.h"

namespace engine {

class AudioClips {
public:
    // The clip of that name in the loaded bundles, the built-in resources among them, in load
    // order; nullptr when none holds one.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
};

}  // namespace engine
