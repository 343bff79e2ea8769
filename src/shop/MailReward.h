#pragma once
// The reward of a mail as its EmailReward row gives it, and the pieces the mail pages share to
// show one: the icons and the reward entries of the template "UIMailContentAwardGrid".
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Sprite.h"

class MailData;
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class MailReward {
public:
    int zuan = 0;
    int gold = 0;
    // Card id and count, in the row's order.
    std::vector<std::pair<std::string, int>> cards;
    int box = 0;

    // A RewardId above 0 (a text that is no number is none).
    static bool Has(const MailData& mail);
    // The row's values; all zero (with a log line) when the table has no such row.
    static MailReward Read(const std::string& rewardId);

    // The sprite of that name in the HUD's card, main or activity atlas.
    static std::optional<engine::Sprite> FindSprite(const std::string& name);
    static std::optional<engine::Sprite> CardSprite(const std::string& cardId);
    // The picture of a card box kind 1, 2 or 3; empty for any other kind.
    static std::string BoxSpriteName(int box);

    // A reward entry under parent: the sprite on its "ItemImg", "x" and the count on its
    // "ItemNum". None (with a log line) when the template is missing.
    static engine::SceneObject* AddEntry(engine::Transform* parent, const std::optional<engine::Sprite>& sprite, int num);
    // An entry's icon and count text, as the success popup copies them.
    static std::optional<engine::Sprite> EntrySprite(const engine::SceneObject& entry);
    static std::string EntryText(const engine::SceneObject& entry);
};
