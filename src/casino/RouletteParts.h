/*
 * Find turns a root and a path into a scene object, and the other methods build on it to read or
 * write what sits there: the active flag, a Text's string or a CanvasGroup's alpha. Nothing is
 * cached, so each call looks the path up again. Reads that find no target fall back to false, an
 * empty string, null or 0.
 */
#pragma once
// Null-safe reach into the roulette page's parts by path: a part missing from the template is
// skipped, so a reduced template still shows what it has.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class RouletteParts {
public:
    static engine::SceneObject* Find(engine::SceneObject* root, const std::string& path) {
        if (!root) return nullptr;
        // An empty path means the root itself, which is what lets Shown, GetText, Group and Alpha
        // be called without a path.
        if (path.empty()) return root;
        engine::Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    static void Show(engine::SceneObject* root, const std::string& path, bool on) {
        if (engine::SceneObject* o = Find(root, path)) o->SetActive(on);
    }
    static bool Shown(engine::SceneObject* root, const std::string& path = "") {
        engine::SceneObject* o = Find(root, path);
        return o && o->ActiveSelf();
    }
    static void SetText(engine::SceneObject* root, const std::string& path, const std::string& text) {
        engine::SceneObject* o = Find(root, path);
        if (engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr) t->text = text;
    }
    static std::string GetText(engine::SceneObject* root, const std::string& path = "") {
        engine::SceneObject* o = Find(root, path);
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    }
    static engine::CanvasGroup* Group(engine::SceneObject* root, const std::string& path = "") {
        engine::SceneObject* o = Find(root, path);
        return o ? o->GetComponent<engine::CanvasGroup>() : nullptr;
    }
    static float Alpha(engine::SceneObject* root, const std::string& path = "") {
        engine::CanvasGroup* g = Group(root, path);
        // A result of 0 can mean a group whose alpha is 0 or no group at all; call Group to tell
        // them apart.
        return g ? g->alpha : 0;
    }
    static void SetAlpha(engine::SceneObject* root, const std::string& path, float a) {
        if (engine::CanvasGroup* g = Group(root, path)) g->alpha = a;
    }
};
