/*
 * Edits a line or block of text held twice: as UTF-8 in m_text and as code points in m_codes,
 * which the caret and anchor index. Each frame while focused, OnUpdateSelected turns typed text
 * and keys into Insert, Backspace, DeleteForward and MoveCaret; the edits end in Edited, which
 * writes m_text back, refreshes the label and notifies. Text set from code goes through Set
 * instead. ActivateInputField and Finish bracket an editing session, and a caret graphic on a
 * child of the text draws from the same indices.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

// Draws an input field's caret and selection over its text, in the text's own coordinates.
class InputFieldCaret final : public Graphic {
 public:
  Ref<InputField> owner;

 protected:
  // Draws one quad per selected character when caret and anchor differ, otherwise a single caret
  // bar. An unfocused field, or a text without laid out characters, draws nothing.
  void OnPopulateMesh(UiMesh& mesh, const Rect& /*rect*/) override {
    InputField* field = owner.Get();
    Text* text = field ? field->TextComponent() : nullptr;
    if (!field || !text || !field->IsFocused()) return;
    const TextGenerator& layout = text->Layout();
    const auto& positions = layout.CharPositions();
    const auto& lines = layout.Lines();
    if (positions.empty() || lines.empty()) return;
    const int last = static_cast<int>(positions.size()) - 1;
    const Rect none(0.0f, 0.0f, 0.0f, 0.0f);
    mesh.UseTexture(nullptr);
    // The indices count the field's code points, so they are clamped to the positions the layout
    // really has. Caret 4 and anchor 1 give from = 1 and to = 4, which highlights characters 1, 2
    // and 3.
    const int from = std::clamp(std::min(field->CaretPosition(), field->SelectionAnchor()), 0, last);
    const int to = std::clamp(std::max(field->CaretPosition(), field->SelectionAnchor()), 0, last);
    if (from != to) {
      const Color32 color(field->SelectionColor());
      for (int i = from; i < to; ++i) {
        const TextCharPosition& p = positions[static_cast<std::size_t>(i)];
        const TextLine& line =
            lines[static_cast<std::size_t>(std::clamp(p.line, 0, static_cast<int>(lines.size()) - 1))];
        // Characters without an advance have no width to highlight and are skipped.
        const float width = p.advance > 0.0f ? p.advance : 0.0f;
        if (width <= 0.0f) continue;
        mesh.AddQuad(Rect(p.x, line.baseline - line.descent, width, line.ascent + line.descent), none, color);
      }
    } else if (field->CaretVisible()) {
      const TextCharPosition& p = positions[static_cast<std::size_t>(from)];
      const TextLine& line = lines[static_cast<std::size_t>(std::clamp(p.line, 0, static_cast<int>(lines.size()) - 1))];
      // The bar is centred on the character's left edge: at x = 10 with a width of 2 it covers 9
      // to 11.
      mesh.AddQuad(Rect(p.x - field->CaretWidth() * 0.5f, line.baseline - line.descent, field->CaretWidth(),
                        line.ascent + line.descent),
                   none, Color32(field->CaretColor()));
    }
  }
};

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Letters of any script: anything past ASCII that is not punctuation we know of counts.
bool IsLetter(char32_t c) { return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000); }

bool ShiftHeld() { return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift); }
bool ControlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }

// Seconds a key is held before it repeats, then the least time between repeats.
constexpr float c_RepeatDelay = 0.5f;
constexpr float c_RepeatInterval = 0.05f;

}  // namespace

InputField::InputField() = default;
// A field destroyed while focused still has to end the text input it started; onEndEdit is not
// raised here.
InputField::~InputField() {
  if (m_focused) Input::StopTextInput();
}

void InputField::RegisterType() {
  // The numbers follow the declaration order of the enumerators, which have no explicit values, so
  // reordering the enum means changing this table too.
  TypeRegistry::RegisterEnum<e_ContentType>("InputField.e_ContentType", {{"Standard", 0},
                                                                         {"IntegerNumber", 1},
                                                                         {"DecimalNumber", 2},
                                                                         {"Alphanumeric", 3},
                                                                         {"Name", 4},
                                                                         {"EmailAddress", 5},
                                                                         {"Password", 6},
                                                                         {"Pin", 7}});
  TypeRegistry::RegisterEnum<e_LineType>("InputField.e_LineType",
                                         {{"SingleLine", 0}, {"MultiLineSubmit", 1}, {"MultiLineNewline", 2}});
  TypeRegistry::Register<InputField>("InputField")
      .Base<Selectable>()
      .Field("textComponent", &InputField::m_textComponent)
      .Field("placeholder", &InputField::m_placeholder)
      .Field("text", &InputField::m_text)
      .Field("characterLimit", &InputField::m_characterLimit)
      .Field("contentType", &InputField::m_contentType)
      .Field("lineType", &InputField::m_lineType)
      .Field("readOnly", &InputField::m_readOnly)
      .Field("caretBlinkRate", &InputField::m_caretBlinkRate)
      .Field("caretWidth", &InputField::m_caretWidth)
      .Field("caretColor", &InputField::m_caretColor)
      .Field("selectionColor", &InputField::m_selectionColor)
      .Field("onValueChanged", &InputField::m_onValueChanged)
      .Field("onEndEdit", &InputField::m_onEndEdit)
      .Field("onSubmit", &InputField::m_onSubmit)
      .Method("SetText", &InputField::SetText)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

// The text field can be filled through reflection without passing Set, so the code points are
// decoded here before anything indexes them.
void InputField::Start() {
  m_codes = Utf8::Decode(m_text);
  EnsureCaret();
  UpdateLabel();
}

// Editing ends, with its onEndEdit, before the base class handles the disable.
void InputField::OnDisable() {
  Finish(false);
  Selectable::OnDisable();
}

void InputField::SetTextComponent(Text* text) {
  m_textComponent.Reset(text);
  EnsureCaret();
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  m_placeholder.Reset(placeholder);
  UpdateLabel();
}

// Creates the caret object once, as a child of the text. It does nothing without a text component
// or when a caret already exists, so callers may repeat it freely.
void InputField::EnsureCaret() {
  Text* text = m_textComponent.Get();
  if (!text || m_caretGraphic) return;
  GameObject* object = GameObject::Create("Caret", &text->GetTransform());
  auto* rect = object->AddComponent<RectTransform>();
  // The caret covers the text exactly, pivot and all, so text coordinates are its own.
  if (const RectTransform* textRect = text->GetRectTransform()) rect->SetPivot(textRect->Pivot());
  // Anchors at the parent's corners with a zero size delta stretch the caret over the whole text
  // rectangle and keep it there when that resizes.
  rect->SetAnchors(Vector2::Zero(), Vector2::One());
  rect->SetSizeDelta(Vector2::Zero());
  rect->SetAnchoredPosition(Vector2::Zero());
  auto* caret = object->AddComponent<InputFieldCaret>();
  caret->owner.Reset(this);
  // The caret lies over the text, so it must not take pointer hits meant for the field.
  caret->SetRaycastTarget(false);
  m_caretGraphic.Reset(caret);
}

std::string InputField::DisplayText() const {
  if (m_contentType == e_ContentType::Password || m_contentType == e_ContentType::Pin) {
    // One asterisk per code point, not per byte, keeps the layout's character indices in step with
    // m_codes: a two-byte letter still shows as one asterisk.
    return std::string(Utf8::Length(m_text), '*');
  }
  return m_text;
}

void InputField::UpdateLabel() {
  if (Text* text = m_textComponent.Get()) {
    // With rich text on, typed tags would be read as markup instead of shown, and character
    // indices would no longer match the code points.
    text->SetRichText(false);
    text->SetText(DisplayText());
  }
  if (Graphic* placeholder = m_placeholder.Get()) placeholder->SetEnabled(m_text.empty());
  if (InputFieldCaret* caret = m_caretGraphic.Get()) caret->SetVerticesDirty();
}

// A negative limit becomes 0, meaning none. Running the current text through Set applies the new
// limit at once: "hello" under a limit of 3 becomes "hel" and raises onValueChanged.
void InputField::SetCharacterLimit(int limit) {
  m_characterLimit = limit < 0 ? 0 : limit;
  Set(m_text, true);
}

void InputField::SetContentType(e_ContentType type) {
  m_contentType = type;
  UpdateLabel();
}

void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

// Replaces the whole text from code. Only the character limit applies here; Accepts filters what
// Insert adds. The limit counts code points, so the cut is made on the decoded form and never
// splits a UTF-8 sequence.
void InputField::Set(const std::string& text, bool notify) {
  std::u32string codes = Utf8::Decode(text);
  if (m_characterLimit > 0 && codes.size() > static_cast<std::size_t>(m_characterLimit)) {
    codes.resize(static_cast<std::size_t>(m_characterLimit));
  }
  std::string cut = Utf8::Encode(codes);
  // Unchanged text raises no event, but the label is still refreshed.
  if (cut == m_text) {
    UpdateLabel();
    return;
  }
  m_text = std::move(cut);
  m_codes = std::move(codes);
  const int size = static_cast<int>(m_codes.size());
  // A shorter text may leave the caret or anchor past its end, where later erases and inserts
  // would go out of range.
  m_caret = std::min(m_caret, size);
  m_anchor = std::min(m_anchor, size);
  UpdateLabel();
  if (notify) m_onValueChanged.Invoke(m_text);
}

// The caret shows during the first half of each blink period. At 0.85 blinks per second the period
// is about 1.18 s, so it is on for about 0.59 s. A rate of 0 or less keeps it lit. Edits and caret
// moves reset m_blinkStart, which makes the caret visible right after them.
bool InputField::CaretVisible() const {
  if (!m_focused) return false;
  if (m_caretBlinkRate <= 0.0f) return true;
  const float period = 1.0f / m_caretBlinkRate;
  return std::fmod(Time::UnscaledTime() - m_blinkStart, period) < period * 0.5f;
}

// Begins a session: keeps the text for Escape and puts the caret at the end. It is ignored when
// already focused, so a repeated call cannot overwrite m_original.
void InputField::ActivateInputField() {
  if (m_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
  m_focused = true;
  m_original = m_text;
  m_codes = Utf8::Decode(m_text);
  m_caret = m_anchor = static_cast<int>(m_codes.size());
  m_blinkStart = Time::UnscaledTime();
  EnsureCaret();
  Input::StartTextInput();
  UpdateLabel();
}

void InputField::DeactivateInputField() { Finish(false); }

// Ends a session for submit, cancel, deselect and disable alike. Clearing m_focused first makes a
// nested call from a listener return at once, so onEndEdit is raised once per session. On cancel,
// onValueChanged comes before onEndEdit if the text differs from the original.
void InputField::Finish(bool cancel) {
  if (!m_focused) return;
  m_focused = false;
  Input::StopTextInput();
  if (cancel) Set(m_original, true);
  // Dropping the selection leaves the caret where it was.
  m_anchor = m_caret;
  UpdateLabel();
  m_onEndEdit.Invoke(m_text);
}

void InputField::SetCaretPosition(int position) {
  m_caret = m_anchor = std::clamp(position, 0, static_cast<int>(m_codes.size()));
  m_blinkStart = Time::UnscaledTime();
  if (InputFieldCaret* caret = m_caretGraphic.Get()) caret->SetVerticesDirty();
}

void InputField::SelectAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(m_codes.size());
  if (InputFieldCaret* caret = m_caretGraphic.Get()) caret->SetVerticesDirty();
}

// Moves the caret within 0 to the text's length. With extend the anchor stays: anchor 2 and a move
// to 5 select characters 2 to 4. Without it the selection collapses onto the caret.
void InputField::MoveCaret(int position, bool extend) {
  m_caret = std::clamp(position, 0, static_cast<int>(m_codes.size()));
  if (!extend) m_anchor = m_caret;
  m_blinkStart = Time::UnscaledTime();
  if (InputFieldCaret* caret = m_caretGraphic.Get()) caret->SetVerticesDirty();
}

// Decides whether a typed character may enter at the given position, judged against the text
// already in m_codes. Number types take a minus only at the start and only if none is there yet;
// decimals take a single point.
bool InputField::Accepts(char32_t c, int position) const {
  // The line break is decided before the control character test, which would otherwise refuse it.
  if (c == U'\n') return m_lineType == e_LineType::MultiLineNewline;
  if (c < 0x20 || c == 0x7F) return false;
  switch (m_contentType) {
    case e_ContentType::Standard:
    case e_ContentType::Password:
      return true;
    case e_ContentType::IntegerNumber:
      return IsDigit(c) || (c == U'-' && position == 0 && (m_codes.empty() || m_codes[0] != U'-'));
    case e_ContentType::DecimalNumber:
      if (c == U'.') return m_codes.find(U'.') == std::u32string::npos;
      return IsDigit(c) || (c == U'-' && position == 0 && (m_codes.empty() || m_codes[0] != U'-'));
    case e_ContentType::Pin:
      return IsDigit(c);
    case e_ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c);
    case e_ContentType::Name:
      return IsLetter(c) || c == U' ' || c == U'\'' || c == U'-' || c == U'.';
    case e_ContentType::EmailAddress:
      return c < 0x7F && c != U' ' && c != U'"' && c != U'<' && c != U'>' && c != U'(' && c != U')' && c != U',' &&
             c != U';' && c != U'\\';
  }
  return false;
}

// Removes the selected range from m_codes only; the caller must run Edited to bring m_text and the
// label up to date.
void InputField::DeleteSelection() {
  if (m_caret == m_anchor) return;
  const int from = std::min(m_caret, m_anchor);
  const int to = std::max(m_caret, m_anchor);
  m_codes.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  m_caret = m_anchor = from;
}

// Replaces the selection with the accepted characters and notifies once for the whole batch. With
// "abcd" and a limit of 5, inserting "xyz" at the end adds only "x".
void InputField::Insert(std::u32string_view characters) {
  if (m_readOnly || characters.empty()) return;
  const bool hadSelection = m_caret != m_anchor;
  // The selection goes first, so its room counts towards the limit and Accepts sees the text
  // without it.
  DeleteSelection();
  // Removing a selection is a change by itself, even if every new character is then refused.
  bool changed = hadSelection;
  for (char32_t c : characters) {
    if (m_characterLimit > 0 && m_codes.size() >= static_cast<std::size_t>(m_characterLimit)) break;
    // A refused character is skipped and the rest still tried, while reaching the limit ends the
    // loop.
    if (!Accepts(c, m_caret)) continue;
    m_codes.insert(m_codes.begin() + m_caret, c);
    ++m_caret;
    changed = true;
  }
  m_anchor = m_caret;
  if (changed) Edited();
}

void InputField::Backspace() {
  if (m_readOnly) return;
  if (m_caret != m_anchor) {
    DeleteSelection();
  } else if (m_caret > 0) {
    m_codes.erase(static_cast<std::size_t>(m_caret - 1), 1);
    m_anchor = --m_caret;
  } else {
    // Nothing stands before the caret, so no change is reported.
    return;
  }
  Edited();
}

void InputField::DeleteForward() {
  if (m_readOnly) return;
  if (m_caret != m_anchor) {
    DeleteSelection();
  } else if (m_caret < static_cast<int>(m_codes.size())) {
    m_codes.erase(static_cast<std::size_t>(m_caret), 1);
  } else {
    return;
  }
  Edited();
}

// Must follow each change to m_codes made by typing or deleting. m_text is encoded before the
// label and listeners read it.
void InputField::Edited() {
  m_text = Utf8::Encode(m_codes);
  m_blinkStart = Time::UnscaledTime();
  UpdateLabel();
  m_onValueChanged.Invoke(m_text);
}

// Finds the caret index nearest a screen point: first the line by height, then the closest
// character edge by x. If the point cannot be mapped to the text's rectangle, the caret stays
// where it is.
int InputField::IndexAt(const Vector2& screenPoint) {
  Text* text = m_textComponent.Get();
  const RectTransform* rect = text ? text->GetRectTransform() : nullptr;
  Vector2 local;
  if (!rect || !rect->ScreenPointToLocal(screenPoint, local)) return m_caret;
  const TextGenerator& layout = text->Layout();
  const auto& lines = layout.Lines();
  const auto& positions = layout.CharPositions();
  if (lines.empty() || positions.empty()) return 0;
  // Lines run from top to bottom with y pointing up, so the first line whose bottom is not above
  // the point wins. A point above the text picks the first line, one below it the last.
  std::size_t lineIndex = lines.size() - 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (local.y >= lines[i].top - lines[i].height) {
      lineIndex = i;
      break;
    }
  }
  const TextLine& line = lines[lineIndex];
  int best = static_cast<int>(line.firstChar);
  float bestDistance = 1e30f;
  // endChar is included so that the caret can land after the line's last character. With edges at
  // 10 and 20, a press at 14 picks the first; a tie keeps the earlier index.
  for (std::uint32_t i = line.firstChar; i <= line.endChar && i < positions.size(); ++i) {
    const float distance = Mathf::Abs(positions[i].x - local.x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return std::clamp(best, 0, static_cast<int>(m_codes.size()));
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  Finish(false);
  Selectable::OnDeselect(data);
}

void InputField::OnPointerDown(PointerEventData& data) {
  if (!data.IsPrimary() || !IsInteractable()) return;
  Selectable::OnPointerDown(data);
  // Read before the selection changes, since selecting the object can activate the field through
  // OnSelect. Shift then extends only a selection in a field that was already being edited.
  const bool wasFocused = m_focused;
  // A text box takes the focus from a press whatever the event system's selection policy.
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&GetGameObject());
  if (!m_focused) ActivateInputField();
  // Comes after activation, which puts the caret at the end of the text.
  MoveCaret(IndexAt(data.position), wasFocused && ShiftHeld());
}

void InputField::OnBeginDrag(PointerEventData& data) {
  if (!data.IsPrimary() || !m_focused) return;
}

void InputField::OnDrag(PointerEventData& data) {
  if (!data.IsPrimary() || !m_focused) return;
  // The anchor stays where the press put it, so the selection follows the pointer.
  MoveCaret(IndexAt(data.position), true);
}

void InputField::OnEndDrag(PointerEventData&) {}

void InputField::OnSubmit(BaseEventData& data) {
  if (!m_focused) ActivateInputField();
  data.Use();
}

// Handles one frame of input while focused: Tab, Escape, typed text, then the editing keys. Tab
// returns before the event is marked used; everything else consumes it.
void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!m_focused) return;
  // Tab leaves the field for the next control.
  if (Input::GetKeyDown(KeyCode::Tab)) return;
  data.Use();
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Finish(true);
    return;
  }
  const std::string& typed = Input::InputString();
  // Plain characters are gathered and inserted together, but flushed before a backspace or return
  // so the typed order holds: "ab", backspace, "c" gives "ac".
  std::u32string batch;
  std::size_t offset = 0;
  while (offset < typed.size()) {
    const char32_t c = Utf8::Next(typed, offset);
    if (c == U'\b') {
      Insert(batch);
      batch.clear();
      Backspace();
    } else if (c == U'\n' || c == U'\r') {
      Insert(batch);
      batch.clear();
      if (m_lineType == e_LineType::MultiLineNewline) {
        Insert(U"\n");
      } else {
        // Submit listeners run while the field is still focused; onEndEdit follows from Finish.
        // Any typed characters after the return are dropped.
        m_onSubmit.Invoke(m_text);
        Finish(false);
        return;
      }
    } else {
      batch.push_back(c);
    }
  }
  Insert(batch);

  // Editing keys, repeating while held.
  const float now = Time::UnscaledTime();
  // True on the press, then again after the delay and at each interval while held: a key pressed
  // at 10.0 s fires at 10.0, 10.5 and about 10.55. It fires at most once per frame, and only the
  // key pressed last repeats.
  auto pressed = [&](KeyCode key) {
    const int k = static_cast<int>(key);
    if (Input::GetKeyDown(key)) {
      m_repeatKey = k;
      m_repeatNext = now + c_RepeatDelay;
      return true;
    }
    if (m_repeatKey == k && Input::GetKey(key) && now >= m_repeatNext) {
      m_repeatNext = now + c_RepeatInterval;
      return true;
    }
    return false;
  };
  const bool shift = ShiftHeld();
  const bool control = ControlHeld();
  if (control && Input::GetKeyDown(KeyCode::A)) SelectAll();
  if (pressed(KeyCode::LeftArrow)) {
    // Without Shift a selection collapses to its left end. With Control the caret skips spaces,
    // then a word: from 6 in "ab cd " it goes to 5, then to 3. MoveCaret clamps a step below 0.
    int target = m_caret;
    if (m_caret != m_anchor && !shift) {
      target = std::min(m_caret, m_anchor);
    } else if (control) {
      while (target > 0 && m_codes[static_cast<std::size_t>(target - 1)] == U' ') --target;
      while (target > 0 && m_codes[static_cast<std::size_t>(target - 1)] != U' ') --target;
    } else {
      target = m_caret - 1;
    }
    MoveCaret(target, shift);
  }
  if (pressed(KeyCode::RightArrow)) {
    const int size = static_cast<int>(m_codes.size());
    // Mirrors the left arrow, but skips the word first and then the spaces: from 0 in "ab cd"
    // Control moves to 2, then to 3, the start of the next word.
    int target = m_caret;
    if (m_caret != m_anchor && !shift) {
      target = std::max(m_caret, m_anchor);
    } else if (control) {
      while (target < size && m_codes[static_cast<std::size_t>(target)] != U' ') ++target;
      while (target < size && m_codes[static_cast<std::size_t>(target)] == U' ') ++target;
    } else {
      target = m_caret + 1;
    }
    MoveCaret(target, shift);
  }
  if (pressed(KeyCode::Home)) MoveCaret(0, shift);
  if (pressed(KeyCode::End)) MoveCaret(static_cast<int>(m_codes.size()), shift);
  if (pressed(KeyCode::Delete)) DeleteForward();
}

void InputField::Update() {
  Selectable::Update();
  // The caret blinks: its mesh follows.
  if (m_focused) {
    // Visibility depends on time alone, so nothing else would redraw the caret between edits.
    if (InputFieldCaret* caret = m_caretGraphic.Get()) caret->SetVerticesDirty();
  }
}

}  // namespace engine
