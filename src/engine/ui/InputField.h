// InputField: a text box. Clicking it (or submitting it while selected) starts editing: typed
// text arrives through the input facade's text input (UTF-8, any script), with a blinking caret,
// a selection (Shift+arrows, dragging, Ctrl+A), Backspace/Delete, Home/End, a character limit
// and content types (numbers, names, e-mail, hidden passwords). Return submits (or breaks the
// line in a multi-line field), Escape cancels back to the text editing began with, and a click
// elsewhere ends editing.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class Graphic;
class Text;
class InputFieldCaret;

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public ISubmitHandler {
 public:
  enum class e_ContentType : std::uint8_t {
    Standard,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
  };
  enum class e_LineType : std::uint8_t { SingleLine, MultiLineSubmit, MultiLineNewline };

  InputField();
  ~InputField() override;
  static void RegisterType();

  const std::string& GetText() const { return m_text; }
  // Cut to the character limit; tells onValueChanged when it changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  ValueEvent<const std::string&>& OnValueChanged() { return m_onValueChanged; }
  // Editing ended (submitted, cancelled or left), with the text.
  ValueEvent<const std::string&>& OnEndEdit() { return m_onEndEdit; }
  // Return in a single-line (or multi-line submit) field, with the text.
  ValueEvent<const std::string&>& OnSubmit() { return m_onSubmit; }

  // Characters (code points); 0: no limit.
  int CharacterLimit() const { return m_characterLimit; }
  void SetCharacterLimit(int limit);
  e_ContentType ContentType() const { return m_contentType; }
  void SetContentType(e_ContentType type);
  e_LineType LineType() const { return m_lineType; }
  void SetLineType(e_LineType type) { m_lineType = type; }
  bool ReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  Text* TextComponent() const { return m_textComponent.Get(); }
  void SetTextComponent(Text* text);
  Graphic* Placeholder() const { return m_placeholder.Get(); }
  void SetPlaceholder(Graphic* placeholder);

  bool IsFocused() const { return m_focused; }
  void ActivateInputField();
  void DeactivateInputField();
  // Caret and selection as code-point indices (the selection runs between the two).
  int CaretPosition() const { return m_caret; }
  int SelectionAnchor() const { return m_anchor; }
  void SetCaretPosition(int position);
  void SelectAll();

  // The caret graphic's look.
  const Color& CaretColor() const { return m_caretColor; }
  const Color& SelectionColor() const { return m_selectionColor; }
  float CaretWidth() const { return m_caretWidth; }
  // Whether the caret shows at this moment of its blink.
  bool CaretVisible() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void Start() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class InputFieldCaret;
  void Set(const std::string& text, bool notify);
  void UpdateLabel();
  std::string DisplayText() const;
  bool Accepts(char32_t c, int position) const;
  void Insert(std::u32string_view characters);
  void DeleteSelection();
  void Backspace();
  void DeleteForward();
  void MoveCaret(int position, bool extend);
  int IndexAt(const Vector2& screenPoint);
  void EnsureCaret();
  void Edited();
  void Finish(bool cancel);

  Ref<Text> m_textComponent;
  Ref<Graphic> m_placeholder;
  std::string m_text;
  int m_characterLimit = 0;
  e_ContentType m_contentType = e_ContentType::Standard;
  e_LineType m_lineType = e_LineType::SingleLine;
  bool m_readOnly = false;
  float m_caretBlinkRate = 0.85f;  // blinks per second
  float m_caretWidth = 2.0f;
  Color m_caretColor{0.2f, 0.2f, 0.2f, 1.0f};
  Color m_selectionColor{0.66f, 0.81f, 1.0f, 0.6f};
  ValueEvent<const std::string&> m_onValueChanged;
  ValueEvent<const std::string&> m_onEndEdit;
  ValueEvent<const std::string&> m_onSubmit;

  std::u32string m_codes;  // m_text as code points while editing
  std::string m_original;  // the text when editing began (Escape returns to it)
  bool m_focused = false;
  int m_caret = 0;
  int m_anchor = 0;
  float m_blinkStart = 0.0f;
  Ref<InputFieldCaret> m_caretGraphic;
  // Held-key repeat for the editing keys (real seconds).
  int m_repeatKey = -1;
  float m_repeatNext = 0.0f;
};

}  // namespace engine
