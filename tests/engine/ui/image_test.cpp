#include "engine/ui/image.h"

#include "engine/render/display.h"
#include "engine/render/picture.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

class ImageTest : public UiTest {
 protected:
  bool Lit(int x, int y, uint32_t channel = 0) {  // the frame's pixel has full red (0), green (1) or blue (2)
    return ((Display::Frame().At(x, y) >> (8 * channel)) & 0xFF) == 255;
  }
};

TEST_F(ImageTest, ANineSlicedPictureKeepsItsFrameAtAnySize) {
  // A 9 x 9 picture: a 3-pixel red frame around a white middle.
  PixelBuffer tile(9, 9, PackPixel(255, 255, 255, 255));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (x < 3 || y < 3 || x >= 6 || y >= 6) tile.At(x, y) = PackPixel(255, 0, 0, 255);
  Image* card = Box(Screen(), "Card", {100, 100, 600, 300});
  card->picture = std::make_shared<Picture>("card", tile);
  card->sliceLeft = card->sliceTop = card->sliceRight = card->sliceBottom = 3;
  card->sliceScale = 4;  // 12 reference units of frame
  Display::RenderFrame();
  for (auto [x, y] : {std::pair{105, 105}, std::pair{400, 108}, std::pair{694, 250}, std::pair{400, 394}})
    EXPECT_TRUE(Lit(x, y) && !Lit(x, y, 1)) << x << "," << y << ": the frame";
  for (auto [x, y] : {std::pair{115, 115}, std::pair{400, 250}, std::pair{685, 385}})
    EXPECT_TRUE(Lit(x, y, 1)) << x << "," << y << ": the middle";
}

TEST_F(ImageTest, ARadialFillSweepsClockwiseFromItsOrigin) {
  Image* ring = Box(Screen(), "Ring", {100, 100, 200, 200}, Color::Hex(0x00FF00));
  ring->fillMethod = FillMethod::Radial;
  struct Case {
    float amount, origin, arc;
    bool fromEnd;
    std::vector<bool> quadrants;  // top-right, bottom-right, bottom-left, top-left
  };
  const Case cases[] = {
      {0.25f, 0, 360, false, {true, false, false, false}},
      {0.5f, 0, 360, false, {true, true, false, false}},
      {0.25f, 0, 360, true, {false, false, false, true}},    // counter-clockwise
      {0.5f, 90, 360, false, {false, true, true, false}},    // from three o'clock
      {1.0f, 270, 180, false, {true, false, false, true}},   // an angular fill: the top half
  };
  for (const Case& c : cases) {
    ring->SetFillAmount(c.amount);
    ring->fillOrigin = c.origin;
    ring->fillArc = c.arc;
    ring->fillFromEnd = c.fromEnd;
    Display::RenderFrame();
    std::vector<bool> lit = {Lit(250, 150, 1), Lit(250, 250, 1), Lit(150, 250, 1), Lit(150, 150, 1)};
    EXPECT_EQ(lit, c.quadrants) << c.amount << " from " << c.origin;
  }
}

TEST_F(ImageTest, ATurnedObjectIsDrawnTurnedAboutItsPivotWithItsChildren) {
  Image* stamp = Box(Screen(), "Stamp", {300, 280, 400, 40}, Color::Hex(0xFF0000));  // a bar across
  Box(stamp->GetObject(), "Dot", {0, 0, 40, 40}, Color::Hex(0x0000FF));              // at its left end
  stamp->GetObject()->Transform().pivot = {0.5f, 0.5f};
  stamp->GetObject()->Transform().anchoredPosition = {500, 300};  // centre at (500, 300)
  stamp->GetObject()->Transform().localRotation = 90;
  Display::RenderFrame();
  EXPECT_TRUE(Lit(500, 200));   // the bar now runs up and down through its centre
  EXPECT_FALSE(Lit(350, 300));  // and no longer across
  EXPECT_TRUE(Lit(500, 120, 2));  // the child turned with it: its left end went to the top
}

}  // namespace
}  // namespace Engine::Testing
