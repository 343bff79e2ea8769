#pragma once
// The modal message box with an OK and a cancel button, on the UI template "MessageBox".
// MessageBoxHelper creates it and calls Init once; callers go through the helper.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class MessageBox : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Text> m_msgText;
    engine::Ref<engine::Text> m_titleText;
    Action m_okCallback;
    Action m_cancleCallback;

    // Takes the two text children, writes the button texts in the language in force and binds
    // the buttons. A missing child is logged and left out.
    void Init();
    // Shows the box with the texts; the actions replace earlier ones and may be empty.
    void Show(const std::string& msg, const std::string& title, Action okCallback, Action cancleCallback);
    // Hides the box and forgets the OK action; the cancel action stays until the next Show.
    void Hide();
    // The OK button: runs the OK action; the box stays up.
    void OkCallback();
    // The cancel button: hides the box, then runs the cancel action.
    void CancleCallback();

private:
    engine::Text* ChildText(const char* path) const;
    void BindButton(const char* path, void (MessageBox::*handler)());
};
