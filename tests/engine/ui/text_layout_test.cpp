#include "ui_fixture.h"

#include "engine/render/display.h"
#include "engine/ui/text_fit_group.h"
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

TEST_F(TextLayoutTest, OneLineTextsEndInAnEllipsisWhenAskedTo) {
  struct Case {
    const char* text;
    float width;
    TextAlign align;
    std::string shown;
    float x;  // where the line starts
  };
  // "…" is one character: 10 wide.
  const Case cases[] = {
      {"Secretary of Defense", 100, TextAlign::Left, "Secretary\u2026", 0},
      {"Secretary of Defense", 95, TextAlign::Left, "Secretar\u2026", 0},
      {"Secretary of Defense", 100, TextAlign::Center, "Secretary\u2026", 0},
      {"<b>Dean</b> Rusk, State", 80, TextAlign::Left, "Dean Ru\u2026", 0},
      {"Short", 100, TextAlign::Right, "Short", 50},  // fits: untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutOptions o;
    o.box = {c.width, 20};
    o.wrap = false;
    o.ellipsis = true;
    o.align = c.align;
    TextLayout layout = LayoutText(ParseRichText(c.text, 20), o);
    std::string shown;
    for (const auto& run : layout.runs) shown += run.text;
    EXPECT_EQ(shown, c.shown);
    EXPECT_LE(layout.size.x, c.width);
    EXPECT_FLOAT_EQ(layout.runs.front().origin.x, c.x);
    EXPECT_EQ(layout.truncated, c.shown != c.text);
  }
}

TEST_F(TextLayoutTest, LinksAndUnderlinedTextDrawALineUnderTheirWords) {
  Object* screen = Screen();
  Box(screen, "Paper", {0, 0, 1920, 1080}, Color::Hex(0xFFFFFF));
  auto* text = Place(screen, "Text", {0, 0, 600, 40})->AddComponent<Text>();
  text->fontSize = 20;
  text->lineSpacing = 1;
  text->color = Color::Hex(0x000000);
  text->SetText("aaaa <link=x>bbbb</link> <u>cccc</u> <s>dddd</s>");
  auto runs = text->Layout().runs;
  ASSERT_EQ(runs.size(), 6u);  // "aaaa ", "bbbb", " ", "cccc", " ", "dddd"
  EXPECT_FALSE(runs[0].underline);
  EXPECT_TRUE(runs[1].underline);
  EXPECT_TRUE(runs[3].underline);
  EXPECT_TRUE(runs[5].strikethrough);
  const PixelBuffer& frame = Display::RenderFrame();
  auto ink = [&](float x, float y) {
    return frame.ColorAt(static_cast<int>(x), static_cast<int>(y)).r < 0.5f;
  };
  // Glyphs sit on the baseline (y 16); lines under words fill the gap between letters below it.
  float baseline = runs[0].origin.y;
  EXPECT_FALSE(ink(runs[0].origin.x + 9.5f, baseline + 1));  // plain: the gap between letters stays white
  EXPECT_TRUE(ink(runs[1].origin.x + 9.5f, baseline + 1));   // the link
  EXPECT_TRUE(ink(runs[3].origin.x + 9.5f, baseline + 1));   // <u>
  EXPECT_TRUE(ink(runs[5].origin.x + 9.5f, baseline - 5));   // <s>, across the middle
}

TEST_F(TextLayoutTest, ARowOfLabelsSharesOneSizeAndWrapsBelowTheFloor) {
  Object* row = Place(Screen(), "Row", {0, 0, 330, 60});
  auto* group = row->AddComponent<TextFitGroup>();
  std::vector<Text*> labels;
  for (auto [name, text] : {std::pair{"Ok", "OK"}, std::pair{"Go", "Continuar"}, std::pair{"Sync", "Sincronizar"}}) {
    auto* label = Place(row, name, {static_cast<float>(labels.size()) * 110, 0, 100, 60})->AddComponent<Text>();
    label->fontSize = 20;
    label->minFontSize = 16;
    label->wrap = false;
    label->SetText(text);
    labels.push_back(label);
  }
  runtime.Step();
  // "Sincronizar" needs 18 to fit 100 wide; alone, "OK" would stay at 20.
  float shared = group->SharedSize();
  EXPECT_LT(shared, 20);
  EXPECT_GE(shared, 17);
  for (Text* label : labels) EXPECT_FLOAT_EQ(label->FittedSize(), shared) << label->GetText();
  EXPECT_LE(labels[2]->Layout().size.x, 100);

  // A label too long even at the floor wraps at the floor instead of shrinking further; the row follows it.
  labels[2]->SetText("Sincronizar ahora");
  runtime.Step();
  EXPECT_FLOAT_EQ(group->SharedSize(), 16);
  EXPECT_EQ(Lines(labels[2]->Layout()), (std::vector<std::string>{"Sincronizar", "ahora"}));
  EXPECT_EQ(labels[0]->Layout().runs[0].font->PixelSize(), 16);
  // Without the group each label fits alone again.
  group->SetEnabled(false);
  EXPECT_EQ(labels[0]->Layout().runs[0].font->PixelSize(), 20);
}

}  // namespace
}  // namespace Engine::Testing
