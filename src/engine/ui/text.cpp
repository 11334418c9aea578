#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/display.h"
#include "engine/render/font.h"
#include "engine/render/layout.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"

namespace Engine {

namespace {
const Color kLinkFocusRing = Color::Hex(0xF2B632);  // as a control's focus ring
}  // namespace

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  cacheValid_ = false;
}

std::string Text::PlainText() const { return ParseRichText(text_, fontSize, richText).PlainText(); }

Text::Key Text::MakeKey(Vec2 box, float scale, float cap) const {
  // The order must match the fields of Key: neighbouring values of the same type would swap
  // without a compile error. Anything new that Fit reads belongs here too, or a stale layout would
  // be reused.
  return Key{text_,    fontSize,   lineSpacing, box.x,        box.y,    scale,        minFontSize, cap,
             bold,     italic,     wrap,        richText,     overrideColorTags, ellipsis, underlineLinks,
             alignment, verticalAlignment, DrawColor(), family, Fonts::Generation()};
}

TextLayout Text::Fit(Vec2 box, float scale, float cap, float* fitted) const {
  ParsedText parsed = ParseRichText(text_, fontSize, richText);
  for (auto& span : parsed.spans) {
    // The component's style is added to that of the tags, so markup can switch bold or italic on
    // but not off.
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
  options.underlineLinks = underlineLinks;
  options.ellipsis = ellipsis;
  auto scaled = [&](float factor) {
    if (factor == 1) return parsed;
    // Works on a copy, so a factor always applies to the original sizes and repeated attempts do
    // not compound.
    ParsedText shrunk = parsed;
    for (auto& span : shrunk.spans) span.style.size *= factor;
    return shrunk;
  };
  // The cap lowers the starting size but not below the floor: with size 32, cap 20 and floor 24
  // the factor is 0.75, not 0.625. A cap of 0, or one not below the font size, changes nothing.
  float factor = cap > 0 && cap < fontSize ? cap / fontSize : 1;
  if (minFontSize > 0) factor = std::max(factor, std::min(1.0f, minFontSize / fontSize));
  // Measure without the ellipsis, so shrinking sees the real width.
  TextLayoutOptions measuring = options;
  measuring.ellipsis = false;
  TextLayout layout = LayoutText(scaled(factor), measuring);
  // How many times the text exceeds its box: by height when wrapping, by width on one line. A box
  // without a size on that axis gives 0, which counts as fitting.
  auto over = [&](const TextLayout& l) {
    return wrap ? (box.y > 0 ? l.size.y / box.y : 0) : (box.x > 0 ? l.size.x / box.x : 0);
  };
  if (minFontSize > 0 && minFontSize < fontSize) {
    // Shrinks every span in proportion until the text fits or the smallest size is reached.
    float floor = minFontSize / fontSize;
    for (int attempt = 0; attempt < 8; ++attempt) {
      float o = over(layout);
      if (o <= 1 || factor <= floor) break;
      // A one-line width shrinks in step with the size, so 1.25 times too wide asks for 0.8.
      // Wrapped text also gets more words on a line, so its height falls roughly with the square:
      // 1.44 times too high asks for about 0.83. The limit of 0.97 makes each attempt shrink by at
      // least 3 percent unless the floor stops it.
      factor = std::max(floor, factor * std::min(0.97f, wrap ? 1 / std::sqrt(o) : 1 / o));
      layout = LayoutText(scaled(factor), measuring);
    }
  }
  // Set before the fallbacks below, which change the line breaks or cut the text but keep this
  // size.
  if (fitted) *fitted = fontSize * factor;
  if (!wrap && over(layout) > 1) {
    // Reached after shrinking has done what it can, so the ellipsis is the last resort and takes
    // precedence over wrapping.
    if (ellipsis) return LayoutText(scaled(factor), options);
    if (minFontSize > 0) {
      // Below the floor a one-line label wraps rather than shrinking further.
      TextLayoutOptions wrapped = options;
      wrapped.wrap = true;
      return LayoutText(scaled(factor), wrapped);
    }
  }
  return layout;
}

// The returned reference points at the one cached layout, whose contents change when a later call
// has a different box, scale or setting.
const TextLayout& Text::LayoutFor(Vec2 box, float scale) {
  Key key = MakeKey(box, scale, sizeCap_);
  if (cacheValid_ && key == cacheKey_) return cache_;
  cache_ = Fit(box, scale, sizeCap_, &fitted_);
  cacheKey_ = std::move(key);
  cacheValid_ = true;
  return cache_;
}

float Text::FittedSize() {
  // Brings the cache up to date for the current rectangle, which also refreshes the fitted size.
  Layout();
  return fitted_;
}

float Text::BestFitSize() {
  if (!GetObject()) return fontSize;
  LayoutFrame frame = FrameOf(*GetObject());
  float scale = Display::Scale();
  Vec2 box = frame.rect.Size() * scale;
  float s = scale * frame.scale.y;
  Key key = MakeKey(box, s, 0);
  if (bestValid_ && key == bestKey_) return best_;
  // Fits with no cap, so the group's shared size does not feed back into what this text reports;
  // the layout itself is dropped.
  Fit(box, s, 0, &best_);
  bestKey_ = std::move(key);
  bestValid_ = true;
  return best_;
}

void Text::SetSizeCap(float cap) {
  // TextFitGroup sets the cap every frame; returning early keeps the layout cached while it stays
  // the same.
  if (cap == sizeCap_) return;
  sizeCap_ = cap;
  cacheValid_ = false;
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
  // Link areas are in pixels from the text's corner, so the canvas point is shifted first and then
  // scaled.
  Vec2 local = (canvasPoint - frame.rect.Position()) * scale;
  if (const LinkArea* area = layout.LinkAt(local)) return area->id;
  return std::nullopt;
}

std::vector<LinkArea> Text::LinkRects() {
  std::vector<LinkArea> out;
  if (!GetObject()) return out;
  LayoutFrame frame = FrameOf(*GetObject());
  float scale = Display::Scale();
  // Takes a copy of each area, since the cached layout has to stay in pixels.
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
  // A box height of 0 means no height limit, so wrapped text is measured without shrinking. The
  // result is copied because this goes through the shared cache.
  TextLayout layout = LayoutFor({std::max(width, 0.0f) * scale, 0}, scale);
  wrap = savedWrap;
  // The cache now holds the measuring layout and its fitted size; dropping it makes the next query
  // lay out for the real rectangle.
  cacheValid_ = false;
  return layout.size * (1.0f / scale);
}

bool Text::VisualHash(uint64_t& h) const {
  HashMix(h, static_cast<uint64_t>(std::hash<std::string>{}(text_)));
  HashMix(h, static_cast<uint64_t>(std::hash<std::string>{}(family)));
  Color c = DrawColor();
  for (float v : {c.r, c.g, c.b, c.a, fontSize, minFontSize, lineSpacing, sizeCap_}) HashMix(h, v);
  const EventSystem& events = EventSystem::Current();
  HashMix(h, static_cast<uint64_t>(events.FocusHighlightVisible() && events.FocusedLinkText() == this
                                       ? events.FocusedLinkIndex() + 1 : 0));
  HashMix(h, static_cast<uint64_t>(bold) | italic << 1 | wrap << 2 | richText << 3 | overrideColorTags << 4 |
                 ellipsis << 5 | underlineLinks << 6 | static_cast<uint64_t>(alignment) << 8 |
                 static_cast<uint64_t>(verticalAlignment) << 12 | Fonts::Generation() << 16);
  return true;
}

bool Text::IsHit(Vec2 canvasPoint, const Rect&) const {
  if (!hitOnlyLinks) return true;
  // The lookup may have to build the cached layout, which a const method cannot do without the
  // cast.
  return const_cast<Text*>(this)->FindLinkAt(canvasPoint).has_value();
}

void Text::Draw(Renderer& renderer, const DrawContext& context) {
  if (text_.empty()) return;
  const TextLayout& layout = LayoutFor(context.rect.Size(), context.pixelScale);
  Vec2 origin = context.rect.Position();
  for (const auto& run : layout.runs) {
    if (!run.font) continue;
    renderer.DrawText(*run.font, run.text, origin + run.origin, run.color);
    if (!run.underline && !run.strikethrough) continue;
    // Lines as thick as the face's stroke: about a fourteenth of its size, at least a pixel.
    float thickness = std::max(1.0f, std::round(run.font->PixelSize() / 14.0f));
    Vec2 pen = origin + run.origin;
    if (run.underline)
      renderer.FillRect({pen.x, std::round(pen.y + run.font->Descent() * 0.35f), run.width, thickness}, run.color);
    if (run.strikethrough)
      renderer.FillRect({pen.x, std::round(pen.y - run.font->Ascent() * 0.3f), run.width, thickness}, run.color);
  }
  // The focus ring of a link that has keyboard focus, around each line it covers.
  const EventSystem& events = EventSystem::Current();
  if (events.FocusedLinkText() != this || !events.FocusHighlightVisible()) return;
  float gap = 4 * context.pixelScale;
  for (const LinkArea& area : layout.linkAreas)
    if (area.link == events.FocusedLinkIndex())
      renderer.StrokeRoundedRect(Rect{origin.x + area.rect.x, origin.y + area.rect.y, area.rect.width, area.rect.height}.Inflated(gap),
                                 6 * context.pixelScale, std::max(2.0f, 3 * context.pixelScale), kLinkFocusRing);
}

}  // namespace Engine
