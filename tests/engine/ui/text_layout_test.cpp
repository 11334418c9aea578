#include "ui_fixture.h"

#include "engine/ui/text_layout.h"

namespace Engine::Testing {
namespace {

// Font size 20: every character 10 pixels wide, lines 20 pixels high, baseline 16 below their top.
class TextLayoutTest : public UiTest {
 protected:
  TextLayout Lay(const std::string& markup, Vec2 box, TextAlign align = TextAlign::Left,
                 VerticalAlign valign = VerticalAlign::Top) {
    TextLayoutOptions o;
    o.box = box;
    o.align = align;
    o.verticalAlign = valign;
    return LayoutText(ParseRichText(markup, 20), o);
  }
  static std::vector<std::string> Lines(const TextLayout& layout) {
    std::vector<std::string> lines;
    float y = -1;
    for (const auto& run : layout.runs) {
      if (run.origin.y != y) lines.emplace_back();
      y = run.origin.y;
      lines.back() += run.text;
    }
    return lines;
  }
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksWordsLongerThanTheBox) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 0, {"aaa bbb ccc"}},        // no width: no wrapping
      {"aaa    bbb", 45, {"aaa", "bbb"}},         // spaces at a soft break vanish
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
      {"a\n\nb", 100, {"a", "b"}},                // (the empty middle line has no runs)
      {"a <b>bold</b> c", 60, {"a bold", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(Lay(c.text, {c.width, 0})), c.lines);
  }
  TextLayout blank = Lay("a\n\nb", {100, 0});
  EXPECT_EQ(blank.lineCount, 3);
  EXPECT_FLOAT_EQ(blank.size.y, 60);
  EXPECT_FLOAT_EQ(blank.runs.back().origin.y, 56);  // third baseline
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
  struct Case {
    TextAlign align;
    VerticalAlign valign;
    float x1, x2, baseline1;
  };
  const Case cases[] = {
      {TextAlign::Left, VerticalAlign::Top, 0, 0, 16},
      {TextAlign::Center, VerticalAlign::Middle, 15, 35, 46},
      {TextAlign::Right, VerticalAlign::Bottom, 30, 70, 76},
  };
  for (const auto& c : cases) {
    TextLayout layout = Lay("aaa bbb ccc", {100, 100}, c.align, c.valign);
    // "aaa bbb ccc" is 110 wide: "aaa bbb" (70) and "ccc" (30).
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.runs[0].origin.x, c.x1);
    EXPECT_FLOAT_EQ(layout.runs[1].origin.x, c.x2);
    EXPECT_FLOAT_EQ(layout.runs[0].origin.y, c.baseline1);
  }
}

TEST_F(TextLayoutTest, LinksCoverEveryLineTheyReach) {
  TextLayout layout = Lay("xx <link=term>yy zz</link> w", {55, 0});
  ASSERT_EQ(Lines(layout), (std::vector<std::string>{"xx yy", "zz w"}));
  ASSERT_EQ(layout.linkAreas.size(), 2u);
  EXPECT_EQ(layout.linkAreas[0].rect, (Rect{30, 0, 20, 20}));
  EXPECT_EQ(layout.linkAreas[1].rect, (Rect{0, 20, 20, 20}));
  ASSERT_TRUE(layout.LinkAt({35, 10}));
  EXPECT_EQ(layout.LinkAt({35, 10})->id, "term");
  EXPECT_EQ(layout.LinkAt({5, 25})->id, "term");
  EXPECT_EQ(layout.LinkAt({25, 10}), nullptr);  // the space before the link
  EXPECT_EQ(layout.LinkAt({35, 30}), nullptr);  // the plain " w"
}

TEST_F(TextLayoutTest, SizesAndColoursComeFromTheTags) {
  TextLayoutOptions o;
  o.color = Color::Hex(0x112233, 0.5f);
  TextLayout layout = LayoutText(ParseRichText("a<size=40><color=#FF0000>B</color></size>", 20), o);
  ASSERT_EQ(layout.runs.size(), 2u);
  EXPECT_FLOAT_EQ(layout.size.y, 40);                 // the taller font sets the line
  EXPECT_FLOAT_EQ(layout.runs[1].origin.x, 10);
  EXPECT_FLOAT_EQ(layout.size.x, 30);
  EXPECT_EQ(layout.runs[1].color, Color::Hex(0xFF0000, 0.5f));  // tag colour, faded with the text
  o.overrideColorTags = true;
  EXPECT_EQ(LayoutText(ParseRichText("<color=#FF0000>B</color>", 20), o).runs[0].color, o.color);
}

TEST_F(TextLayoutTest, TextComponentFindsLinksByCanvasPointAtAnyWindowSize) {
  Object* screen = Screen();
  auto* text = Place(screen, "Text", {100, 100, 200, 100})->AddComponent<Text>();
  text->fontSize = 20;
  text->SetText("Read <link=glossary>this</link> now");
  for (Vec2 window : {Vec2{1920, 1080}, Vec2{960, 540}}) {
    SCOPED_TRACE(window.x);
    Display::SetWindowSize(static_cast<int>(window.x), static_cast<int>(window.y));
    EXPECT_EQ(text->FindLinkAt({160, 110}), "glossary");  // "this" spans x 150..190 at the top
    EXPECT_EQ(text->FindLinkAt({120, 110}), std::nullopt);
    auto rects = text->LinkRects();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].rect.x, 150, 0.5);
    EXPECT_NEAR(rects[0].rect.width, 40, 0.5);
  }
  // Forgotten fonts are looked up again, never drawn from stale pointers.
  Fonts::ClearCache();
  EXPECT_EQ(text->FindLinkAt({160, 110}), "glossary");
  EXPECT_EQ(&Fonts::Get({}, text->Layout().runs[0].font->PixelSize()), text->Layout().runs[0].font);
  text->SetText("<b>no</b> link");
  EXPECT_EQ(text->FindLinkAt({160, 110}), std::nullopt);
  text->lineSpacing = 1;
  EXPECT_EQ(text->PreferredSize(), (Vec2{70, 20}));
  EXPECT_EQ(text->PreferredSize(40), (Vec2{40, 40}));
  EXPECT_EQ(text->PlainText(), "no link");
}

TEST_F(TextLayoutTest, AnyMarkupLaysOutSafely) {
  // Random mixes of tag pieces, text, line breaks and broken UTF-8.
  const std::string pieces[] = {"<b>", "</b>", "<i>", "</i>", "<color=#FF0000>", "</color>", "<size=40>", "<size=",
                                "</size>", "<link=a>", "<link=b>", "</link>", "<", ">", "=", "#", " ", "\n",
                                "word", "\xC3\xB1", "\xC3", "\xFF", "longwordwithoutspaces", "\t"};
  uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int round = 0; round < 500; ++round) {
    std::string markup;
    for (int i = next() % 30; i > 0; --i) markup += pieces[next() % std::size(pieces)];
    TextLayout layout = Lay(markup, {static_cast<float>(next() % 200), 0});
    for (const auto& run : layout.runs) {
      EXPECT_LT(run.link, static_cast<int>(layout.links.size()));
      EXPECT_TRUE(run.font);
    }
    for (const auto& area : layout.linkAreas) EXPECT_EQ(area.id, layout.links.at(area.link));
    layout.LinkAt({5, 5});
  }
}

TEST_F(TextLayoutTest, LongTextsShrinkToFitWhenAllowed) {
  Object* screen = Screen();
  auto* label = Place(screen, "Label", {0, 0, 100, 40})->AddComponent<Text>();
  label->fontSize = 20;
  label->wrap = false;
  label->SetText("Continuar");  // 90 wide at size 20: fits
  EXPECT_FLOAT_EQ(label->Layout().size.x, 90);
  label->SetText("Sincronizar ahora");  // 170 wide at size 20
  EXPECT_FLOAT_EQ(label->Layout().size.x, 170);  // no shrinking unless asked
  label->minFontSize = 16;  // would need size 11.7: stops at 16
  EXPECT_EQ(label->Layout().runs[0].font->PixelSize(), 16);
  label->SetText("Sincronizar");  // 110 wide at size 20: fits at 18
  EXPECT_LE(label->Layout().size.x, 100);
  EXPECT_GE(label->Layout().runs[0].font->PixelSize(), 17);
}

}  // namespace
}  // namespace Engine::Testing
