/*
 * Looks sprites up by name through the current HUD, so nothing is found while no HUD exists, and
 * assigns one to an image only after a hit.
 */
#include "casino/ActivitySprites.h"

#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"

std::optional<engine::Sprite> ActivitySprites::Find(const std::string& name) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud || name.empty()) return std::nullopt;
    for (const auto& atlas : {hud->activityAtlas, hud->CurSpAtlas}) {
        // An atlas that is not set is skipped, so the other can still answer.
        if (!atlas) continue;
        if (auto sprite = atlas->GetSprite(name)) return sprite;
    }
    return std::nullopt;
}

bool ActivitySprites::Set(engine::Image* image, const std::string& name) {
    if (!image) return false;
    std::optional<engine::Sprite> sprite = Find(name);
    if (!sprite) return false;
    image->sprite = std::move(sprite);
    return true;
}
