/*
 * Keeps one message box and makes it when it is first needed. Show calls Init if the panel or its
 * component is gone, for example destroyed with its scene, and then passes the texts and actions
 * on to the box.
 */
#include "hud/MessageBoxHelper.h"

#include <utility>

#include "core/GameConfigs.h"
#include "engine/core/Log.h"
#include "startup/assets/AssetManager.h"

void MessageBoxHelper::Init() {
    // Cleared first, so that a failed creation leaves no box behind and the next Show tries again.
    m_panel.Reset();
    m_messageBox.Reset();
    engine::SceneObject* panel = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("MessageBox"));
    if (!panel) {
        engine::Log::Error("MessageBox: the UI template MessageBox could not be created");
        return;
    }
    auto* box = panel->GetComponent<MessageBox>();
    if (!box) {
        engine::Log::Error("MessageBox: the UI template MessageBox has no MessageBox component");
        engine::SceneObject::Destroy(panel);
        return;
    }
    panel->SetActive(false);
    // Without a "Canvas" (the start scene has none) the box stays at the scene's root, where
    // the template's own canvas still draws it.
    if (engine::SceneObject* canvas = engine::SceneObject::Find("Canvas"))
        panel->transform().SetParent(&canvas->transform(), false);
    else
        engine::Log::Warning("MessageBox: no Canvas in the scene, the box stays at the root");
    m_panel = panel;
    m_messageBox = box;
    // Called once for each new box: it adds the button listeners, and a second call would run each
    // action twice per press.
    box->Init();
}

void MessageBoxHelper::Show(const std::string& msg, const std::string& title, MessageBox::Action callback1,
                            MessageBox::Action callback2) {
    if (!m_panel || !m_messageBox) Init();
    MessageBox* box = m_messageBox.Get();
    if (!box) {
        engine::Log::Error("MessageBox: not shown, there is no box: " + title);
        return;
    }
    box->Show(msg, title, std::move(callback1), std::move(callback2));
}

void MessageBoxHelper::Hide() {
    engine::Log::Info("Hide");
    // Never creates a box; without one there is nothing to hide.
    if (MessageBox* box = m_messageBox.Get()) box->Hide();
}
