#pragma once
// What the card screens share: the card atlas, the HUD's texts, children found by path, the
// held record of a card and the value groups of its star steps.
#include <array>
#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "staff/CardData.h"

class CardScreenHelper {
public:
    // The atlas of the card screens is filled on first use; a name it lacks is logged.
    static std::optional<engine::Sprite> KapaiSprite(const std::string& name);
    // Sets the image's sprite from the card atlas; a missing sprite leaves the image as it was.
    static void SetKapaiSprite(engine::Image* image, const std::string& name);
    // The HUD's UI text of the key, empty without a HUD.
    static std::string UiText(const std::string& key);
    // The language in force ("English" when nothing says otherwise).
    static std::string Language();

    // The component on the object at the path below root; nullptr (with a log line naming the
    // screen) when the object or the component is missing.
    template <class T>
    static T* At(engine::SceneObject* root, const std::string& path, const char* screen) {
        engine::SceneObject* o = Object(root, path, screen);
        if (!o) return nullptr;
        T* c = o->GetComponent<T>();
        if (!c) LogMissing(screen, path + " (component)");
        return c;
    }
    static engine::SceneObject* Object(engine::SceneObject* root, const std::string& path, const char* screen);
    static void SetText(engine::SceneObject* root, const std::string& path, const std::string& text,
                        const char* screen);
    static void SetActive(engine::SceneObject* root, const std::string& path, bool active, const char* screen);

    // The last held record of the card; none while not held.
    static std::optional<CardData> LastHeld(const std::string& cardId);
    // The value groups of the star steps "1" to "3" among the card's effect rows (a later row
    // of a star replaces an earlier one); empty where a star has no row.
    static std::array<std::string, 3> StarValueGroups(const std::string& effectGroup);
    // The "number" of the value group at the level; empty when there is no such row.
    static std::string ValueAt(const std::string& valueGroup, const std::string& level);
    // The "count" of the card's level group at the level (the last matching row); empty
    // when there is none.
    static std::string LevelNeed(const std::string& levelGroup, const std::string& level);
    // Part k (from 0) of the text split at '#'; empty when it has fewer parts.
    static std::string Part(const std::string& text, size_t k);

    static void LogMissing(const char* screen, const std::string& what);
};
