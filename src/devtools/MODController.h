#pragma once
// The developer console: while the debug switch is on, a button opens a window with one input
// line whose OK button sends the line to the game server as the request "0000". The open
// button shows only outside the tutorial.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
}  // namespace engine

class MODController : public engine::Component, public IMsgReceiver {
public:
    static constexpr char kRequest[] = "0000";
    static constexpr char kFirstLine[] = "AddCash||100000";

    // Set in the scene.
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> okBtn;
    engine::Ref<engine::Button> cancelBtn;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::SceneObject> modWindow;

    void Start() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void OpenBtnCallback();
    void OkBtnCallback();
    void CancelBtnCallback();
};
