#pragma once
// Sprite look-ups of the activity pages: the activity atlas first, the main atlas second.
#include <optional>
#include <string>

#include "engine/ui/Sprite.h"

namespace engine {
class Image;
}

class ActivitySprites {
public:
    // The sprite from the HUD's activity atlas, else from its main atlas; none without a HUD.
    static std::optional<engine::Sprite> Find(const std::string& name);
    // Sets the sprite on the image when one of the atlases has it; false (image untouched)
    // otherwise.
    static bool Set(engine::Image* image, const std::string& name);
    // Text of a server record's member: strings as they are, numbers written out, else empty.
    template <class J>
    static std::string Member(const J& record, const char* key) {
        if (!record.is_object()) return "";
        auto it = record.find(key);
        if (it == record.end() || it->is_null()) return "";
        if (it->is_string()) return it->template get<std::string>();
        return it->dump();
    }
};
