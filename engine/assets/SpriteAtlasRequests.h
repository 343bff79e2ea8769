#pragma once
// Late-bound sprite atlases: an image whose sprite comes from an atlas that is not loaded asks
// here, and the handler the game registers (a loader by atlas name) answers through the
// callback, with the atlas or nullptr.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/SpriteAtlas.h"

namespace engine {

class SpriteAtlasRequests {
public:
    using Callback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using Handler = std::function<void(const std::string& tag, Callback done)>;

    // Replaces the handler; an empty one removes it.
    static void SetHandler(Handler handler);
    static bool HasHandler();
    // Asks the handler for the atlas of the tag; false, without calling back, when none is set.
    static bool Request(const std::string& tag, Callback done);
};

}  // namespace engine
