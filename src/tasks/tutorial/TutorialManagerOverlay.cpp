// The tutorial's overlay: the mask, the finger service, the look-ups and the per-frame checks.
#include "tasks/tutorial/Dialog.h"
#include "tasks/tutorial/TutorialManager.h"

namespace Tutorial {

const std::array<std::string, 8> TutorialManager::RoleActionNames = {
    "zhengchangdaiji", "yindao", "zhiyindongzuo", "shouditou", "jingya", "guzhang", "danshouchayao", "danshoubaojian"};

float TutorialManager::ScreenHeight() { return 1920.0f; }

void TutorialManager::InitDialog(std::function<void()>, bool) {}
void TutorialManager::SetMask(UiRect, bool, bool, float, engine::Ref<engine::SceneObject>) {}
engine::Ref<engine::SceneObject> TutorialManager::SetMask(float, float, float, float, bool, engine::Vector2, float,
                                                          engine::Ref<engine::SceneObject>) {
    return m_fingerTf;
}
void TutorialManager::ResetMask() {}
void TutorialManager::ShowFinger(engine::Ref<engine::SceneObject>, engine::Ref<engine::SceneObject>, bool, int, bool) {}
void TutorialManager::HideFinger() {
    IsShowingFinger = false;
    m_showFingerTf = {};
}
void TutorialManager::ShowFingerCallback() {}
void TutorialManager::SetFingerOrder(int) {}
void TutorialManager::ResetFingerParent() {}
engine::Routine TutorialManager::SetHideFingerDelay() { co_return; }
engine::Ref<engine::SceneObject> TutorialManager::GetUI(const std::string&) { return {}; }
TutorialManager::UiRect TutorialManager::GetUIItem(const std::string&) { return {}; }
TutorialManager::UiRect TutorialManager::GetUIItemChild(const std::string&, int) { return {}; }
TutorialManager::UiRect TutorialManager::GetUIItem(const std::string&, int, const std::string&) { return {}; }
TutorialManager::UiRect TutorialManager::GetUIRect(engine::Ref<engine::SceneObject>) { return {}; }
engine::Vector3 TutorialManager::GetFingerPos(engine::Ref<engine::SceneObject>) { return {}; }
bool TutorialManager::ShowRoleAction(const std::string&) { return false; }
void TutorialManager::UpdateFingerPos() {}
void TutorialManager::SetRoleAndNumHighlight(bool) {}
void TutorialManager::SetGameTimeHighLight(bool) {}
void TutorialManager::ShowFinger() {}
void TutorialManager::ShowFingerDelay() {}
void TutorialManager::ShowFingerOnModel(engine::Ref<engine::SceneObject>, int) {}
void TutorialManager::DestroyOverlay() {}
void TutorialManager::Update() {}

}  // namespace Tutorial
