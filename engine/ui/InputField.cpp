#include "engine/ui/InputField.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(InputField, FIELD(interactable), FIELD(text), FIELD(characterLimit));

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
}  // namespace

void InputField::SetText(std::string value) { Set(std::move(value), true); }
void InputField::SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

void InputField::Set(std::string value, bool notify) {
    if (characterLimit > 0) value.resize(CutAt(value, characterLimit));
    if (value == text) return;
    text = std::move(value);
    if (notify) onValueChanged.Invoke(text);
}

void InputField::EndEdit() {
    if (IsUsable()) onEndEdit.Invoke(text);
}

}  // namespace engine
