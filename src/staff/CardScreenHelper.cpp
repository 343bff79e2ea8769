/*
 * Lookup and drawing helpers that the card screens call with a scene object, a child path and
 * their own name for the log. Sprites and texts are reached through the HUD, held records through
 * the global player data, and values through the static tables. The class keeps no state of its
 * own; the loaded card atlas is stored in the HUD and shared from there. A failed lookup yields an
 * empty result rather than an exception, so a screen goes on drawing its other parts.
 */
#include "staff/CardScreenHelper.h"

#include <memory>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "core/ServerJson.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/ServiceUpManage.h"
#include "startup/assets/AssetManager.h"

namespace {

constexpr char kCardAtlas[] = "ui_kapai";

}  // namespace

std::optional<engine::Sprite> CardScreenHelper::KapaiSprite(const std::string& name) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) {
        engine::Log::Error("card screens: no HUD for the sprite " + name);
        return std::nullopt;
    }
    // The HUD creates the card atlas empty; the card screens are its only users.
    if (!hud->KapaiSpAtlas || hud->KapaiSpAtlas->SpriteCount() == 0) {
        // A failed load leaves the HUD's atlas as it was, so the next sprite request tries the
        // load again.
        auto atlas = Brindle::Asset::AssetManager::Instance().LoadAsset<engine::SpriteAtlas>(
            GameConfigs::GetSpriteAtlasPath(kCardAtlas));
        if (atlas) hud->KapaiSpAtlas = std::move(atlas);
    }
    std::optional<engine::Sprite> sprite = hud->KapaiSpAtlas ? hud->KapaiSpAtlas->GetSprite(name) : std::nullopt;
    if (!sprite) engine::Log::Error("card screens: the card atlas has no sprite " + name);
    return sprite;
}

// The image may be null, which lets callers pass the result of At straight in.
void CardScreenHelper::SetKapaiSprite(engine::Image* image, const std::string& name) {
    if (!image) return;
    if (std::optional<engine::Sprite> s = KapaiSprite(name)) image->sprite = std::move(s);
}

std::string CardScreenHelper::UiText(const std::string& key) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageContent(key) : std::string();
}

// The HUD's setting comes first, then the localisation manager, then "English".
std::string CardScreenHelper::Language() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud && !hud->UseLanguage().empty()) return hud->UseLanguage();
    const std::string& name = LocalizationManager::Instance().LanguageName();
    return name.empty() ? "English" : name;
}

engine::SceneObject* CardScreenHelper::Object(engine::SceneObject* root, const std::string& path,
                                               const char* screen) {
    // A null root returns without a log line, while a path that finds no child is logged. An empty
    // path means the root itself.
    if (!root) return nullptr;
    engine::Transform* t = path.empty() ? &root->transform() : root->transform().Find(path);
    if (!t) {
        LogMissing(screen, path);
        return nullptr;
    }
    return &t->gameObject();
}

void CardScreenHelper::SetText(engine::SceneObject* root, const std::string& path, const std::string& text,
                               const char* screen) {
    if (engine::Text* t = At<engine::Text>(root, path, screen)) t->text = text;
}

void CardScreenHelper::SetActive(engine::SceneObject* root, const std::string& path, bool active,
                                 const char* screen) {
    if (engine::SceneObject* o = Object(root, path, screen)) o->SetActive(active);
}

std::optional<CardData> CardScreenHelper::LastHeld(const std::string& cardId) {
    const auto& levels = GlobalDataManater::Instance().CardLvData;
    if (!levels) return std::nullopt;
    std::optional<CardData> found;
    // The scan runs to the end instead of stopping at the first match, so a later record of the
    // same card wins. Entries without an "i" member are passed over.
    for (const auto& entry : *levels) {
        const auto* id = ServerJson::Member(entry, "i");
        if (id && ServerJson::Text(*id) == cardId) found = CardData(entry);
    }
    return found;
}

std::array<std::string, 3> CardScreenHelper::StarValueGroups(const std::string& effectGroup) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    std::array<std::string, 3> groups;
    for (const RowData* row : tables.GetRowList("CardEffect", "group", effectGroup)) {
        const std::string star = tables.GetValue(row, "star");
        // Star "2" fills groups[1]. Rows with a star outside "1" to "3" match no slot and are
        // ignored.
        for (int k = 0; k < 3; ++k)
            if (star == std::to_string(k + 1)) groups[k] = tables.GetValue(row, "value_list");
    }
    return groups;
}

std::string CardScreenHelper::ValueAt(const std::string& valueGroup, const std::string& level) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    // A star step without a row has an empty group, so the table is not searched for it.
    if (valueGroup.empty()) return {};
    return tables.GetValue(tables.GetRow("CardValue", {"group", valueGroup, "level", level}), "number");
}

std::string CardScreenHelper::LevelNeed(const std::string& levelGroup, const std::string& level) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const auto rows = tables.GetRowList("CardLevel", {"group", levelGroup, "level", level});
    return rows.empty() ? std::string() : tables.GetValue(rows.back(), "count");
}

std::string CardScreenHelper::Part(const std::string& text, size_t k) {
    size_t start = 0;
    // Skips k separators, then cuts up to the next one. For "a#b#c", k = 1 gives "b" and k = 2
    // gives "c", while k = 3 runs out of separators and gives an empty text.
    for (size_t i = 0; i < k; ++i) {
        const size_t hash = text.find('#', start);
        if (hash == std::string::npos) return {};
        start = hash + 1;
    }
    const size_t end = text.find('#', start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void CardScreenHelper::LogMissing(const char* screen, const std::string& what) {
    engine::Log::Error(std::string(screen) + ": missing " + what);
}
