/*
 * Turns a mail's reward id into amounts and cards, and those into icon entries for the mail pages.
 * Read takes the values from the table, FindSprite and its helpers supply the pictures, and
 * AddEntry builds an entry from a picture and a count. EntrySprite and EntryText read the same
 * "ItemImg" and "ItemNum" children back, so those names must match the template.
 */
#include "shop/MailReward.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "shop/MailData.h"
#include "startup/assets/AssetManager.h"

bool MailReward::Has(const MailData& mail) { return ExtensionString::ToInt(mail.RewardId) > 0; }

MailReward MailReward::Read(const std::string& rewardId) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    MailReward r;
    const RowData* row = tables.GetRow("EmailReward", rewardId);
    if (!row) {
        engine::Log::Warning("MailReward: no EmailReward row " + rewardId);
        return r;
    }
    r.zuan = ExtensionString::ToInt(tables.GetValue(row, "zuan"));
    r.gold = ExtensionString::ToInt(tables.GetValue(row, "gold"));
    r.box = ExtensionString::ToInt(tables.GetValue(row, "box"));
    const std::string card = tables.GetValue(row, "card");
    if (!card.empty() && card != "0") {
        // Ids and counts alternate: "101#2#205#1" gives card 101 twice and card 205 once. With an
        // odd number of parts, as in "101#2#205", the loop stops before the last id, so only card
        // 101 is kept.
        const std::vector<std::string> parts = ExtensionString::ToStrArray2(card, '#');
        if (parts.size() % 2 != 0)
            engine::Log::Warning("MailReward: EmailReward row " + rewardId + " has a card without a count: " + card);
        for (size_t i = 0; i + 1 < parts.size(); i += 2) r.cards.emplace_back(parts[i], ExtensionString::ToInt(parts[i + 1]));
    }
    return r;
}

std::optional<engine::Sprite> MailReward::FindSprite(const std::string& name) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return std::nullopt;
    // The first atlas holding the name wins, so a card picture takes precedence over one of the
    // same name in the other two. Atlases that are not set are skipped.
    for (const auto& atlas : {hud->KapaiSpAtlas, hud->CurSpAtlas, hud->activityAtlas}) {
        if (!atlas) continue;
        if (auto sprite = atlas->GetSprite(name)) return sprite;
    }
    engine::Log::Warning("MailReward: no sprite " + name);
    return std::nullopt;
}

std::optional<engine::Sprite> MailReward::CardSprite(const std::string& cardId) {
    return FindSprite(Manager::ExcelDataHelper::Instance().GetValue("CardFront", cardId, "package_small_card_picture"));
}

std::string MailReward::BoxSpriteName(int box) {
    switch (box) {
        case 1: return "kp_icon_04_putongbaoxiang";
        case 2: return "kp_icon_04_xiyoubaoxiang";
        case 3: return "kp_icon_04_chuanqibaoxiang";
        default: return "";
    }
}

// An entry lacking one of its children is still returned, with a log line and the other child
// filled. An empty sprite clears the picture, and a null parent leaves the entry unattached.
engine::SceneObject* MailReward::AddEntry(engine::Transform* parent, const std::optional<engine::Sprite>& sprite, int num) {
    engine::SceneObject* entry =
        Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UIMailContentAwardGrid"));
    if (!entry) {
        engine::Log::Error("MailReward: no template UIMailContentAwardGrid; the reward entry is not shown");
        return nullptr;
    }
    if (parent) entry->transform().SetParent(parent, false);
    engine::Transform* img = entry->transform().Find("ItemImg");
    if (engine::Image* image = img ? img->gameObject().GetComponent<engine::Image>() : nullptr)
        image->sprite = sprite;
    else
        engine::Log::Warning("MailReward: the reward entry has no ItemImg");
    engine::Transform* numTf = entry->transform().Find("ItemNum");
    if (engine::Text* text = numTf ? numTf->gameObject().GetComponent<engine::Text>() : nullptr)
        text->text = "x" + std::to_string(num);
    else
        engine::Log::Warning("MailReward: the reward entry has no ItemNum");
    return entry;
}

std::optional<engine::Sprite> MailReward::EntrySprite(const engine::SceneObject& entry) {
    engine::Transform* img = entry.transform().Find("ItemImg");
    engine::Image* image = img ? img->gameObject().GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite : std::nullopt;
}

// Returns the text as displayed, so a count of 5 comes back as "x5"; without the child or its Text
// it is empty.
std::string MailReward::EntryText(const engine::SceneObject& entry) {
    engine::Transform* numTf = entry.transform().Find("ItemNum");
    engine::Text* text = numTf ? numTf->gameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
}
