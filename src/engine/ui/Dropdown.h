// Dropdown: a button that shows the chosen option and, when clicked (or submitted), opens the
// list of options over everything else (its own canvas on top, with a click-catcher behind it
// that closes the list). Choosing an option sets the value and tells the listeners; setting the
// value from code can be silent. The list is built from the dropdown's look fields (row height,
// colours, the caption's font), and scrolls when it is taller than listMaxHeight.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
 public:
  struct OptionData {
    std::string text;
    ResourceRef<Sprite> image;
  };
  // Sorting order of an opened list: above every screen.
  static constexpr int c_ListSortingOrder = 30000;

  ~Dropdown() override;
  static void RegisterType();

  const std::vector<OptionData>& Options() const { return m_options; }
  void SetOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int Value() const { return m_value; }
  // Clamped to the options; tells onValueChanged when it changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  ValueEvent<int>& OnValueChanged() { return m_onValueChanged; }
  // Shows the chosen option's text (and image) on the caption.
  void RefreshShownValue();

  Text* CaptionText() const { return m_captionText.Get(); }
  void SetCaptionText(Text* text);

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(m_list); }
  // The opened list's root (for tests and styling), or nullptr.
  GameObject* ListObject() const { return m_list.Get(); }

  void OnPointerClick(PointerEventData& data) override;
  void OnSubmit(BaseEventData& data) override;
  void OnCancel(BaseEventData& data) override;
  void Start() override;
  void OnDisable() override;

  // An option row of the opened list was chosen.
  void ChooseItem(int index);

 private:
  void Set(int value, bool notify);

  Ref<Text> m_captionText;
  Ref<Image> m_captionImage;
  std::vector<OptionData> m_options;
  int m_value = 0;
  ValueEvent<int> m_onValueChanged;
  // The look of the opened list.
  float m_itemHeight = 40.0f;
  float m_listMaxHeight = 300.0f;
  ResourceRef<Sprite> m_listSprite;
  Color m_listColor = Color::White();
  Color m_itemColor{1.0f, 1.0f, 1.0f, 0.0f};
  Color m_itemHighlightColor{0.8f, 0.85f, 0.9f, 1.0f};
  Color m_itemCheckedColor{0.85f, 0.88f, 0.92f, 1.0f};
  Color m_itemTextColor = Color::Black();
  float m_itemFontSize = 0.0f;  // 0: the caption's size

  Ref<GameObject> m_list;
  Ref<GameObject> m_blocker;
};

}  // namespace engine
