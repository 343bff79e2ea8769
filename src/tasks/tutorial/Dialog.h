#pragma once
// The tutorial overlay's own component, on the root of the "tutorialmanager" template: the dialog
// box in which the guide's words are typed out, and the finger's tap and drag animations.
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}  // namespace engine

namespace Tutorial {

class Dialog : public engine::Component {
public:
    static constexpr float ShowWordsPersecond = 50.0f;
    static const std::string no_breaking_space;

    engine::Ref<engine::SceneObject> m_selfTf;
    engine::Ref<engine::SceneObject> m_dialogTf;
    engine::Ref<engine::SceneObject> m_iconImage;
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::Text> m_nameText;
    engine::Ref<engine::SceneObject> m_fingerTf;
    // The finger animations started, stopped together.
    std::vector<engine::Tween> m_fingerTweens;
    // A tap now goes to the tutorial.
    bool m_enableClick = false;
    // The box is in its shown position.
    bool m_showing = false;

    void Init();
    void Show(const std::string& name, const std::string& textStr, const std::string& iconName);
    void Hide(std::function<void()> callback);
    engine::Routine ShowWords(engine::Ref<engine::Text> text, std::string textStr);
    void SetClick(bool enable) { m_enableClick = enable; }
    void SetDialogActive(bool active);
    void ShowFingerClick();
    void ShowFingerMove(engine::Vector3 target);
    void HideFinger();
    void Destroy();
    std::string GetText() const;

    void Update() override;

private:
    void StartTyping(const std::string& textStr);
    void StopTyping();
    void StopFingerTweens();

    // Counts the texts shown and hidden, so a slide that ends late types nothing stale.
    int m_showGeneration = 0;
    engine::RoutineHandle m_typing;
};

}  // namespace Tutorial
