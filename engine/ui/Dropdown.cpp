/*
 * Keeps a chosen index and builds the open list out of ordinary objects: a panel below the
 * control, and in it a row with a button and a label for each option. SetValue,
 * SetValueWithoutNotify and Start go through Set, which brings the index into range, updates the
 * caption and then tells listeners if asked to. list_ is the one record of the list being open,
 * and showing, hiding and finding rows all depend on it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(Dropdown, FIELD(interactable), FIELD(options), FIELD(value), FIELD(captionText), FIELD(itemHeight));

namespace {

constexpr const char* kListName = "Dropdown List";

std::string ItemName(int index, const std::string& text) { return "Item " + std::to_string(index) + ": " + text; }

}  // namespace

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // The upper bound goes first: with no options last is -1, so the index drops to -1 and the
    // next test lifts it to 0. With three options, 7 becomes 2.
    if (index > last) index = last;
    if (index < 0) index = 0;
    const bool changed = index != value;
    value = index;
    RefreshShownValue();
    // Listeners run last, when value and caption already agree; one that sets the same index again
    // causes no second notice.
    if (notify && changed) onValueChanged.Invoke(value);
}

void Dropdown::ClearOptions() {
    Hide();
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& added) {
    // An open list would show the old rows: it closes, as it does on any change of options.
    Hide();
    options.insert(options.end(), added.begin(), added.end());
    RefreshShownValue();
}

std::string Dropdown::ChosenText() const {
    // value is a public field, so it can be out of range until Set runs.
    if (value < 0 || value >= static_cast<int>(options.size())) return {};
    return options[static_cast<size_t>(value)];
}

void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.Get()) t->text = ChosenText();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsUsable()) return;
    SceneObject& list = SceneObject::Create(kListName, &transform());
    auto& rt = list.AddComponent<RectTransform>();
    // Under the control, as wide as it, one row per option.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    // With the pivot on its top edge, the list grows downwards from the control's bottom edge.
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    list.AddComponent<Image>().color = Color{0.92f, 0.92f, 0.92f, 1};
    list_ = Ref<SceneObject>(list);
    for (size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        SceneObject& row = SceneObject::Create(ItemName(index, options[i]), &list.transform());
        auto& rowRect = row.AddComponent<RectTransform>();
        rowRect.anchorMin = {0, 1};
        rowRect.anchorMax = {1, 1};
        rowRect.pivot = {0.5f, 1};
        // With itemHeight 30, rows 0, 1 and 2 sit at 0, -30 and -60 from the top of the list.
        rowRect.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        rowRect.sizeDelta = {0, itemHeight};
        row.AddComponent<Image>().color = index == value ? Color{0.75f, 0.85f, 1, 1} : Color{0.92f, 0.92f, 0.92f, 1};
        // The row's listener holds a Ref, so it can tell if the dropdown is gone when the click
        // comes.
        Ref<Dropdown> self(this);
        row.AddComponent<Button>().onClick.AddListener([self, index] {
            Dropdown* d = self.Get();
            if (!d) return;
            // Closing first means that listeners of the new value already see IsExpanded() as
            // false.
            d->Hide();
            d->SetValue(index);
        });
        SceneObject& label = SceneObject::Create("Item Label", &row.transform());
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.anchorMin = {0, 0};
        labelRect.anchorMax = {1, 1};
        labelRect.sizeDelta = {0, 0};
        auto& text = label.AddComponent<Text>();
        text.text = options[i];
        text.color = Color{0.1f, 0.1f, 0.1f, 1};
        text.alignment = TextAnchor::MiddleLeft;
        // The label covers the row; taking no rays, it leaves the row's image as what the pointer
        // hits.
        text.raycastTarget = false;
    }
}

void Dropdown::Hide() {
    SceneObject* list = list_.Get();
    // Reset before the destroy, so the list counts as closed at once.
    list_.Reset();
    if (list) SceneObject::Destroy(list);
}

SceneObject* Dropdown::ItemOf(int index) const {
    SceneObject* list = list_.Get();
    if (!list || index < 0 || index >= static_cast<int>(options.size())) return nullptr;
    // Show creates the rows in option order, so the child index is the option index.
    Transform* row = list->transform().GetChild(index);
    return row ? &row->gameObject() : nullptr;
}

void Dropdown::OnPointerClick(const PointerEventData& data) {
    if (data.button != 0 || !IsUsable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Start() {
    // Brings a value set by a document into range and fills the caption without telling listeners.
    Set(value, false);
}

// Otherwise the list would still count as open when the control is enabled again.
void Dropdown::OnDisable() { Hide(); }

}  // namespace engine
