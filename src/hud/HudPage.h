#pragma once
// Opening a page of the HUD from its UI template.
#include <string>

#include "core/GameConfigs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "startup/assets/AssetManager.h"

namespace hudpage {

// The page made from the template, under parent (kept where it is without one), with its
// component; none, and a line saying the opener has no such page, when the template is not
// shipped or lacks the component.
template <class T>
T* Make(const std::string& templateName, const std::string& opener, engine::Transform* parent) {
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(templateName));
    T* page = made ? made->GetComponent<T>() : nullptr;
    if (!page) {
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Info("ServiceUpManage: " + opener + " has no page " + templateName);
        return nullptr;
    }
    if (parent) made->transform().SetParent(parent, false);
    return page;
}

}  // namespace hudpage
