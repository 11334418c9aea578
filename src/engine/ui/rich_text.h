// Rich text markup: <b>, <i>, <u> (underline), <s> (strikethrough), <color=#RRGGBB>, <size=…>,
// <font=name> (a font family: "Serif", "DejaVu Sans Mono", ...) and <link=id>…</link>, parsed into
// styled spans.
//
// Tags nest; a closing tag ends the latest open tag of its kind. Anything that is not a well-formed
// tag of this set (an unknown name, a bad value, a closing tag with nothing open, a '<' without '>')
// stays in the text as it was typed. Values may be quoted. Sizes: "40" (reference units), "150%",
// "1.5em" (of the base size), "+4" or "-4" (relative to the size in force).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace Engine {

// The style of one span of text.
struct SpanStyle {
  bool bold = false;
  bool italic = false;
  std::optional<Color> color;  // none: the text component's own colour
  float size = 0;              // reference units
  int link = -1;               // index into ParsedText::links, -1 outside links
  bool underline = false;
  bool strikethrough = false;
  std::string family;          // empty: the text component's own family
  friend bool operator==(const SpanStyle&, const SpanStyle&) = default;
};

struct TextSpan {
  std::string text;  // UTF-8, without markup
  SpanStyle style;
};

struct ParsedText {
  std::vector<TextSpan> spans;     // adjacent spans of the same style are merged
  std::vector<std::string> links;  // link ids in order of their opening tags
  std::string PlainText() const;   // the text with the markup removed
};

// Parses markup at a base size; with richText false the whole text is one plain span.
ParsedText ParseRichText(std::string_view markup, float baseSize, bool richText = true);

}  // namespace Engine
