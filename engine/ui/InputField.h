#pragma once
// A text entry field. Headless, text arrives through SetText and editing ends through
// EndEdit, which tell the listeners. Documents set the fields directly.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    // Cut to the character limit (whole UTF-8 characters); listeners hear a change only.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Ends editing: the end-of-edit listeners hear the text, when the field is usable.
    void EndEdit();

private:
    void Set(std::string value, bool notify);
};

}  // namespace engine
