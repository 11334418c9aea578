#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/render/layout.h"
#include "engine/render/renderer.h"

namespace Engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cacheValid_ = false;
}

std::string Text::PlainText() const { return ParseRichText(text_, fontSize, richText).PlainText(); }

Text::Key Text::MakeKey(Vec2 box, float scale) const {
  return Key{text_, fontSize, lineSpacing, box.x, box.y, scale, minFontSize, bold, italic, wrap, richText,
             overrideColorTags, alignment, verticalAlignment, DrawColor(), family, Fonts::Generation()};
}

const TextLayout& Text::LayoutFor(Vec2 box, float scale) {
  Key key = MakeKey(box, scale);
  if (cacheValid_ && key == cacheKey_) return cache_;
  ParsedText parsed = ParseRichText(text_, fontSize, richText);
  for (auto& span : parsed.spans) {
    span.style.bold = span.style.bold || bold;
    span.style.italic = span.style.italic || italic;
  }
  TextLayoutOptions options;
  options.box = box;
  options.scale = scale;
  options.wrap = wrap;
  options.align = alignment;
  options.verticalAlign = verticalAlignment;
  options.lineSpacing = lineSpacing;
  options.color = DrawColor();
  options.overrideColorTags = overrideColorTags;
  options.family = family;
  cache_ = LayoutText(parsed, options);
  if (minFontSize > 0 && minFontSize < fontSize) {
    // Shrinks every span in proportion until the text fits or the smallest size is reached.
    float factor = 1, floor = minFontSize / fontSize;
    for (int attempt = 0; attempt < 8; ++attempt) {
      float over = wrap ? (box.y > 0 ? cache_.size.y / box.y : 0) : (box.x > 0 ? cache_.size.x / box.x : 0);
      if (over <= 1 || factor <= floor) break;
      float next = std::max(floor, factor * std::min(0.97f, wrap ? 1 / std::sqrt(over) : 1 / over));
      ParsedText shrunk = parsed;
      for (auto& span : shrunk.spans) span.style.size *= next;
      cache_ = LayoutText(shrunk, options);
      factor = next;
    }
  }
  cacheKey_ = std::move(key);
  cacheValid_ = true;
  return cache_;
}

const TextLayout& Text::Layout() {
  if (!GetObject()) return LayoutFor({0, 0}, Display::Scale());
  LayoutFrame frame = FrameOf(*GetObject());
  float scale = Display::Scale();
  return LayoutFor(frame.rect.Size() * scale, scale * frame.scale.y);
}

std::optional<std::string> Text::FindLinkAt(Vec2 canvasPoint) {
  if (!GetObject()) return std::nullopt;
  LayoutFrame frame = FrameOf(*GetObject());
  float scale = Display::Scale();
  const TextLayout& layout = LayoutFor(frame.rect.Size() * scale, scale * frame.scale.y);
  Vec2 local = (canvasPoint - frame.rect.Position()) * scale;
  if (const LinkArea* area = layout.LinkAt(local)) return area->id;
  return std::nullopt;
}

std::vector<LinkArea> Text::LinkRects() {
  std::vector<LinkArea> out;
  if (!GetObject()) return out;
  LayoutFrame frame = FrameOf(*GetObject());
  float scale = Display::Scale();
  for (LinkArea area : LayoutFor(frame.rect.Size() * scale, scale * frame.scale.y).linkAreas) {
    area.rect = {frame.rect.x + area.rect.x / scale, frame.rect.y + area.rect.y / scale, area.rect.width / scale,
                 area.rect.height / scale};
    out.push_back(std::move(area));
  }
  return out;
}

Vec2 Text::PreferredSize(float width) {
  bool savedWrap = wrap;
  if (width <= 0) wrap = false;
  float scale = Display::Scale();
  TextLayout layout = LayoutFor({std::max(width, 0.0f) * scale, 0}, scale);
  wrap = savedWrap;
  cacheValid_ = false;
  return layout.size * (1.0f / scale);
}

void Text::Draw(Renderer& renderer, const DrawContext& context) {
  if (text_.empty()) return;
  const TextLayout& layout = LayoutFor(context.rect.Size(), context.pixelScale);
  Vec2 origin = context.rect.Position();
  for (const auto& run : layout.runs)
    if (run.font) renderer.DrawText(*run.font, run.text, origin + run.origin, run.color);
}

}  // namespace Engine
