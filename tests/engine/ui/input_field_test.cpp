/*
 * Checks text entry from injected keys up to the input field: which characters are accepted, when
 * the field has focus, and which change and end events it sends. The fixture's helpers inject and
 * then step once, so each Type or TapField call is one frame. The last test goes below the field
 * and reads the frame's typed string from Input directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuild.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "support/World.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

// A field at {100, 1000, 400, 60} showing its text in a child, with a placeholder.
class InputFieldTest : public ::testing::Test {
public:
    void SetUp() override {
        SceneObject& canvas = MakeCanvas();
        RectTransform& rt = MakeRect(canvas, "Field", {100, 1000, 400, 60});
        rt.gameObject().AddComponent<Image>();
        field = &rt.gameObject().AddComponent<InputField>();
        shown = &MakeRect(rt.gameObject(), "Text", {0, 0, 400, 60}).gameObject().AddComponent<Text>();
        // Keeps the label, which covers the whole field, from being hit in the field's place.
        shown->raycastTarget = false;
        hint = &MakeRect(rt.gameObject(), "Placeholder", {0, 0, 400, 60}).gameObject().AddComponent<Text>();
        hint->text = "Enter a number";
        field->textComponent = Ref<Text>(shown);
        field->placeholder = Ref<Graphic>(hint);
        // Both listeners append, so the tests can check the number and order of events as well as
        // the texts.
        field->onValueChanged.AddListener([this](std::string t) { changed.push_back(t); });
        field->onEndEdit.AddListener([this](std::string t) { ended.push_back(t); });
        world.Step();
    }
    // The characters of one call arrive in one frame, which the field reports as a single change.
    void Type(const std::string& s) {
        InputInjector::TypeText(s);
        world.Step();
    }
    void TapField() {
        // The middle of the field, which spans 100 to 500 across and 1000 to 1060 up.
        UiDriver::Tap({300, 1030});
        world.Step();
    }
    testsupport::World world;
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changed, ended;
};

// One long session in which each step builds on the text left by the one before. The limit is 4,
// and a '-' counts as valid only at the start.
TEST_F(InputFieldTest, TypedTextWithACharacterLimitAndAnIntegerContentType) {
    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    Type("9");
    EXPECT_EQ(field->text, "") << "nothing is taken before the field is tapped";

    TapField();
    EXPECT_TRUE(field->IsFocused());
    Type("12a-3");
    EXPECT_EQ(field->text, "123") << "a letter and a '-' after the start are refused";
    EXPECT_EQ(shown->text, "123");
    EXPECT_FALSE(hint->gameObject().ActiveSelf());
    Type("456");
    EXPECT_EQ(field->text, "1234") << "four characters at most";

    InputInjector::KeyDown(KeyCode::Backspace);
    InputInjector::KeyUp(KeyCode::Backspace);
    world.Step();
    EXPECT_EQ(field->text, "123");
    // A backspace can also come as a character in the typed text; three of them empty "123" in one
    // frame, with one change event.
    Type("\b\b\b");
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->gameObject().ActiveSelf()) << "the placeholder shows while the field is empty";
    // The backspace finds nothing to delete and does no harm, and the '-' is then the first
    // character and so accepted.
    Type("\b-5");
    EXPECT_EQ(field->text, "-5");
    // One entry for each frame that altered the text. The refused "9" and the refused letters add
    // none.
    EXPECT_EQ(changed, (std::vector<std::string>{"123", "1234", "123", "", "-5"}));
    EXPECT_TRUE(ended.empty());

    InputInjector::KeyDown(KeyCode::Return);
    world.Step();
    EXPECT_EQ(ended, std::vector<std::string>{"-5"}) << "return submits";
    EXPECT_FALSE(field->IsFocused());
    Type("7");
    EXPECT_EQ(field->text, "-5");

    // Focus returns with the old text kept, so the 7 goes after "-5" and gives "-57".
    TapField();
    Type("7");
    UiDriver::Tap({300, 300});  // elsewhere
    world.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-5", "-57"})) << "a press elsewhere ends the edit";
}

// The same filter must apply whether text comes from code or from the keyboard, so each input goes
// in both ways and must leave the same result.
TEST_F(InputFieldTest, ContentTypesHoldForTypedAndSetText) {
    struct Case {
        InputField::ContentType type;
        const char* input;
        const char* kept;
    };
    // A number keeps a '-' only in first place, and a decimal only its first point: "-1.2.3a"
    // loses the second point and the letter and becomes "-1.23". The alphanumeric type also
    // refuses the accented letter, given here as its two UTF-8 bytes.
    const std::vector<Case> cases = {
        {InputField::ContentType::Standard, "ab-1.2 \xC3\xA9", "ab-1.2 \xC3\xA9"},
        {InputField::ContentType::IntegerNumber, "-12-3.4a", "-1234"},
        {InputField::ContentType::DecimalNumber, "-1.2.3a", "-1.23"},
        {InputField::ContentType::Alphanumeric, "ab-C 9\xC3\xA9", "abC9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Set before any text, because the filter works on text as it comes in.
        field->contentType = c.type;
        field->SetText(c.input);
        EXPECT_EQ(field->text, c.kept) << "set by code";
        field->SetText("");
        TapField();
        Type(c.input);
        EXPECT_EQ(field->text, c.kept) << "typed";
        // Ends the edit so that the next row starts unfocused and empty.
        field->DeactivateInputField();
        field->SetText("");
    }
}

TEST(TypedText, ArrivesInOrderWithTheEditingKeysForOneFrame) {
    testsupport::World world;
    // Text and keys are mixed on purpose: the string must keep the order of injection, with
    // Backspace as "\b" and Return as "\n".
    InputInjector::TypeText("ab");
    InputInjector::KeyDown(KeyCode::Backspace);
    InputInjector::TypeText("c\xC3\xA9");
    InputInjector::KeyDown(KeyCode::Return);
    world.Step();
    EXPECT_EQ(Input::InputString(), "ab\bc\xC3\xA9\n");
    InputInjector::KeyUp(KeyCode::Backspace);
    InputInjector::KeyDown(KeyCode::Backspace);  // released and pressed again: one more
    world.Step();
    EXPECT_EQ(Input::InputString(), "\b");
    // Backspace and Return are still down here, and neither may repeat.
    world.Step();
    EXPECT_EQ(Input::InputString(), "") << "held keys type once";

    // The byte FF can't occur in UTF-8. It alone is dropped and logged, and the characters around
    // it are kept.
    InputInjector::TypeText("x\xFFy");
    world.Step();
    EXPECT_EQ(Input::InputString(), "xy");
    EXPECT_TRUE(world.Log().Contains("no UTF-8"));
}

}  // namespace
