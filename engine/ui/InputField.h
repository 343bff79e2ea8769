#pragma once
// A text entry field. A tap on it (or ActivateInputField) starts editing; while editing, the
// characters typed go to the end of the text, a backspace takes the last character off, and
// the return key (or a press anywhere else, or DeactivateInputField) ends the edit, which
// the end-of-edit listeners hear. What may be typed depends on the content type, and no more
// than characterLimit characters are kept (0: no limit). Text set by code is held to the same
// rules. The text component (when set) shows the text; the placeholder shows while it is empty.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Selectable, public PointerClickHandler {
public:
    // Standard: anything; IntegerNumber: digits with a leading '-'; DecimalNumber: the same
    // and one '.'; Alphanumeric: the letters A to Z and a to z and the digits.
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    std::string text;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    // Kept to the content type and cut to the character limit (whole UTF-8 characters);
    // listeners hear a change only.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // Ends editing: the end-of-edit listeners hear the text, when the field is usable.
    void EndEdit();

    void ActivateInputField();
    void DeactivateInputField();
    bool IsFocused() const { return run_.focused; }

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        bool focused = false;
        long focusedFrame = -1;  // a tap that focuses is not a press elsewhere
    };
    void Set(std::string value, bool notify);
    void Type(const std::string& typed);
    void Show();
    std::string Filter(const std::string& value) const;

    Runtime run_;
};

}  // namespace engine
