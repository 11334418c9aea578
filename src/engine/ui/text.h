// Text: rich text drawn in the object's rectangle, with wrapping, alignment and link lookup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine {

class Text : public Graphic {
 public:
  Text() { color = Color::Hex(0x1F2933); }

  float fontSize = 32;            // reference units
  bool bold = false;              // the style of text outside <b> and <i>
  bool italic = false;
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Top;
  bool wrap = true;
  bool richText = true;           // false: markup is shown as typed
  bool overrideColorTags = false; // true: color wins over <color> tags
  float lineSpacing = 1.15f;
  std::string family;             // a font family ("Serif", "DejaVu Sans Mono", ...); empty: the default
  // Above 0: the text shrinks, down to this size, until it fits (a one-line text its width, a
  // wrapped text its height), so longer translations still fit their buttons. A one-line text that
  // still does not fit at this floor wraps onto more lines instead (unless it asks for an ellipsis).
  float minFontSize = 0;
  bool ellipsis = false;          // a one-line text too wide for its box ends in "…"
  bool underlineLinks = true;     // links are underlined, not only coloured
  // True: the pointer hits the text only on a link (with raycastTarget on), so a text lying on a
  // button passes every other tap to the button, and a tap on a link never presses it.
  bool hitOnlyLinks = false;

  void SetText(std::string text);
  const std::string& GetText() const { return text_; }
  std::string PlainText() const;  // the text with its markup removed

  // The layout as the text is drawn now (display scale, current rectangle); rebuilt when anything changed.
  const TextLayout& Layout();
  // Forgets the cached layout, so the next draw or query lays the text out again.
  void Rebuild() { cacheValid_ = false; }
  // The id of the link under a point in canvas units; nullopt when no link is there.
  std::optional<std::string> FindLinkAt(Vec2 canvasPoint);
  // Every rectangle covered by a link, in canvas units, with its id.
  std::vector<LinkArea> LinkRects();
  // Size in reference units the text needs when wrapped at width (no wrapping when width <= 0).
  Vec2 PreferredSize(float width = 0);
  // The base size the text is drawn at now, after shrinking to fit (reference units).
  float FittedSize();
  // The size it would shrink to in its box on its own, ignoring any group (see TextFitGroup).
  float BestFitSize();
  // Caps the size shrinking starts from (a group's shared size); 0 removes the cap.
  void SetSizeCap(float cap);
  float SizeCap() const { return sizeCap_; }

  void Draw(Renderer& renderer, const DrawContext& context) override;
  bool IsHit(Vec2 canvasPoint, const Rect& canvasRect) const override;
  bool VisualHash(uint64_t& h) const override;
  float Overhang() const override { return 10; }  // a focused link's ring may reach past the box

 private:
  struct Key {
    std::string text;
    float fontSize, lineSpacing, boxW, boxH, scale, minFontSize, sizeCap;
    bool bold, italic, wrap, richText, overrideTags, ellipsis, underlineLinks;
    TextAlign align;
    VerticalAlign valign;
    Color color;
    std::string family;
    uint64_t fonts;  // the font registry's generation the layout's Font pointers belong to
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(Vec2 box, float scale, float cap) const;
  const TextLayout& LayoutFor(Vec2 boxPixels, float scale);
  // Lays the text out in the box, shrinking from min(fontSize, cap) towards the floor; *fitted gets the size used.
  TextLayout Fit(Vec2 boxPixels, float scale, float cap, float* fitted) const;
  std::string text_;
  Key cacheKey_{};
  bool cacheValid_ = false;
  TextLayout cache_;
  float fitted_ = 0;
  float sizeCap_ = 0;
  Key bestKey_{};
  bool bestValid_ = false;
  float best_ = 0;
};

}  // namespace Engine
