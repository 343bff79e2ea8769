#pragma once
// Owner of the message box, for the process. The box is made in the current scene the first
// time it is shown there, under the scene object "Canvas", and made again once that scene
// has ended.
#include <string>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "hud/MessageBox.h"

class MessageBoxHelper : public Brindle::Utils::Singleton<MessageBoxHelper> {
public:
    // Empty until first use, and again after the scene that held the box has ended.
    engine::Ref<engine::SceneObject> m_panel;
    engine::Ref<MessageBox> m_messageBox;

    // Creates the box from the UI template "MessageBox", hidden. On failure (no template, or
    // no MessageBox component on it) logs an error and leaves m_panel empty.
    void Init();
    // Creates the box when there is none, then shows it; callback1 runs on OK, callback2 on
    // cancel; either may be empty.
    void Show(const std::string& msg, const std::string& title, MessageBox::Action callback1,
              MessageBox::Action callback2);
    // Hides the box when it exists.
    void Hide();
};
