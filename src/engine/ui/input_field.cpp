/*
 * Edits a text held as UTF-8, with the caret counted in code points, and shows it through a
 * separate Text component. Typing and pasting go through Insert, which filters and limits the
 * input; Insert, deletions and the SetText methods all end in Replace, which stores the text,
 * places the caret, refreshes the display and then raises onValueChanged. LateUpdate scrolls a
 * one-line text to keep the caret in view, and Draw paints the caret over the result. Layout
 * positions are in canvas units, while font measurements are in pixels, so Display::Scale converts
 * between them.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/render/layout.h"
#include "engine/render/renderer.h"
#include "engine/render/utf8.h"
#include "engine/time.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t pos = 0; pos < s.size();) out += Utf8::Next(s, pos);
  return out;
}

std::string Encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) Utf8::Append(out, c);
  return out;
}

// Picks the font at its size in pixels, so widths measured with it are pixels too: size 14 at
// scale 1.5 gives 21. The size never falls below 1.
Font& FontOf(const Text& text, float pixelScale) {
  return Fonts::Get({text.bold, text.italic}, std::max(1, static_cast<int>(std::lround(text.fontSize * pixelScale))),
                    text.family.empty() ? Fonts::kDefaultFamily : std::string_view(text.family));
}

}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  if (GetObject() && !GetObject()->GetComponent<RectMask>()) GetObject()->AddComponent<RectMask>();
  Refresh();
}

// Number fields judge sign and point by what has been kept so far, not by the raw input: "a-5"
// becomes "-5", "1,5" becomes "1.5" and "1.2.3" becomes "1.23". Filtering a result again leaves it
// unchanged, which Insert relies on.
std::string InputField::Filter(std::string_view text) const {
  std::u32string in = Decode(text), out;
  bool multi = lineType == LineType::MultiLine;
  for (char32_t c : in) {
    if (c == '\r') continue;
    if (c == '\n' && !multi) continue;
    if ((c < 0x20 && c != '\n') || c == 0x7F) continue;
    if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
      bool digit = c >= '0' && c <= '9';
      bool sign = c == '-' && out.empty();
      bool point = contentType == ContentType::DecimalNumber && (c == '.' || c == ',') &&
                   out.find(U'.') == std::u32string::npos;
      if (!digit && !sign && !point) continue;
      if (point) c = '.';
    }
    out += c;
  }
  return Encode(out);
}

// Expects filtered text and applies the length limit itself, then holds the caret within what is
// left: "abcdefg" with limit 5 and caret 7 becomes "abcde" with caret 5.
void InputField::Replace(std::string text, size_t caret, bool notify) {
  std::u32string chars = Decode(text);
  if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit)) chars.resize(characterLimit);
  std::string limited = Encode(chars);
  bool changed = limited != text_;
  text_ = std::move(limited);
  caret_ = std::min(caret, chars.size());
  selectAll_ = false;
  caretShownAt_ = Time::unscaledTime;
  Refresh();
  // Raised last, so a listener that reads the field sees the new text and caret. Storing the same
  // text again raises nothing.
  if (changed && notify) onValueChanged.Raise(text_);
}

void InputField::SetText(std::string_view text) {
  std::string filtered = Filter(text);
  Replace(filtered, Utf8::Length(filtered), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  std::string filtered = Filter(text);
  Replace(filtered, Utf8::Length(filtered), false);
}

void InputField::SetCaretPosition(size_t position) {
  caret_ = std::min(position, Utf8::Length(text_));
  selectAll_ = false;
  caretShownAt_ = Time::unscaledTime;
}

void InputField::Insert(std::string_view typed) {
  std::string add = Filter(typed);
  if (add.empty()) return;
  std::u32string chars = selectAll_ ? std::u32string() : Decode(text_);
  size_t caret = selectAll_ ? 0 : std::min(caret_, chars.size());
  std::u32string insert = Decode(add);
  if (characterLimit > 0) {
    // Trims the new characters rather than the end of the text, so what follows the caret
    // survives: with limit 10 and 8 characters present, two more fit.
    size_t room = chars.size() >= static_cast<size_t>(characterLimit) ? 0 : characterLimit - chars.size();
    if (insert.size() > room) insert.resize(room);
  }
  if (contentType == ContentType::IntegerNumber || contentType == ContentType::DecimalNumber) {
    // A sign only at the very start, one decimal point in all.
    std::u32string merged = chars.substr(0, caret) + insert + chars.substr(caret);
    // Filter saw the typed part alone, where a leading "-" is fine. Checking the merged text
    // catches it elsewhere: "-" typed inside "12" gives "1-2", which filters to "12", so the whole
    // insertion is refused.
    if (Filter(Encode(merged)) != Encode(merged)) return;
  }
  chars.insert(caret, insert);
  Replace(Encode(chars), caret + insert.size(), true);
}

// Puts one mask character for each code point, so a caret position means the same in the stored
// and the shown text.
std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  std::string out;
  for (size_t i = 0, n = Utf8::Length(text_); i < n; ++i) Utf8::Append(out, maskCharacter);
  return out;
}

// Returns true for a key the field has used. After select-all, Left and Right collapse to the
// start or end instead of moving by one, and Backspace or Delete empties the text.
bool InputField::OnKey(Key key, KeyMods mods) {
  std::u32string chars = Decode(text_);
  size_t n = chars.size();
  switch (key) {
    case Key::Left:
      SetCaretPosition(selectAll_ ? 0 : (caret_ > 0 ? caret_ - 1 : 0));
      return true;
    case Key::Right:
      SetCaretPosition(selectAll_ ? n : std::min(caret_ + 1, n));
      return true;
    case Key::Home: SetCaretPosition(0); return true;
    case Key::End: SetCaretPosition(n); return true;
    case Key::Backspace:
      if (selectAll_) Replace("", 0, true);
      else if (caret_ > 0) {
        chars.erase(caret_ - 1, 1);
        Replace(Encode(chars), caret_ - 1, true);
      }
      return true;
    case Key::Delete:
      if (selectAll_) Replace("", 0, true);
      else if (caret_ < n) {
        chars.erase(caret_, 1);
        Replace(Encode(chars), caret_, true);
      }
      return true;
    case Key::Space: return true;  // typed as text input
    case Key::Enter:
      // Ctrl with Enter submits from a multi-line field, where plain Enter adds a line.
      if (lineType == LineType::MultiLine && !mods.ctrl) {
        Insert("\n");
      } else {
        onSubmit.Raise(text_);
        onEndEdit.Raise(text_);
      }
      return true;
    default: break;
  }
  if (mods.ctrl) {
    EventSystem& events = EventSystem::Current();
    switch (key) {
      case Key::A: selectAll_ = !text_.empty(); return true;
      case Key::C:
        // A password never leaves the field.
        if (contentType != ContentType::Password && events.setClipboard) events.setClipboard(text_);
        return true;
      case Key::X:
        // The text is removed only after it has been handed to the clipboard; without a clipboard
        // function, or in a password field, it stays.
        if (contentType != ContentType::Password && events.setClipboard) {
          events.setClipboard(text_);
          Replace("", 0, true);
        }
        return true;
      case Key::V:
        if (events.getClipboard) Insert(events.getClipboard());
        return true;
      default: break;
    }
  }
  return false;
}

void InputField::OnTextInput(std::string_view utf8) { Insert(utf8); }

// Enter raises onEndEdit without ending focus here, so leaving the field later raises it again.
void InputField::OnFocusChanged(bool focused) {
  if (focused) {
    SetCaretPosition(Utf8::Length(text_));
  } else {
    selectAll_ = false;
    onEndEdit.Raise(text_);
  }
}

void InputField::OnPointerClick(const PointerEvent& event) {
  Text* text = textComponent.Get();
  if (!text || !text->GetObject() || lineType == LineType::MultiLine) return;
  // The caret goes to the character boundary nearest the click.
  Rect rect = CanvasRectOf(*text->GetObject());
  float x = (event.position.x - rect.x) * Display::Scale();
  size_t n = Utf8::Length(text_), best = n;
  float bestDistance = 1e30f;
  // Tries the boundary before each character and the one after the last. With boundaries at 0, 10
  // and 20 and a click at 14, the distances are 14, 4 and 6, so the caret goes to 1.
  for (size_t i = 0; i <= n; ++i) {
    float d = std::fabs(CaretOffset(i) - x);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  SetCaretPosition(best);
}

// Measures the shown text from the start of the caret's line, so a password is measured by its
// mask characters. In "ab\ncd", position 4 measures "c".
float InputField::CaretOffset(size_t position) const {
  Text* text = textComponent.Get();
  if (!text) return 0;
  std::string shown = DisplayText();
  std::string_view prefix = std::string_view(shown).substr(0, Utf8::OffsetOf(shown, position));
  size_t lineStart = prefix.rfind('\n');
  if (lineStart != std::string_view::npos) prefix = prefix.substr(lineStart + 1);
  return FontOf(*text, Display::Scale()).MeasureWidth(prefix);
}

void InputField::Refresh() {
  if (Text* text = textComponent.Get()) {
    // With markup off, typed tags appear as plain characters.
    text->richText = false;
    text->wrap = false;
    text->SetText(DisplayText());
  }
  if (Text* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  Refresh();
  // Keeps the caret of a long one-line text inside the field.
  Text* text = textComponent.Get();
  if (!text || !text->GetObject() || !GetObject() || lineType == LineType::MultiLine) return;
  float scale = Display::Scale();
  float width = CanvasRectOf(*GetObject()).width - 8;
  float caretX = CaretOffset(caret_) / scale;
  // The position still holds last frame's scroll, so adding it back finds the resting place;
  // without this the text would drift further each frame.
  float baseX = text->GetObject()->Transform().anchoredPosition.x + scroll_;  // where it sits unscrolled
  float visibleX = caretX - scroll_;
  // Keeps the caret 12 units inside the right limit. A field 200 wide has a limit of 192 - 12 =
  // 180, so a caret at 250 scrolls the text by 70. A caret that would fit unscrolled resets the
  // scroll to 0 below.
  if (visibleX > width - 12) scroll_ = caretX - (width - 12);
  if (visibleX < 0) scroll_ = std::max(0.0f, caretX);
  if (caretX < width - 12) scroll_ = 0;
  text->GetObject()->Transform().anchoredPosition.x = baseX - scroll_;
}

bool InputField::VisualHash(uint64_t& h) const {
  Selectable::VisualHash(h);
  bool caret = IsFocused() && std::fmod(Time::unscaledTime - caretShownAt_, 1.0) < 0.5;
  // Including the blink phase makes the hash change whenever the caret appears or vanishes. The
  // two flags fill the low bits and the position starts at bit 2, so they do not overlap.
  HashMix(h, static_cast<uint64_t>(caret) | static_cast<uint64_t>(selectAll_) << 1 | static_cast<uint64_t>(caret_) << 2);
  HashMix(h, scroll_);
  return true;
}

void InputField::Draw(Renderer& renderer, const DrawContext& context) {
  Selectable::Draw(renderer, context);
  Text* text = textComponent.Get();
  if (!IsFocused() || !text || !text->GetObject()) return;
  // The caret blinks twice a second, starting visible after each edit or move.
  if (std::fmod(Time::unscaledTime - caretShownAt_, 1.0) >= 0.5) return;
  Rect r = CanvasRectOf(*text->GetObject());
  float scale = Display::Scale();
  Rect box{r.x * scale, r.y * scale, r.width * scale, r.height * scale};
  const TextLayout& layout = text->Layout();
  // The guard avoids dividing by zero when the layout has no lines.
  float lineHeight = layout.size.y / std::max(layout.lineCount, 1);
  float top = 0;
  if (text->verticalAlignment == VerticalAlign::Middle) top = (box.height - layout.size.y) * 0.5f;
  else if (text->verticalAlignment == VerticalAlign::Bottom) top = box.height - layout.size.y;
  std::string shown = DisplayText();
  std::string_view prefix = std::string_view(shown).substr(0, Utf8::OffsetOf(shown, caret_));
  // The newlines before the caret give its line, counted from 0.
  int line = static_cast<int>(std::count(prefix.begin(), prefix.end(), '\n'));
  float x = box.x + CaretOffset(caret_);
  // CaretOffset starts at the text's left edge, so the free space beside aligned text is added: a
  // 120 wide text centred in a 200 wide box shifts the caret by 40.
  if (text->alignment == TextAlign::Center) x += (box.width - layout.size.x) * 0.5f;
  else if (text->alignment == TextAlign::Right) x += box.width - layout.size.x;
  float width = std::max(2.0f, 2.5f * context.pixelScale);
  // The caret covers 76% of the line height, leaving 12% free above and below.
  Rect caret{x, box.y + top + line * lineHeight + lineHeight * 0.12f, width, lineHeight * 0.76f};
  if (selectAll_) {
    renderer.FillRect({box.x, caret.y, layout.size.x, caret.height}, caretColor.WithAlpha(0.25f));
  }
  renderer.FillRect(caret, caretColor);
}

}  // namespace Engine
