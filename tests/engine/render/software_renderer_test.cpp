#include <gtest/gtest.h>

#include "engine/render/picture.h"
#include "engine/render/software_renderer.h"

namespace Engine {
namespace {

uint32_t Red(uint32_t p) { return p & 0xFF; }
uint32_t Green(uint32_t p) { return (p >> 8) & 0xFF; }
uint32_t Blue(uint32_t p) { return (p >> 16) & 0xFF; }
uint32_t Alpha(uint32_t p) { return p >> 24; }

TEST(SoftwareRenderer, FillsBlendsAndClips) {
  SoftwareRenderer r(20, 10);
  r.Clear(Color::Hex(0x000000));
  r.FillRect({2, 2, 4, 4}, Color::Hex(0xFF0000));
  EXPECT_EQ(r.Pixels().At(3, 3), PackPixel(255, 0, 0, 255));
  EXPECT_EQ(r.Pixels().At(6, 3), PackPixel(0, 0, 0, 255));  // right edge is exclusive
  // Half-transparent white over red gives pink, still opaque.
  r.FillRect({0, 0, 20, 10}, Color::Hex(0xFFFFFF, 0.5f));
  uint32_t p = r.Pixels().At(3, 3);
  EXPECT_NEAR(Red(p), 255, 1);
  EXPECT_NEAR(Green(p), 128, 1);
  EXPECT_EQ(Alpha(p), 255u);
  // Clip and opacity stacks.
  r.Clear(Color::Hex(0x000000));
  r.PushClip({5, 0, 5, 10});
  r.PushOpacity(0.5f);
  r.FillRect({0, 0, 20, 10}, Color::Hex(0x00FF00));
  r.PopOpacity();
  r.PopClip();
  EXPECT_EQ(Green(r.Pixels().At(4, 5)), 0u);
  EXPECT_NEAR(Green(r.Pixels().At(5, 5)), 128, 1);
  EXPECT_EQ(Green(r.Pixels().At(10, 5)), 0u);
  r.PopClip();  // popping past the bottom is harmless
  r.FillRect({0, 0, 1, 1}, Color::Hex(0x0000FF));
  EXPECT_EQ(Blue(r.Pixels().At(0, 0)), 255u);
}

TEST(SoftwareRenderer, RoundedShapesAreAntiAliasedAtTheCorners) {
  SoftwareRenderer r(40, 40);
  r.Clear({0, 0, 0, 0});
  r.FillRoundedRect({0, 0, 40, 40}, 12, Color::Hex(0xFFFFFF));
  EXPECT_EQ(Alpha(r.Pixels().At(0, 0)), 0u);      // outside the corner arc
  EXPECT_EQ(Alpha(r.Pixels().At(20, 20)), 255u);  // inside
  EXPECT_EQ(Alpha(r.Pixels().At(20, 0)), 255u);   // straight top edge
  // Somewhere along the arc a pixel is partly covered.
  bool partial = false;
  for (int i = 0; i < 12; ++i) {
    uint32_t a = Alpha(r.Pixels().At(i, 3));
    partial = partial || (a > 0 && a < 255);
  }
  EXPECT_TRUE(partial);

  r.Clear({0, 0, 0, 0});
  r.StrokeRoundedRect({0, 0, 40, 40}, 8, 3, Color::Hex(0xFFFFFF));
  EXPECT_EQ(Alpha(r.Pixels().At(20, 1)), 255u);  // on the ring
  EXPECT_EQ(Alpha(r.Pixels().At(20, 20)), 0u);   // hollow inside
  EXPECT_EQ(Alpha(r.Pixels().At(1, 20)), 255u);
}

TEST(SoftwareRenderer, DrawsPicturesStretchedTintedAndCropped) {
  PixelBuffer checker(2, 1);
  checker.At(0, 0) = PackPixel(255, 0, 0, 255);
  checker.At(1, 0) = PackPixel(0, 0, 255, 255);
  Picture picture("checker", checker);
  SoftwareRenderer r(8, 4);
  r.Clear(Color::Hex(0x000000));
  r.DrawPicture(picture, {0, 0, 8, 4}, {1, 1, 1, 1});
  EXPECT_EQ(Red(r.Pixels().At(0, 2)), 255u);
  EXPECT_EQ(Blue(r.Pixels().At(7, 2)), 255u);
  // Only the right half of a red-red-blue-blue strip, at its own size.
  PixelBuffer strip(4, 1, PackPixel(255, 0, 0, 255));
  strip.At(2, 0) = strip.At(3, 0) = PackPixel(0, 0, 255, 255);
  Picture stripPicture("strip", strip);
  uint32_t beside = r.Pixels().At(2, 0);
  r.DrawPicture(stripPicture, {0, 0, 2, 1}, {1, 1, 1, 1}, {0.5f, 0, 0.5f, 1});
  EXPECT_EQ(r.Pixels().At(0, 0), PackPixel(0, 0, 255, 255));
  EXPECT_EQ(r.Pixels().At(1, 0), PackPixel(0, 0, 255, 255));
  EXPECT_EQ(r.Pixels().At(2, 0), beside);  // outside dest nothing changed
  r.Clear(Color::Hex(0x000000));
  r.DrawPicture(picture, {0, 0, 8, 4}, {1, 1, 1, 0.5f});  // half-transparent tint
  EXPECT_NEAR(Red(r.Pixels().At(0, 2)), 128, 1);
  // Degenerate sources and sizes draw nothing.
  r.Clear(Color::Hex(0x000000));
  r.DrawPicture(picture, {0, 0, 8, 4}, {1, 1, 1, 1}, {0, 0, 0, 1});
  r.DrawPicture(picture, {0, 0, 0, 4}, {1, 1, 1, 1});
  EXPECT_EQ(r.Pixels().At(0, 0), PackPixel(0, 0, 0, 255));
}

TEST(PixelBuffer, ResizingAveragesWhenShrinking) {
  PixelBuffer stripes(4, 1);
  for (int x = 0; x < 4; ++x) stripes.At(x, 0) = x % 2 ? PackPixel(255, 255, 255, 255) : PackPixel(0, 0, 0, 255);
  PixelBuffer half = stripes.Resized(2, 1);
  EXPECT_NEAR(Red(half.At(0, 0)), 128, 1);
  EXPECT_EQ(stripes.Resized(0, 3).IsEmpty(), true);
  // Straight-alpha round trip keeps colours of translucent pixels.
  uint8_t rgba[4] = {200, 100, 50, 128};
  PixelBuffer one = FromStraightRgba(rgba, 1, 1, 4);
  auto back = ToStraightRgba(one);
  EXPECT_NEAR(back[0], 200, 2);
  EXPECT_NEAR(back[1], 100, 2);
  EXPECT_EQ(back[3], 128);
}

TEST(PixelBuffer, StraightRowsMatchTheRoundedDivisionForEveryAlphaAndChannel) {
  std::vector<uint32_t> row(256);
  std::vector<uint8_t> rgba(256 * 4);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c = 0; c < 256; ++c) row[c] = PackPixel(c, 255 - c, c / 2, a);
    StraightenRow(row.data(), 256, rgba.data());
    for (uint32_t c = 0; c < 256; ++c) {
      auto expected = [a](uint32_t v) { return a == 0 ? 0u : std::min(255u, (v * 255 + a / 2) / a); };
      ASSERT_EQ(rgba[4 * c], expected(c)) << a << " " << c;
      ASSERT_EQ(rgba[4 * c + 1], expected(255 - c)) << a << " " << c;
      ASSERT_EQ(rgba[4 * c + 2], expected(c / 2)) << a << " " << c;
      ASSERT_EQ(rgba[4 * c + 3], a);
    }
  }
}

TEST(SoftwareRenderer, LayersTurnAboutTheirPivotAndCutSectors) {
  // A bar 20 x 4 across the middle of a 40 x 40 frame, turned 90 degrees about the centre: upright.
  SoftwareRenderer r(40, 40);
  r.Clear(Color::Hex(0x000000));
  r.BeginLayer({0, 0, 40, 40});
  r.FillRect({10, 18, 20, 4}, Color::Hex(0xFF0000));
  LayerComposite turn;
  turn.pivot = {20, 20};
  turn.degrees = 90;
  r.EndLayer(turn);
  EXPECT_EQ(Red(r.Pixels().At(20, 12)), 255u);  // now runs top to bottom
  EXPECT_EQ(Red(r.Pixels().At(12, 20)), 0u);    // and no longer sideways
  EXPECT_EQ(Red(r.Pixels().At(20, 27)), 255u);

  // A quarter sector from twelve o'clock, clockwise: only the top-right quadrant is kept.
  r.Clear(Color::Hex(0x000000));
  r.BeginLayer({0, 0, 40, 40});
  r.FillRect({0, 0, 40, 40}, Color::Hex(0x00FF00));
  LayerComposite quarter;
  quarter.sector = true;
  quarter.center = {20, 20};
  quarter.sweepDegrees = 90;
  r.EndLayer(quarter);
  struct Probe {
    int x, y;
    bool lit;
  };
  for (Probe p : {Probe{30, 10, true}, Probe{10, 10, false}, Probe{30, 30, false}, Probe{10, 30, false}})
    EXPECT_EQ(Green(r.Pixels().At(p.x, p.y)) == 255, p.lit) << p.x << "," << p.y;
  // Counter-clockwise three quarters: all but the top-right.
  r.Clear(Color::Hex(0x000000));
  r.BeginLayer({0, 0, 40, 40});
  r.FillRect({0, 0, 40, 40}, Color::Hex(0x00FF00));
  quarter.sweepDegrees = -270;
  r.EndLayer(quarter);
  for (Probe p : {Probe{30, 10, false}, Probe{10, 10, true}, Probe{30, 30, true}, Probe{10, 30, true}})
    EXPECT_EQ(Green(r.Pixels().At(p.x, p.y)) == 255, p.lit) << p.x << "," << p.y;
}

}  // namespace
}  // namespace Engine
