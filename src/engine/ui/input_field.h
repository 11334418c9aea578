// InputField: one line (or several) of text the player types: caret, editing keys, select-all,
// copy, cut and paste through the event system's clipboard, password masking and character filters.
#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, Password, IntegerNumber, DecimalNumber };
  enum class LineType { SingleLine, MultiLine };

  Weak<Text> textComponent;   // shows the text (markup off); its object scrolls sideways in one-line fields
  Weak<Text> placeholder;     // shown while the text is empty
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;     // code points; 0: no limit
  char32_t maskCharacter = U'\u2022';
  Color caretColor = Color::Hex(0x2457D6);

  Event<const std::string&> onValueChanged;  // after every edit
  Event<const std::string&> onSubmit;        // Enter in a one-line field
  Event<const std::string&> onEndEdit;       // Enter, or focus leaving the field

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text);               // filtered and limited; raises onValueChanged
  void SetTextWithoutNotify(std::string_view text);
  // Types text at the caret (replacing the whole text after select-all), filtered and limited.
  void Insert(std::string_view text);
  size_t CaretPosition() const { return caret_; }    // in code points
  void SetCaretPosition(size_t position);
  bool IsAllSelected() const { return selectAll_; }
  std::string DisplayText() const;                    // the text as shown (masked for passwords)

  bool OnKey(Key key, KeyMods mods) override;
  void OnTextInput(std::string_view utf8) override;
  bool AcceptsTextInput() const override { return true; }
  void OnFocusChanged(bool focused) override;
  void OnPointerClick(const PointerEvent& event) override;
  void Draw(Renderer& renderer, const DrawContext& context) override;
  bool VisualHash(uint64_t& h) const override;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  std::string Filter(std::string_view text) const;
  void Replace(std::string text, size_t caret, bool notify);
  void Refresh();
  float CaretOffset(size_t position) const;  // pixels from the text's left edge, one-line fields
  std::string text_;
  size_t caret_ = 0;
  bool selectAll_ = false;
  float scroll_ = 0;        // how far a long one-line text is moved left, in reference units
  double caretShownAt_ = 0;
};

}  // namespace Engine
