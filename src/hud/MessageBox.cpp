#include "hud/MessageBox.h"

#include <utility>

#include "core/LocalizationManager.h"
#include "core/UiTextKeys.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

ENGINE_COMPONENT(MessageBox);

engine::Text* MessageBox::ChildText(const char* path) const {
    engine::Transform* child = transform().Find(path);
    engine::Text* text = child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Log::Error(std::string("MessageBox: no text at ") + path);
    return text;
}

void MessageBox::BindButton(const char* path, void (MessageBox::*handler)()) {
    engine::Transform* child = transform().Find(path);
    auto* button = child ? child->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error(std::string("MessageBox: no button at ") + path);
        return;
    }
    // The button lives in this box's tree, but a listener must not reach a box that is gone.
    engine::Ref<MessageBox> self(this);
    button->onClick.AddListener([self, handler] {
        if (MessageBox* box = self.Get()) (box->*handler)();
    });
}

void MessageBox::Init() {
    m_msgText = ChildText("Text_msg");
    m_titleText = ChildText("Text_title");
    auto& texts = LocalizationManager::Instance();
    if (engine::Text* ok = ChildText("Button_ok/Text"))
        ok->text = texts.GetExcelValue("UILanguage", "name", UiTextKeys::logInAgain);
    if (engine::Text* no = ChildText("Button_cancle/Text"))
        no->text = texts.GetExcelValue("UILanguage", "name", UiTextKeys::noText);
    BindButton("Button_ok", &MessageBox::OkCallback);
    BindButton("Button_cancle", &MessageBox::CancleCallback);
}

void MessageBox::Show(const std::string& msg, const std::string& title, Action okCallback, Action cancleCallback) {
    gameObject().SetActive(true);
    if (engine::Text* t = m_msgText.Get()) t->text = msg;
    if (engine::Text* t = m_titleText.Get()) t->text = title;
    m_okCallback = std::move(okCallback);
    m_cancleCallback = std::move(cancleCallback);
}

void MessageBox::Hide() {
    gameObject().SetActive(false);
    m_okCallback = nullptr;
}

// The actions run from a copy: one may show the box again with new actions, hide it, or end
// its scene, and nothing of the box is touched after it returns.
// OK leaves the box up: whoever receives the action's result hides it.
void MessageBox::OkCallback() {
    Action action = m_okCallback;
    if (action) action();
}

void MessageBox::CancleCallback() {
    Hide();
    Action action = m_cancleCallback;
    if (action) action();
}
