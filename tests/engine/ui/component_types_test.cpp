/*
 * Checks the table of component types that documents are read with: that the expected names and
 * fields are registered, that a field reader validates its input before writing, and that copying
 * an object tree points references at the copied components. The small builders make the tagged
 * FieldValue objects a reader takes, so the tests need no document text. The registry is queried
 * through static calls, and only the copying test sets up a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/World.h"

using namespace engine;

namespace {

FieldValue Number(double n) {
    FieldValue v;
    v.kind = FieldValue::Kind::Number;
    v.number = n;
    return v;
}

// Fills the double as well as the integer, so a reader that wants any number can use the value
// without looking at its kind.
FieldValue Integer(int64_t n) {
    FieldValue v;
    v.kind = FieldValue::Kind::Integer;
    v.integer = n;
    v.number = static_cast<double>(n);
    return v;
}

FieldValue List(std::vector<FieldValue> items) {
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    v.items = std::move(items);
    return v;
}

// The check runs one way: a name listed here that is missing from the registry fails, but a
// registered field that isn't listed goes unnoticed. A new field needs to be added to the table to
// be covered.
TEST(UiComponentTypes, RegisteredWithTheFieldsDocumentsSet) {
    // An empty list still demands that the type itself is registered and copyable.
    const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
        {"Canvas", {"sortingOrder", "overrideSorting"}},
        {"GraphicRaycaster", {}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts"}},
        {"RectTransform", {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot"}},
        {"Image", {"sprite", "material", "color", "raycastTarget", "type", "fillAmount"}},
        {"Text", {"text", "color", "raycastTarget", "fontSize", "alignment", "fontName", "supportRichText", "horizontalOverflow"}},
        {"Text3D", {"text", "color", "fontSize", "characterSize", "alignment", "fontName", "richText"}},
        {"Button", {"interactable"}},
        {"Toggle", {"interactable", "isOn", "group"}},
        {"ToggleGroup", {"allowSwitchOff"}},
        {"Slider", {"interactable", "minValue", "maxValue", "wholeNumbers", "value", "fillRect", "handleRect", "direction"}},
        {"ScrollRect", {"content", "horizontal", "vertical", "normalizedPosition", "viewport", "movementType", "elasticity",
                        "inertia", "decelerationRate", "horizontalScrollbar", "verticalScrollbar"}},
        {"Scrollbar", {"interactable", "handleRect", "direction", "value", "size"}},
        {"InputField", {"interactable", "text", "characterLimit", "contentType", "textComponent", "placeholder"}},
        {"LayoutElement", {"ignoreLayout", "minWidth", "minHeight", "preferredWidth", "preferredHeight", "flexibleWidth",
                           "flexibleHeight", "layoutPriority"}},
        {"RectMask", {}},
        {"HorizontalLayoutGroup", {"padding", "childAlignment", "spacing", "childControlWidth", "childControlHeight",
                                   "childForceExpandWidth", "childForceExpandHeight"}},
        {"VerticalLayoutGroup", {"padding", "spacing"}},
        {"GridLayoutGroup", {"padding", "childAlignment", "cellSize", "spacing", "constraint", "constraintCount"}},
        {"ContentSizeFitter", {"horizontalFit", "verticalFit"}},
        {"Outline", {"effectColor", "effectDistance"}},
    };
    for (const auto& [name, fields] : types) {
        SCOPED_TRACE(name);
        const ComponentType* t = ComponentRegistry::Find(name);
        // Fatal, since the lines below dereference the type. It ends the whole test, so types
        // after a missing one are not looked at.
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->copyable);
        for (const char* f : fields) EXPECT_NE(t->Field(f), nullptr) << f;
    }
}

TEST(UiComponentTypes, PaddingReadsFourWholeNumbers) {
    // A bare component is enough here, because the reader writes straight into the object it is
    // given.
    GridLayoutGroup grid;
    const ComponentField* f = ComponentRegistry::Find("GridLayoutGroup")->Field("padding");
    std::string error;
    ASSERT_TRUE(f->read(grid, List({Integer(1), Integer(2), Integer(3), Integer(4)}), error)) << error;
    EXPECT_EQ(grid.padding, (RectOffset{1, 2, 3, 4}));
    // Too few items are refused as a whole; the padding is not partly filled from the two that are
    // there.
    EXPECT_FALSE(f->read(grid, List({Integer(1), Integer(2)}), error));
    // The third entry is a fraction. Items are counted from 0, so the message names it as item 2.
    EXPECT_FALSE(f->read(grid, List({Integer(1), Integer(2), Number(0.5), Integer(4)}), error));
    EXPECT_NE(error.find("item 2"), std::string::npos) << error;
    // The first two entries of the refused list equal the stored ones, so it is the last two
    // sides, still 3 and 4, that would reveal an overwrite.
    EXPECT_EQ(grid.padding, (RectOffset{1, 2, 3, 4})) << "a bad value leaves the field";
}

TEST(UiComponentTypes, AnInstantiatedToggleJoinsTheCopiedGroup) {
    testsupport::World world;
    SceneObject& panel = SceneObject::Create("Panel");
    auto& group = panel.AddComponent<ToggleGroup>();
    auto& a = SceneObject::Create("A", &panel.transform()).AddComponent<Toggle>();
    auto& b = SceneObject::Create("B", &panel.transform()).AddComponent<Toggle>();
    a.SetGroup(&group);
    b.SetGroup(&group);
    // Turned on before copying, so the copy can be checked for both the state and the group it
    // belongs to.
    a.SetIsOn(true);

    SceneObject& copy = SceneObject::Instantiate(panel);
    auto* copyGroup = copy.GetComponent<ToggleGroup>();
    // Looked up beneath the copy's own transform, because the originals have the same names.
    auto* ca = copy.transform().Find("A")->gameObject().GetComponent<Toggle>();
    auto* cb = copy.transform().Find("B")->gameObject().GetComponent<Toggle>();
    ASSERT_TRUE(copyGroup && ca && cb);
    // The copy's reference must lead to the ToggleGroup inside the copied tree. If it still led to
    // the original, turning on the copied B would switch off the toggle in the original panel.
    EXPECT_EQ(ca->group.Get(), copyGroup);
    EXPECT_TRUE(ca->isOn);
    // Exercises the link and not just the pointer: the copied B has to find the copied A through
    // their group to turn it off.
    cb->SetIsOn(true);
    EXPECT_FALSE(ca->isOn) << "the copies exclude each other";
    EXPECT_TRUE(a.isOn) << "the original group is untouched";
}

}  // namespace
