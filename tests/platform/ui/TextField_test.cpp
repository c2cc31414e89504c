#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextInput.h"

using namespace platform;

namespace {

// A field of 600 x 80 at (100, 500) with a label and a placeholder, and a button beside it.
// Without a display text is measured at half the font size (20 here) a character.
class TextFieldTest : public testsupport::UiTest {
 protected:
  TextFieldTest() {
    InstallKeyboardFocus(events_);
    auto& canvas = MakeCanvas("Canvas");
    fieldObject_ = &testsupport::MakeChild("Field", canvas, 100, 500, 600, 80);
    fieldObject_->AddComponent<Image>();
    field_ = &fieldObject_->AddComponent<TextField>();
    label_ = &testsupport::MakeChild("Text", *fieldObject_, 10, 0, 580, 80).AddComponent<Text>();
    label_->SetFontSize(20);
    placeholder_ = &testsupport::MakeChild("Placeholder", *fieldObject_, 10, 0, 580, 80).AddComponent<Text>();
    placeholder_->SetText("Search");
    field_->SetTextComponent(label_);
    field_->SetPlaceholder(placeholder_);
    field_->onValueChanged().AddListener([this](std::string value) { reported_.push_back(std::move(value)); });
    button_ = &MakeButton("Button", canvas, 800, 500, 200, 80, &clicks_);
  }
  void Keys(std::initializer_list<Key> keys) {
    for (Key key : keys) events_.QueueKey(key);
    Engine().RunFrame();
  }
  void Type(const std::string& text) {
    events_.QueueText(text);
    Engine().RunFrame();
  }
  void Compose(const std::string& text, int caret) {
    events_.QueueComposition(text, caret);
    Engine().RunFrame();
  }
  void TapField(float x = 150) { Tap({x, 540}); }
  Object* Child(const char* name) {
    for (const auto& child : label_->GetObject().Children())
      if (child->Name() == name) return child.get();
    return nullptr;
  }
  TextInput& Input() { return TextInput::Of(Engine()); }

  Object* fieldObject_;
  TextField* field_;
  Text* label_;
  Text* placeholder_;
  Button* button_;
  int clicks_ = 0;
  std::vector<std::string> reported_;
};

TEST(TextBoundariesTest, CharactersAreWholeClustersAndCleaningKeepsOneValidLine) {
  struct Case {
    std::string text;
    std::vector<std::size_t> boundaries;
  };
  const Case cases[] = {
      {"", {0}},
      {"Größe", {0, 1, 2, 4, 6, 7}},
      {"При", {0, 2, 4, 6}},
      {"e\xCC\x81x", {0, 3, 4}},                                                 // e + combining acute
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {0, 8, 9}},                          // thumbs up, skin tone
      {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {0, 8}},                              // a flag
      {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", {0, 11}},                 // woman, ZWJ, laptop
  };
  for (const Case& c : cases) EXPECT_EQ(text::CharacterBoundaries(c.text), c.boundaries) << c.text;

  EXPECT_EQ(text::CleanLine("a\r\nb\nc\td\x01\x7F" "e\xC2\x85"), "a b c de");
  // Malformed, each one replacement: a stray continuation byte, a cut sequence, an overlong
  // slash, a surrogate.
  EXPECT_EQ(text::CleanLine("x\x80y\xE2\x82z\xC0\xAF\xED\xA0\x80"), "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(text::LimitCodePoints("ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 3), "ab");
  EXPECT_EQ(text::LimitCodePoints("ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4), "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
}

TEST_F(TextFieldTest, KeysMoveAndDeleteByWholeCharacters) {
  struct Case {
    const char* start;
    std::vector<Key> keys;
    const char* expected;
  };
  const Case cases[] = {
      {"Größe", {Key::Backspace, Key::Backspace}, "Grö"},
      {"Größe", {Key::Left, Key::Left, Key::Backspace}, "Grße"},
      {"Привет", {Key::Home, Key::Right, Key::Delete, Key::End, Key::Backspace}, "Пиве"},
      {"ok\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", {Key::Backspace}, "ok"},
      {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!", {Key::Home, Key::Delete}, "!"},
      {"cafe\xCC\x81", {Key::Left, Key::Backspace}, "cae\xCC\x81"},
      {"ab", {Key::Home, Key::Backspace, Key::End, Key::Delete}, "ab"},
  };
  TapField();
  ASSERT_TRUE(field_->IsEditing());
  for (const Case& c : cases) {
    field_->SetText(c.start);
    for (Key key : c.keys) events_.QueueKey(key);
    Engine().RunFrame();
    EXPECT_EQ(field_->GetText(), c.expected) << c.start;
    EXPECT_EQ(label_->GetText(), c.expected);
  }
  // The caret lands between the right characters: "Grö|e" takes an "ß" there.
  field_->SetText("Gröe");
  Keys({Key::Left});
  Type("ß");
  EXPECT_EQ(field_->GetText(), "Größe");
  EXPECT_EQ(field_->GetCaret(), 6u);
}

TEST_F(TextFieldTest, AMaximumLengthCutsTypingPastingAndSettingAtACharacterBoundary) {
  field_->SetMaxLength(5);
  TapField();
  Type("Grö");
  Type("ß");
  // One code point left: a thumbs up with its skin tone is two, so none of it goes in.
  Input().WriteClipboard("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD" "x");
  Keys({Key::Space, Key::Paste});
  EXPECT_EQ(field_->GetText(), "Größ");
  Type(" and more");
  EXPECT_EQ(field_->GetText(), "Größ ");
  EXPECT_EQ(reported_, (std::vector<std::string>{"Grö", "Größ", "Größ "}));
  field_->SetText("Привет, мир");
  EXPECT_EQ(field_->GetText(), "Приве");
  field_->SetMaxLength(2);
  EXPECT_EQ(field_->GetText(), "Пр");
}

TEST_F(TextFieldTest, APasteIsOneCleanLineAtTheCaret) {
  TapField();
  Type("[]");
  Keys({Key::Left});
  Input().WriteClipboard("one\r\ntwo\tthree\x07\xFF");
  Keys({Key::Paste});
  EXPECT_EQ(field_->GetText(), "[one two three\xEF\xBF\xBD]");
  EXPECT_EQ(reported_.size(), 2u);
  // An empty clipboard changes nothing and reports nothing.
  Input().WriteClipboard("");
  Keys({Key::Paste});
  EXPECT_EQ(reported_.size(), 2u);
}

TEST_F(TextFieldTest, ACompositionShowsUnderlinedAtTheCaretUntilCommitted) {
  TapField();
  Type("ab");
  Keys({Key::Left});
  Compose("\xE3\x81\x8B\xE3\x82\x93", 1);  // two kana, the input method's caret after the first
  EXPECT_EQ(field_->GetText(), "ab");
  EXPECT_EQ(label_->GetText(), "a\xE3\x81\x8B\xE3\x82\x93" "b");
  EXPECT_FALSE(placeholder_->GetObject().ActiveSelf());
  Object* mark = Child("Composition");
  Object* caret = Child("Caret");
  ASSERT_TRUE(mark && caret);
  EXPECT_TRUE(mark->ActiveSelf());
  // Half the font size a character: the mark spans the two kana after "a".
  EXPECT_FLOAT_EQ(mark->Rect().position.x, 10);
  EXPECT_FLOAT_EQ(mark->Rect().size.x, 20);
  EXPECT_FLOAT_EQ(caret->Rect().position.x, 20);
  EXPECT_EQ(reported_.size(), 1u);
  // The input method's keys while it composes: the value keeps its characters.
  Keys({Key::Backspace, Key::Home, Key::Delete});
  EXPECT_EQ(field_->GetText(), "ab");
  Type("\xE6\xBC\xA2");  // committed as one kanji
  EXPECT_EQ(field_->GetText(), "a\xE6\xBC\xA2" "b");
  EXPECT_EQ(field_->GetComposition(), "");
  EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_FLOAT_EQ(caret->Rect().position.x, 20);
  // Dropped: nothing stays of it.
  Compose("x", 1);
  Compose("", 0);
  EXPECT_EQ(label_->GetText(), "a\xE6\xBC\xA2" "b");
  EXPECT_EQ(reported_.size(), 2u);
}

TEST_F(TextFieldTest, FocusStartsTheSystemEntryAndKeepsTypedKeysFromButtons) {
  EXPECT_TRUE(placeholder_->GetObject().ActiveSelf());
  EXPECT_FALSE(Input().IsEntryOn());
  EXPECT_NE(fieldObject_->GetComponent<RectMask>(), nullptr);
  // Text with no field editing goes nowhere.
  Type("lost");
  EXPECT_EQ(field_->GetText(), "");

  TapField();
  EXPECT_TRUE(field_->IsEditing());
  EXPECT_EQ(TextField::Editing(Engine()), field_);
  EXPECT_TRUE(Input().IsEntryOn());
  EXPECT_EQ(Input().EntryArea(), Layout::ScreenRect(*fieldObject_));
  EXPECT_TRUE(Child("Caret")->ActiveSelf());
  Type("a b");
  Keys({Key::Space, Key::Enter});
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(placeholder_->GetObject().ActiveSelf());

  // Tab leaves the field for the button: the entry stops and Enter presses it.
  Keys({Key::Tab});
  EXPECT_EQ(KeyboardFocus::Of(Engine()).Focused(), &button_->GetObject());
  EXPECT_FALSE(field_->IsEditing());
  EXPECT_FALSE(Input().IsEntryOn());
  EXPECT_FALSE(Child("Caret")->ActiveSelf());
  Keys({Key::Enter, Key::Backspace});
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(field_->GetText(), "a b");

  // Tab comes back to it; a press elsewhere ends its editing.
  Keys({Key::Tab});
  EXPECT_TRUE(field_->IsEditing());
  Tap({1500, 100});
  EXPECT_FALSE(field_->IsEditing());
  EXPECT_FALSE(Input().IsEntryOn());

  // A field that is not interactable takes no focus; clearing empties and reports.
  field_->SetInteractable(false);
  TapField();
  EXPECT_FALSE(field_->IsEditing());
  field_->Clear();
  EXPECT_TRUE(field_->IsEmpty());
  EXPECT_EQ(reported_.back(), "");
  EXPECT_TRUE(placeholder_->GetObject().ActiveSelf());
}

TEST_F(TextFieldTest, ATapPutsTheCaretAtTheNearestBoundaryAndLongTextScrolls) {
  field_->SetText("abcdef");
  // The label starts at 110; a character is 10 wide: 142 is nearest after "abc".
  TapField(142);
  EXPECT_EQ(field_->GetCaret(), 3u);
  TapField(690);
  EXPECT_EQ(field_->GetCaret(), 6u);

  // 100 characters are 1000 wide in a 580 label: it moves left to keep the caret in view.
  field_->SetText(std::string(100, 'x'));
  const float start = label_->GetObject().Rect().position.x;
  EXPECT_LT(start, 10 - 400);
  Keys({Key::Home});
  EXPECT_FLOAT_EQ(label_->GetObject().Rect().position.x, 10);
  field_->SetText("short");
  EXPECT_FLOAT_EQ(label_->GetObject().Rect().position.x, 10);

  // Laid out anew (a turned screen): a field now wide enough shows it all from its start.
  field_->SetText(std::string(100, 'x'));
  ASSERT_LT(label_->GetObject().Rect().position.x, 0);
  fieldObject_->SetSize({1200, 80});
  label_->GetObject().SetSize({1180, 80});
  Engine().RunFrame();
  EXPECT_FLOAT_EQ(label_->GetObject().Rect().position.x, 10);
}

TEST_F(TextFieldTest, ALabelInAMaskedViewportIsClippedThereAlone) {
  Object& other = testsupport::MakeChild("Other", *UiScene().Roots()[0], 100, 300, 600, 80);
  Object& viewport = testsupport::MakeChild("Viewport", other, 20, 0, 560, 80);
  viewport.AddComponent<RectMask>();
  auto& field = other.AddComponent<TextField>();
  field.SetTextComponent(&testsupport::Fill(Object::Create("Text", UiScene(), &viewport)).AddComponent<Text>());
  EXPECT_EQ(other.GetComponent<RectMask>(), nullptr);
}

TEST_F(TextFieldTest, DestroyedWhileEditingStopsTheEntry) {
  TapField();
  ASSERT_TRUE(Input().IsEntryOn());
  fieldObject_->Destroy();
  Engine().RunFrame();
  EXPECT_FALSE(Input().IsEntryOn());
  EXPECT_EQ(TextField::Editing(Engine()), nullptr);
}

}  // namespace
