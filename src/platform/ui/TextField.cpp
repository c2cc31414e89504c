/*
 * Edits one line of text that a separate Text label draws. value_ is the text itself, and
 * composition_ is what an input method is still forming at caret_, a byte offset into value_. Text
 * that is set, typed or pasted goes through CleanLine and the length limit before it enters
 * value_. Edits end in Edited, which refreshes the view and then tells listeners if the value
 * differs. Refresh derives the label, placeholder, scroll and marks from that state, and does
 * nothing until Awake has run.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Layout.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBoundaries.h"
#include "platform/ui/TextInput.h"

namespace platform {
namespace {

// The caret's width and the underline's height, in font sizes.
constexpr float kCaretWidth = 0.07f;
constexpr float kMarkHeight = 0.06f;

// Makes a hidden bar as a child of the label, so it moves along when the label scrolls. The anchor
// at the label's left edge lets Refresh place it by measured text width, and with raycasts off it
// takes no clicks from the field.
Object& Mark(Object& label, const char* name) {
  Object& mark = Object::Create(name, label.GetScene(), &label);
  RectTransform rect;
  rect.anchorMin = rect.anchorMax = {0, 0.5f};
  mark.SetRect(rect);
  mark.AddComponent<Image>().SetRaycastTarget(false);
  mark.SetActive(false);
  return mark;
}

// The byte offset `codePoints` code points into `utf8` (its size when it has fewer).
std::size_t CodePointOffset(std::string_view utf8, int codePoints) {
  int seen = 0;
  for (std::size_t at = 0; at < utf8.size(); ++at)
    if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && seen++ == codePoints) return at;
  return utf8.size();
}

void Show(Object& object, bool shown) {
  if (object.ActiveSelf() != shown) object.SetActive(shown);
}

}  // namespace

TextField* TextField::Editing(Engine& engine) { return KeyboardFocus::Of(engine).EditingField(); }

void TextField::SetText(std::string_view text) {
  CheckAlive();
  // Copied because Store overwrites value_, and Edited needs the old text to tell whether anything
  // changed.
  const std::string before = value_;
  Store(text);
  Edited(before);
}

void TextField::SetTextWithoutNotify(std::string_view text) {
  CheckAlive();
  Store(text);
  Refresh();
}

void TextField::Clear() { SetText(""); }

bool TextField::Store(std::string_view text) {
  // A copy made before value_ changes, so `text` may be a view of value_ itself, as it is when
  // SetMaxLength calls SetText. Cleaning precedes the limit, which needs valid UTF-8.
  std::string clean = text::CleanLine(text);
  if (maxLength_ > 0) clean = std::string(text::LimitCodePoints(clean, static_cast<std::size_t>(maxLength_)));
  composition_.clear();
  compositionCaret_ = 0;
  const bool changed = clean != value_;
  value_ = std::move(clean);
  caret_ = value_.size();
  return changed;
}

void TextField::SetMaxLength(int codePoints) {
  CheckAlive();
  maxLength_ = std::max(codePoints, 0);
  // 0 means no limit. Setting the value again cuts it through Store and reports the change; a
  // value that still fits is left alone, caret included.
  if (maxLength_ > 0 && text::CountCodePoints(value_) > static_cast<std::size_t>(maxLength_)) SetText(value_);
}

void TextField::SetInteractable(bool interactable) {
  CheckAlive();
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  if (!interactable_) SetEditing(false);
}

void TextField::SetCaret(std::size_t byteOffset) {
  CheckAlive();
  // Ends on the last boundary at or before the offset, so an offset inside a character goes to its
  // start and one past the end goes to the end.
  std::size_t at = 0;
  for (std::size_t boundary : text::CharacterBoundaries(value_))
    if (boundary <= byteOffset) at = boundary;
  MoveTo(at);
}

void TextField::MoveTo(std::size_t caret) {
  if (caret == caret_) return;
  caret_ = caret;
  Refresh();
}

std::size_t TextField::Room() const {
  if (maxLength_ <= 0) return std::numeric_limits<std::size_t>::max();
  const std::size_t used = text::CountCodePoints(value_);
  // Tested before subtracting, as the unsigned difference would wrap if the value were already
  // over the limit.
  return used >= static_cast<std::size_t>(maxLength_) ? 0 : static_cast<std::size_t>(maxLength_) - used;
}

void TextField::Insert(std::string_view text) {
  CheckAlive();
  const std::string clean = text::CleanLine(text);
  // Text that is too long is shortened at a character boundary, not refused. `fits` is a view into
  // `clean`, which must live until the insertion below.
  const std::string_view fits = text::LimitCodePoints(clean, Room());
  const std::string before = value_;
  composition_.clear();
  compositionCaret_ = 0;
  value_.insert(caret_, fits);
  caret_ += fits.size();
  Edited(before);
}

void TextField::SetComposition(std::string_view text, int caret) {
  CheckAlive();
  composition_ = text::CleanLine(text);
  // The caret counts code points here, not bytes as caret_ does. The composition is not held to
  // maxLength_ and notifies nobody; both happen when its text comes in through Insert.
  compositionCaret_ = std::clamp(caret, 0, static_cast<int>(text::CountCodePoints(composition_)));
  Refresh();
}

void TextField::Paste() {
  CheckAlive();
  if (Engine::HasCurrent()) Insert(TextInput::Of(Engine::Current()).ReadClipboard());
}

// True means the key is used up here. Tab and Shift+Tab reach the default case and answer false,
// even during a composition.
bool TextField::HandleKey(Key key) {
  CheckAlive();
  // While the input method composes, the keys that edit are its own.
  if (!composition_.empty() && key != Key::Tab && key != Key::ShiftTab) return true;
  switch (key) {
    case Key::Left:
    case Key::Right:
    case Key::Backspace:
    case Key::Delete: {
      const auto boundaries = text::CharacterBoundaries(value_);
      // The first boundary at or after the caret. In "aéb" the boundaries are 0, 1, 3 and 4; with
      // the caret at 3, `previous` is 1 and `next` is 4, so Backspace erases bytes 1 and 2. At
      // either end of the text the range is empty and no change is reported.
      const auto at = std::lower_bound(boundaries.begin(), boundaries.end(), caret_);
      const std::size_t previous = at == boundaries.begin() ? 0 : *std::prev(at);
      // The caret is a boundary, unless typing joined the characters around it (a joiner).
      std::size_t next = value_.size();
      // With the caret inside a joined character, *at is that character's end and so already the
      // next stop.
      if (at != boundaries.end() && *at > caret_) next = *at;
      else if (at != boundaries.end() && std::next(at) != boundaries.end()) next = *std::next(at);
      if (key == Key::Left) MoveTo(previous);
      else if (key == Key::Right) MoveTo(next);
      else {
        const std::string before = value_;
        const std::size_t from = key == Key::Backspace ? previous : caret_;
        const std::size_t to = key == Key::Backspace ? caret_ : next;
        value_.erase(from, to - from);
        caret_ = from;
        Edited(before);
      }
      return true;
    }
    case Key::Home: MoveTo(0); return true;
    case Key::End: MoveTo(value_.size()); return true;
    case Key::Paste: Paste(); return true;
    // Typed spaces come as text; the key itself must press nothing.
    case Key::Space:
    case Key::Enter: return true;
    default: return false;
  }
}

void TextField::Edited(const std::string& before) {
  // Comes before the callback, so that a listener finds the label and caret in step with the
  // value.
  Refresh();
  if (value_ != before) onValueChanged_.Invoke(value_);
}

void TextField::SetEditing(bool editing) {
  if (IsDestroyed()) return;
  // A field that is not interactable cannot start editing, but it can still be told to stop.
  editing = editing && interactable_;
  if (editing == editing_) return;
  editing_ = editing;
  if (!editing_) {
    // An unfinished composition is dropped, not inserted.
    composition_.clear();
    compositionCaret_ = 0;
  }
  if (Engine::HasCurrent()) {
    TextInput& input = TextInput::Of(Engine::Current());
    if (editing_) input.StartEntry(Layout::ScreenRect(GetObject()));
    else input.StopEntry();
  }
  Refresh();
}

void TextField::OnPointerClick(PointerEventData& eventData) {
  if (!interactable_ || !Engine::HasCurrent()) return;
  eventData.Use();
  KeyboardFocus::Of(Engine::Current()).Focus(&GetObject());
  // The label itself is shifted by the scroll, so the distance from its left edge is already a
  // position in the text.
  if (Text* label = textComponent_.TryGet())
    MoveTo(CaretNear(eventData.Position().x - Layout::ScreenRect(label->GetObject()).x));
}

std::size_t TextField::CaretNear(float x) const {
  std::size_t best = 0;
  float distance = std::numeric_limits<float>::infinity();
  for (std::size_t boundary : text::CharacterBoundaries(value_)) {
    const float d = std::fabs(Measure(std::string_view(value_).substr(0, boundary)) - x);
    // On a tie the earlier boundary wins. With boundaries at 0, 10 and 20, a click at 14 picks the
    // one at 10.
    if (d < distance) distance = d, best = boundary;
  }
  return best;
}

float TextField::Measure(std::string_view text) const {
  const Text* label = textComponent_.TryGet();
  // Without a label every width is 0, so CaretNear answers 0.
  if (!label || !Engine::HasCurrent()) return 0;
  return TextInput::Of(Engine::Current()).Measure(text, label->GetFontSize());
}

void TextField::SetTextComponent(Text* label) {
  CheckAlive();
  if (label == textComponent_.TryGet()) return;
  // The marks are children of the old label and would stay behind on it. AdoptLabel makes new
  // ones, or leaves that to Awake if the field is not awake yet.
  for (Ref<Object>* mark : {&caretMark_, &compositionMark_})
    if (Object* object = mark->TryGet()) object->Destroy();
  textComponent_ = label;
  scroll_ = 0;
  AdoptLabel();
  Refresh();
}

void TextField::SetPlaceholder(Text* label) {
  CheckAlive();
  placeholder_ = label;
  Refresh();
}

void TextField::AdoptLabel() {
  Text* label = textComponent_.TryGet();
  if (!awake_ || !label) return;
  // Caret positions are text widths from the label's left edge, which matches the drawing only for
  // one unshrunk line that starts there.
  label->SetAlignment(TextAlignment::MiddleLeft);
  label->SetWrapping(false);
  label->SetFit(TextFit::Overflow);
  // The unscrolled position, from which Refresh subtracts scroll_.
  labelX_ = label->GetObject().Rect().position.x;
  // A mask between the label and the field (a padded viewport) clips it already.
  bool masked = false;
  // Walks up from the label's parent and stops after the field itself, so masks further out do not
  // count.
  for (Object* o = label->GetObject().Parent(); o && !masked; o = o == &GetObject() ? nullptr : o->Parent())
    masked = o->GetComponent<RectMask>() != nullptr;
  if (!masked) GetObject().AddComponent<RectMask>();
  caretMark_ = Mark(label->GetObject(), "Caret");
  compositionMark_ = Mark(label->GetObject(), "Composition");
}

void TextField::Awake() {
  // Set first, because AdoptLabel and Refresh return early without it.
  awake_ = true;
  SetUpdatesOnTreeChanges(true);
  // An authored value obeys the same rules as a typed one.
  Store(std::string(value_));
  AdoptLabel();
  Refresh();
}

void TextField::Update() {
  const Text* label = textComponent_.TryGet();
  // Compares with what Refresh last recorded, so the layout is redone only when the field's
  // rectangle or the label's width differs.
  if (!(Layout::ScreenRect(GetObject()) == placedField_) ||
      (label && Layout::ScreenRect(label->GetObject()).width != placedWidth_))
    Refresh();
}

void TextField::OnDestroy() {
  // Ends the entry directly, since SetEditing does nothing on a destroyed object and would
  // otherwise refresh a field that is going away.
  if (editing_ && Engine::HasCurrent()) TextInput::Of(Engine::Current()).StopEntry();
  editing_ = false;
}

void TextField::Refresh() {
  if (!awake_ || IsDestroyed()) return;
  const std::string_view value = value_;
  const std::string before(value.substr(0, caret_));
  // The composition appears at the caret but is not part of value_ yet.
  const std::string shown = before + composition_ + std::string(value.substr(caret_));
  if (Text* placeholder = placeholder_.TryGet()) Show(placeholder->GetObject(), shown.empty());
  placedField_ = Layout::ScreenRect(GetObject());
  if (editing_ && Engine::HasCurrent()) {
    TextInput& input = TextInput::Of(Engine::Current());
    // Moves the entry area along when the field has moved during editing.
    if (!(input.EntryArea() == placedField_)) input.StartEntry(placedField_);
  }
  Text* label = textComponent_.TryGet();
  if (!label) return;
  label->SetText(shown);
  Object& labelObject = label->GetObject();

  const float fontSize = static_cast<float>(label->GetFontSize());
  const float start = Measure(before);
  const float caretX =
      composition_.empty() ? start : Measure(before + composition_.substr(0, CodePointOffset(composition_, compositionCaret_)));
  const float end = composition_.empty() ? start : Measure(before + composition_);
  // At font size 36 this is 2.52, rounded to 3; smaller fonts still get 2.
  const float caretWidth = std::max(2.0f, std::round(fontSize * kCaretWidth));

  // Sideways so that the caret is in view, and no further than the text needs.
  const float view = Layout::ScreenRect(labelObject).width;
  placedWidth_ = view;
  const float total = Measure(shown);
  // With a view of 100, a caret 3 wide and the caret at the end of text 150 wide, scroll_ becomes
  // 53 and the caret sits at 97. If the text then shrinks to 60, the third test gives -37 and the
  // last step makes it 0, so no empty space stays on the right.
  if (caretX - scroll_ > view - caretWidth) scroll_ = caretX - view + caretWidth;
  if (caretX - scroll_ < 0) scroll_ = caretX;
  if (total - scroll_ < view - caretWidth) scroll_ = total - view + caretWidth;
  scroll_ = std::max(scroll_, 0.0f);
  labelObject.SetPosition({labelX_ - scroll_, labelObject.Rect().position.y});

  const Color color = label->GetColor();
  if (Object* caret = caretMark_.TryGet()) {
    Show(*caret, editing_);
    if (editing_) {
      // Not corrected for the scroll, because the mark is a child of the label moved above.
      caret->SetPosition({caretX, 0});
      caret->SetSize({caretWidth, std::round(fontSize * 1.15f)});
      caret->GetComponent<Image>()->SetColor(color);
    }
  }
  if (Object* mark = compositionMark_.TryGet()) {
    Show(*mark, !composition_.empty());
    if (!composition_.empty()) {
      const float height = std::max(2.0f, std::round(fontSize * kMarkHeight));
      mark->SetPivot({0, 1});
      mark->SetPosition({start, -std::round(fontSize * 0.55f)});
      // The underline spans just the composed text, from the caret's offset to the composition's
      // end.
      mark->SetSize({end - start, height});
      mark->GetComponent<Image>()->SetColor(color);
    }
  }
}

void TextField::DescribeFields(FieldList<TextField>& f) {
  // The authored text enters value_ as it stands; Awake then cleans and limits it.
  f.Field("text", &TextField::value_)
      .Field("maxLength", &TextField::maxLength_)
      .Field("interactable", &TextField::interactable_)
      .Field("textComponent", &TextField::textComponent_)
      .Field("placeholder", &TextField::placeholder_);
}

}  // namespace platform
