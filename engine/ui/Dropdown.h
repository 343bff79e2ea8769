#pragma once
// A choice of one option out of a list of texts. The caption (when set) shows the chosen
// option. A click opens the list below the control, one row per option; a click on a row
// chooses it and closes the list, a second click on the control closes it unchanged. Code
// changes the choice through SetValue, so that the range holds and the listeners hear.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class SceneObject;
class Text;

class Dropdown : public Selectable, public PointerClickHandler {
public:
    std::vector<std::string> options;
    int value = 0;  // index of the chosen option
    Ref<Text> captionText;
    float itemHeight = 30;  // of each row of the open list, in canvas units
    UiEvent<int> onValueChanged;

    // Kept within the options (0 when there are none); listeners hear a change only.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // No options left and the choice back at 0, without notice; an open list closes.
    void ClearOptions();
    // Appended after the current ones; the choice stays.
    void AddOptions(const std::vector<std::string>& added);
    // The caption shows the chosen option again (after code edited `options`).
    void RefreshShownValue();
    // The chosen option's text; empty when there are no options.
    std::string ChosenText() const;

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    // The open list's row of an option (it holds the row's button), or nullptr.
    SceneObject* ItemOf(int index) const;

    void OnPointerClick(const PointerEventData& data) override;
    void Start() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);

    Ref<SceneObject> list_;
};

}  // namespace engine
