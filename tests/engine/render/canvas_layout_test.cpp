/*
 * Checks the arithmetic behind the canvas and its text without a runtime or window. CanvasScaler
 * turns a window size into a scale and a canvas size, and ChildFrame resolves a RectTransform
 * inside a parent frame, giving a frame that can be the parent of the next. The last test decodes
 * UTF-8 and encodes it again, broken input included.
 */
#include <gtest/gtest.h>

#include "engine/render/canvas_scaler.h"
#include "engine/render/layout.h"
#include "engine/render/utf8.h"

namespace Engine {
namespace {

struct ScaleCase {
  Vec2 window;
  float scale;
  Vec2 canvas;
};

TEST(CanvasScaler, FitsTheReferenceCanvasInLandscapeAndPortrait) {
  // The scale is the smaller ratio of window to reference, and the canvas is the window divided by
  // it. For 800x600 the ratios are 0.417 and 0.556, so the canvas is 1920 wide and 600 / 0.417 =
  // 1440 high.
  const ScaleCase cases[] = {
      {{1920, 1080}, 1.0f, {1920, 1080}},
      {{1280, 720}, 2.0f / 3, {1920, 1080}},
      {{2560, 1080}, 1.0f, {2560, 1080}},     // wider: the canvas grows sideways
      {{800, 600}, 800.0f / 1920, {1920, 1440}},  // squarer: it grows downwards
      {{1080, 1920}, 1.0f, {1080, 1920}},     // portrait turns the reference
      {{540, 1170}, 0.5f, {1080, 2340}},      // a tall phone
  };
  CanvasScaler scaler;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    EXPECT_NEAR(scaler.ScaleFor(c.window), c.scale, 1e-4);
    Vec2 canvas = scaler.CanvasSizeFor(c.window);
    EXPECT_NEAR(canvas.x, c.canvas.x, 0.05);
    EXPECT_NEAR(canvas.y, c.canvas.y, 0.05);
  }
}

TEST(Layout, StretchPlaceAndBandsResolveInsideTheParent) {
  LayoutFrame parent{{100, 50, 800, 400}, {1, 1}};
  RectTransform t;
  // The insets are left, top, right, bottom: x 100 + 10, y 50 + 20, width 800 - 40, height 400 -
  // 60. The same transform is reused below, so each call must replace what the last one set.
  EXPECT_EQ(ChildFrame(parent, t.Stretch(10, 20, 30, 40)).rect, (Rect{110, 70, 760, 340}));
  // Anchored at the bottom-right corner 900, 450: minus 10 and minus the size gives 690, 340.
  EXPECT_EQ(ChildFrame(parent, t.Place({1, 1}, {200, 100}, {-10, -10})).rect, (Rect{690, 340, 200, 100}));
  EXPECT_EQ(ChildFrame(parent, t.TopBand(30, 60, 5, 15)).rect, (Rect{105, 80, 780, 60}));
  RectTransform centred;  // the default: 100x100 on the parent's centre
  EXPECT_EQ(ChildFrame(parent, centred).rect, (Rect{450, 200, 100, 100}));
}

TEST(Layout, LocalScaleShrinksAboutThePivotAndCarriesToChildren) {
  LayoutFrame canvas{{0, 0, 1000, 1000}, {1, 1}};
  RectTransform panel;
  panel.Place({0.5f, 0.5f}, {400, 200});
  panel.localScale = {0.5f, 0.5f};
  LayoutFrame p = ChildFrame(canvas, panel);
  // Half of 400 by 200 about the centre 500, 500.
  EXPECT_EQ(p.rect, (Rect{400, 450, 200, 100}));
  EXPECT_EQ(p.scale, (Vec2{0.5f, 0.5f}));
  RectTransform child;
  child.Place({0, 0}, {100, 40}, {20, 10});
  child.pivot = {0, 0};
  // Offsets and sizes inside the panel shrink with it.
  EXPECT_EQ(ChildFrame(p, child).rect, (Rect{410, 455, 50, 20}));
  panel.localScale = {0, 0};
  // A scale of zero must collapse the child to zero width.
  EXPECT_EQ(ChildFrame(ChildFrame(canvas, panel), child).rect.width, 0);
}

TEST(Utf8, DecodesValidTextAndReplacesBrokenBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\xB1b" would
  // swallow the b.
  const Case cases[] = {
      {"a\xC3\xB1" "b", U"a\u00F1b"},
      {"\xC2\xBF" "Qu\xC3\xA9?", U"\u00BFQu\u00E9?"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xC3", U"\uFFFD"},                   // cut short at the end
      {"\xC3(", U"\uFFFD("},                  // bad continuation byte
      {"\xC0\xAF", U"\uFFFD"},                // overlong form
      {"\xED\xA0\x80", U"\uFFFD"},            // a surrogate
      {"\xFF" "x", U"\uFFFDx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::u32string got;
    // Next moves pos forward itself, so it must use up at least one byte even on broken input or
    // this loop would not end.
    for (size_t pos = 0; pos < c.in.size();) got += Utf8::Next(c.in, pos);
    EXPECT_EQ(got, c.out);
    std::string back;
    for (char32_t cp : got) Utf8::Append(back, cp);
    EXPECT_EQ(Utf8::Sanitize(c.in), back);
  }
  EXPECT_EQ(Utf8::Length("a\xC3\xB1" "b"), 3u);
  // Turns a character index into a byte offset: ñ takes two bytes, so character 2 starts at byte
  // 3. An index past the end gives the length.
  EXPECT_EQ(Utf8::OffsetOf("a\xC3\xB1" "b", 2), 3u);
  EXPECT_EQ(Utf8::OffsetOf("ab", 9), 2u);
}

}  // namespace
}  // namespace Engine
