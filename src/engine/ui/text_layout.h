// Laying out parsed rich text in a box: fonts per span, word wrap, alignment, and link rectangles.
//
// Layout works in output pixels (font sizes are the span sizes times the scale), so glyphs are
// rendered at the size they are shown. Positions are relative to the box's top-left corner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/ui/rich_text.h"

namespace Engine {

class Font;

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
  Vec2 box{0, 0};               // pixels; box.x is the wrap width (ignored when wrap is false)
  float scale = 1;              // pixels per reference unit
  bool wrap = true;
  TextAlign align = TextAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  float lineSpacing = 1;        // multiple of the fonts' line height
  Color color{0, 0, 0, 1};      // the colour of text outside colour tags; its alpha fades all text
  bool overrideColorTags = false;  // true: every span takes color, whatever its tags say
  std::string_view family;      // empty: the default family
  bool underlineLinks = true;   // links are underlined as well as coloured
  // A one-line text (wrap false) wider than the box ends in "…" at the box's edge.
  bool ellipsis = false;
};

// A piece of one line in one font and colour, ready to draw.
struct PlacedRun {
  Font* font = nullptr;
  std::string text;
  Vec2 origin;      // pen start on the baseline
  float width = 0;
  Color color;
  int link = -1;
  bool underline = false;
  bool strikethrough = false;
};

// One rectangle a link covers (a link broken over lines has one per line).
struct LinkArea {
  int link = -1;
  std::string id;
  Rect rect;
};

struct TextLayout {
  std::vector<PlacedRun> runs;
  std::vector<LinkArea> linkAreas;
  std::vector<std::string> links;  // ids by link index
  Vec2 size;                       // the extent of the lines (widest line, total height)
  int lineCount = 0;
  bool truncated = false;          // the ellipsis cut the text
  // The link under a point (box pixels); null when there is none.
  const LinkArea* LinkAt(Vec2 point) const;
};

TextLayout LayoutText(const ParsedText& text, const TextLayoutOptions& options);

}  // namespace Engine
