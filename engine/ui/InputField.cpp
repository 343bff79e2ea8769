/*
 * Keeps a text that code and typing can change, and the focus that decides whether typing reaches
 * it. A click with button 0 or a call to ActivateInputField gives the focus; from then on Update
 * hands the frame's typed characters to Type. A line break or a press off the field ends the edit
 * through EndEdit. Typed and assigned values both pass through Set, which filters and cuts them,
 * stores and shows the result, and only then tells the listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(InputField, FIELD(interactable), FIELD(text), FIELD(characterLimit), FIELD(contentType),
                 FIELD(textComponent), FIELD(placeholder));

namespace {

// Byte length of the first `limit` UTF-8 characters.
size_t CutAt(const std::string& s, int limit) {
    int chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == limit) return i;
        ++chars;
    }
    return s.size();
}

// The UTF-8 characters of s, each as its bytes.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A continuation byte joins the character before it; one at the very start has none to
        // join and stands alone.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && !out.empty())
            out.back() += s[i];
        else
            out.emplace_back(1, s[i]);
    }
    return out;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// What of the value the content type lets through, character by character.
std::string InputField::Filter(const std::string& value) const {
    if (contentType == ContentType::Standard) return value;
    std::string out;
    for (const std::string& ch : Characters(value)) {
        if (ch.size() != 1) continue;  // only ASCII fits the restricted types
        char c = ch[0];
        bool ok = false;
        switch (contentType) {
            // A minus fits only while nothing has been kept: "a-5" gives "-5", but "5-3" gives
            // "53".
            case ContentType::IntegerNumber: ok = Digit(c) || (c == '-' && out.empty()); break;
            case ContentType::DecimalNumber:
                ok = Digit(c) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric: ok = Digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); break;
            default: ok = false; break;  // a type no field has: take nothing rather than guess
        }
        if (ok) out += c;
    }
    return out;
}

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
    // Filtering comes before the cut, so refused characters don't use up the limit: "1a2b" as an
    // integer with a limit of 2 gives "12", not "1".
    value = Filter(value);
    if (characterLimit > 0) value.resize(CutAt(value, characterLimit));
    // An unchanged value tells no listener, but is shown again in case the text component or
    // placeholder is out of step.
    if (value == text) {
        Show();
        return;
    }
    text = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->gameObject().SetActive(text.empty());
}

void InputField::EndEdit() {
    // The focus goes before the listeners run, so one that calls DeactivateInputField doesn't end
    // the edit again, and one that calls ActivateInputField can take it back.
    run_.focused = false;
    if (IsUsable()) onEndEdit.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!IsUsable() || run_.focused) return;
    run_.focused = true;
    // Lets Update pass over a press made in the frame that gave the focus, which would otherwise
    // end the edit at once.
    run_.focusedFrame = Time::FrameCount();
}

void InputField::DeactivateInputField() {
    if (run_.focused) EndEdit();
}

void InputField::OnPointerClick(const PointerEventData& data) {
    if (data.button == 0) ActivateInputField();
}

void InputField::OnEnable() { Show(); }

// Unlike DeactivateInputField, this drops the focus without calling onEndEdit.
void InputField::OnDisable() { run_.focused = false; }

void InputField::Type(const std::string& typed) {
    // The edits are made on a copy, so a frame's typing raises onValueChanged at most once.
    std::string value = text;
    for (const std::string& ch : Characters(typed)) {
        char c = ch[0];
        if (c == '\b') {
            // Removes the last whole character, so a backspace after é takes both its bytes.
            if (!value.empty()) value.resize(value.size() - Characters(value).back().size());
        } else if (c == '\n' || c == '\r') {
            // The value is stored first, so that onEndEdit passes it on; what was typed after the
            // line break is dropped.
            Set(value, true);
            EndEdit();
            return;
        } else if (ch.size() > 1 || static_cast<unsigned char>(c) >= 0x20) {
            // Characters past the limit or the content type are refused one by one, as typed.
            std::string longer = value + ch;
            if (characterLimit > 0 && CutAt(longer, characterLimit) < longer.size()) continue;
            // The whole value is filtered, as a character's fit depends on those before it: a
            // second point after "1.5" is left out, the strings differ and it is refused.
            if (Filter(longer) != longer) continue;
            value = std::move(longer);
        }
    }
    Set(value, true);
}

void InputField::Update() {
    if (!run_.focused) return;
    if (!IsUsable()) {
        run_.focused = false;
        return;
    }
    const std::string& typed = Input::InputString();
    if (!typed.empty()) Type(typed);
    // A line break in Type, or a listener it called, may have ended the edit already.
    if (!run_.focused) return;
    // A press anywhere but on the field ends the edit.
    if (Input::GetMouseButtonDown(0) && run_.focusedFrame != Time::FrameCount()) {
        Vector3 m = Input::MousePosition();
        auto hits = EventSystem::RaycastAll({m.x, m.y});
        // Only the top-most target counts: the press is on the field if that target is the field's
        // object or lies below it in the tree. With no hit at all the edit ends.
        bool onField = false;
        if (!hits.empty())
            for (const SceneObject* o = &hits.front()->gameObject(); o; o = o->ParentObject())
                if (o == &gameObject()) onField = true;
        if (!onField) DeactivateInputField();
    }
}

}  // namespace engine
