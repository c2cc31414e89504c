#pragma once
// TextField: one line of text the user edits. It shows its value in a label (textComponent)
// and, while the value is empty, a placeholder label (placeholder; its text is authored or
// localised as any label's, and shown only while nothing is typed or composed). A tap on
// the field, or the keyboard's focus (KeyboardFocus), makes it edit: a caret shows, the
// system's text entry (on-screen keyboard, input method) starts beside it, typed text goes
// in at the caret, and Left, Right, Home, End, Backspace and Delete move and delete by
// whole characters (a letter with its accents, an emoji with its modifiers), never by a
// part of one. Paste inserts the clipboard's text. An input method's unfinished
// composition shows at the caret, underlined, until it is committed or dropped. Space and
// Enter are the field's while it edits, so they press no button; Tab and the up and down
// arrows leave it; a press anywhere else ends the editing.
//
// The value is always one line of valid UTF-8 (see text::CleanLine) of at most maxLength
// code points (0: no limit); text that does not fit is cut at a character boundary.
// onValueChanged hears every real change, typed or set.
//
// The caret and the composition's underline are made as children of the label, in its
// colour, so a theme that colours the label colours them too. The label is left-aligned,
// on one line, and moved sideways inside the field so that the caret stays in view; the
// field's object clips it (a RectMask is added to it unless the label already sits in a
// masked object inside the field, such as a padded viewport).
#include <string>
#include <string_view>

#include "platform/base/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Fields.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Key.h"
#include "platform/ui/Text.h"

namespace platform {

class Engine;

class TextField : public Component, public IPointerClickHandler {
 public:
  // The field that is editing now in `engine`, or null.
  static TextField* Editing(Engine& engine);

  // Setters throw MissingObject once the field is destroyed.
  const std::string& GetText() const noexcept { return value_; }
  bool IsEmpty() const noexcept { return value_.empty(); }
  // Cleans and cuts `text` as typed text is, puts the caret at its end, drops a
  // composition, and reports a real change.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // SetText("").
  void Clear();

  // 0: no limit. A lower limit cuts the value (reported).
  int GetMaxLength() const noexcept { return maxLength_; }
  void SetMaxLength(int codePoints);
  bool IsInteractable() const noexcept { return interactable_; }
  // A field that is not interactable does not edit (one that is editing stops).
  void SetInteractable(bool interactable);

  // The labels (either may be null); authored as textComponent and placeholder.
  Text* GetTextComponent() const { return textComponent_.TryGet(); }
  void SetTextComponent(Text* label);
  void SetPlaceholder(Text* label);

  // The caret as a byte offset into GetText(), always on a character boundary.
  std::size_t GetCaret() const noexcept { return caret_; }
  // Moves the caret to the character boundary at or before `byteOffset`.
  void SetCaret(std::size_t byteOffset);
  // The composition under way ("" for none) and its caret in code points.
  const std::string& GetComposition() const noexcept { return composition_; }

  // What a user's typing does (they work whether or not the field is editing): inserts
  // `text` at the caret, cleaned and cut to the room left, ending a composition.
  void Insert(std::string_view text);
  // Shows `text` as the input method's composition at the caret, its own caret `caret`
  // code points in; "" drops it.
  void SetComposition(std::string_view text, int caret);
  // Inserts the clipboard's text (TextInput).
  void Paste();
  // Answers an editing key; false for one the field leaves to the focus (Tab, Up, Down,
  // PageUp, PageDown). While a composition is under way every key but Tab is the input
  // method's and changes nothing here.
  bool HandleKey(Key key);

  // Whether it is editing now (KeyboardFocus decides: it edits while focused).
  bool IsEditing() const noexcept { return editing_; }
  // KeyboardFocus's call when the field gains or loses the focus.
  void SetEditing(bool editing);

  Event<std::string>& onValueChanged() { return onValueChanged_; }

  void OnPointerClick(PointerEventData& eventData) override;

  static void DescribeFields(FieldList<TextField>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;
  // Places the text again when the field was laid out anew (a resized or turned screen).
  void Update() override;

 private:
  // Cleans, cuts and stores `text` with the caret at its end; whether the value changed.
  bool Store(std::string_view text);
  std::size_t Room() const;
  void Edited(const std::string& before);
  void MoveTo(std::size_t caret);
  // Shows the value, the composition, the caret and the placeholder as they are now.
  void Refresh();
  // Sets the label up for editing and makes the caret and the underline on it.
  void AdoptLabel();
  float Measure(std::string_view text) const;
  // The character boundary nearest to `x` canvas units from the label's left edge.
  std::size_t CaretNear(float x) const;

  std::string value_;
  int maxLength_ = 0;
  bool interactable_ = true;
  Ref<Text> textComponent_;
  Ref<Text> placeholder_;

  std::size_t caret_ = 0;
  std::string composition_;
  int compositionCaret_ = 0;
  bool editing_ = false;
  bool awake_ = false;
  // How far the label is moved left to keep the caret in view, and where it was authored.
  float scroll_ = 0;
  float labelX_ = 0;
  // The field's and the label's rects the text was last placed for.
  Rect placedField_{};
  float placedWidth_ = 0;
  Ref<Object> caretMark_;
  Ref<Object> compositionMark_;
  Event<std::string> onValueChanged_;
};

}  // namespace platform
