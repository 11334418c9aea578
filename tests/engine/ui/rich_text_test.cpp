#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

namespace Engine {
namespace {

// A span written compactly: text, then flags "b", "i", the colour, the size and the link index.
struct Expected {
  std::string text;
  bool bold = false, italic = false;
  std::optional<Color> color{};
  float size = 20;
  int link = -1;
};

void ExpectSpans(const ParsedText& parsed, const std::vector<Expected>& expected) {
  ASSERT_EQ(parsed.spans.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& s = parsed.spans[i];
    EXPECT_EQ(s.text, expected[i].text);
    EXPECT_EQ(s.style.bold, expected[i].bold);
    EXPECT_EQ(s.style.italic, expected[i].italic);
    EXPECT_EQ(s.style.color, expected[i].color);
    EXPECT_FLOAT_EQ(s.style.size, expected[i].size);
    EXPECT_EQ(s.style.link, expected[i].link);
  }
}

TEST(RichText, StylesNestAndCloseByKind) {
  auto parsed = ParseRichText("a<b>b<i>c</b>d</i>e", 20);
  ExpectSpans(parsed, {{"a"}, {"b", true}, {"c", true, true}, {"d", false, true}, {"e"}});
  auto colour = ParseRichText("<color=#FF0000>red <COLOR=\"#00ff0080\">green</color> red</color>", 20);
  ExpectSpans(colour, {{"red ", false, false, Color::Hex(0xFF0000)},
                       {"green", false, false, Color::Hex(0x00FF00, 128 / 255.0f)},
                       {" red", false, false, Color::Hex(0xFF0000)}});
  EXPECT_EQ(colour.PlainText(), "red green red");
}

TEST(RichText, LinesAndFontFamiliesAreSpanStyles) {
  auto parsed = ParseRichText("<u>under</u> <s>struck</s> <font=\"DejaVu Serif\">serif <font=Mono>mono</font></font>.", 20);
  ASSERT_EQ(parsed.spans.size(), 7u);
  EXPECT_TRUE(parsed.spans[0].style.underline);
  EXPECT_TRUE(parsed.spans[2].style.strikethrough);
  EXPECT_FALSE(parsed.spans[2].style.underline);
  EXPECT_EQ(parsed.spans[4].style.family, "DejaVu Serif");
  EXPECT_EQ(parsed.spans[5].style.family, "Mono");
  EXPECT_EQ(parsed.spans[6].style.family, "");
  EXPECT_EQ(parsed.PlainText(), "under struck serif mono.");
}

TEST(RichText, SizesAcceptUnitsPercentAndSteps) {
  struct Case {
    const char* markup;
    float size;
  };
  const Case cases[] = {{"<size=30>x", 30}, {"<size=30px>x", 30}, {"<size=150%>x", 30}, {"<size=1.5em>x", 30},
                        {"<size=+4>x", 24}, {"<size=-4>x", 16},   {"<size='12'>x", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    auto parsed = ParseRichText(c.markup, 20);
    ASSERT_EQ(parsed.spans.size(), 1u);
    EXPECT_FLOAT_EQ(parsed.spans[0].style.size, c.size);
  }
}

TEST(RichText, LinksKeepTheirIdsInOrder) {
  auto parsed = ParseRichText("See <link=veto>the veto</link> and <link=\"cabinet\"><b>cabinet</b></link>.", 20);
  ASSERT_EQ(parsed.links, (std::vector<std::string>{"veto", "cabinet"}));
  ExpectSpans(parsed, {{"See "}, {"the veto", false, false, {}, 20, 0}, {" and "}, {"cabinet", true, false, {}, 20, 1}, {"."}});
}

TEST(RichText, BrokenOrUnknownMarkupStaysAsText) {
  const char* cases[] = {
      "a < b and c > d",        // comparisons, not tags
      "<b",                     // never closed
      "</b>stray close",        // nothing open
      "<w>unknown</w>",         // not a tag of this set
      "<color=#GG0000>x</color>",  // bad colour (and its close has nothing open)
      "<color=red>x</color>",
      "<size=abc>x</size>",
      "<size=0>x</size>",
      "<link=>x</link>",
      "<b\n>split</b>",
      "<<b>>",
  };
  for (const char* markup : cases) {
    SCOPED_TRACE(markup);
    auto parsed = ParseRichText(markup, 20);
    std::string plain = parsed.PlainText();
    // Only well-formed tags of the set disappear; everything else is shown as typed.
    std::string expected = markup;
    if (expected == "<<b>>") expected = "<>";
    EXPECT_EQ(plain, expected);
    EXPECT_TRUE(parsed.links.empty());
  }
  // An unclosed tag styles the rest of the text.
  ExpectSpans(ParseRichText("x<b>y", 20), {{"x"}, {"y", true}});
  // With rich text off, the markup itself is the text.
  ExpectSpans(ParseRichText("<b>x</b>", 20, false), {{"<b>x</b>"}});
}

}  // namespace
}  // namespace Engine
