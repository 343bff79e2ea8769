/*
 * Connects named panel buttons to typed broadcasts. Bind passes a clicked button's object name to
 * a callback; Dispatch parses such a name into a BtnName and broadcasts it with the reply, for
 * which LogReply can serve.
 */
#include "devtools/EditorPanelDispatch.h"

#include "devtools/ButtonManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

void EditorPanelDispatch::Dispatch(BtnType type, const std::string& name, const CallBack<BtnName>& reply) {
    // An unknown name and a ButtonEventException from the broadcast end in the same log line;
    // other exceptions pass through to the caller.
    try {
        std::optional<BtnName> button = ParseBtnName(name);
        if (!button) throw ButtonEventException("'" + name + "' is no editor button");
        ButtonManager::Broadcast<BtnName, CallBack<BtnName>>(type, *button, reply);
    } catch (const ButtonEventException& e) {
        engine::Log::Error(e.what());
    }
}

engine::Button* EditorPanelDispatch::Bind(engine::Transform& panel, const std::string& path,
                                          std::function<void(const std::string&)> onClick) {
    engine::Transform* t = panel.Find(path);
    engine::Button* button = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("editor panel " + panel.gameObject().Name() + ": no button " + path);
        return nullptr;
    }
    const std::string name = t->gameObject().Name();
    // The listener holds its own copies of the callback and name. Each Bind call adds another
    // listener, so binding a button twice runs the callback twice.
    button->onClick.AddListener([onClick, name] { onClick(name); });
    return button;
}

void EditorPanelDispatch::LogReply(BtnName name) { engine::Log::Info("接收到按钮回调:" + BtnNameText(name)); }
