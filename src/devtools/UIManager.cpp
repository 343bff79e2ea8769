/*
 * Forwards the editor controller's handlers and folder lists to the browser panel. Each forwarding
 * call first runs FindPanel, so it works even before Awake, and does nothing when the panel is not
 * found. The static reference is filled by Awake or by the search in getInst, whichever comes
 * first.
 */
#include "devtools/UIManager.h"

#include "devtools/UIGeneralFloder.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

ENGINE_COMPONENT(UIManager);

UIManager* UIManager::getInst() {
    if (_instance) return _instance.Get();
    engine::Engine* eng = engine::Engine::Current();
    if (!eng) return nullptr;
    for (engine::Scene* scene : eng->Scenes().LoadedScenes())
        for (engine::SceneObject* root : scene->RootObjects())
            if (UIManager* found = root->GetComponentInChildren<UIManager>(true)) {
                // Remembered so that later calls skip the search.
                _instance = engine::Ref<UIManager>(found);
                return found;
            }
    return nullptr;
}

void UIManager::Awake() {
    // The latest instance to awake takes over the static reference.
    _instance = engine::Ref<UIManager>(this);
    FindPanel();
}

void UIManager::FindPanel() {
    // A panel once found is kept; a failed search is repeated at the next call.
    if (generalFloder) return;
    if (engine::Transform* panel = transform().Find("GeneralFloder"))
        generalFloder = engine::Ref<UIGeneralFloder>(panel->gameObject().GetComponent<UIGeneralFloder>());
}

void UIManager::SetReceiveSwitchItemBtnCallback(ReceiveSwitchItemBtnCallback handler) {
    FindPanel();
    if (generalFloder) generalFloder->SetReceiveSwitchItemBtnCallback(std::move(handler));
}

void UIManager::SetReceiveFloderItemBtnCallback(ReceiveFloderItemBtnCallback handler) {
    FindPanel();
    if (generalFloder) generalFloder->SetReceiveFloderItemBtnCallback(std::move(handler));
}

void UIManager::SetCreateTopFloder(const std::vector<std::string>& topFloders) {
    FindPanel();
    // Without a panel the list is dropped, not stored for later.
    if (generalFloder) generalFloder->SetCreateTopFloder(topFloders);
}

void UIManager::SetCreateTopFloder(const std::vector<std::string>& topFloders, engine::Transform* tParent) {
    FindPanel();
    if (generalFloder) generalFloder->SetCreateTopFloder(topFloders, tParent);
}
