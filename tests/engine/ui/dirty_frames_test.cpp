/*
 * Changes one thing at a time on a small screen and checks that painting only the changed part
 * gives the same pixels as painting everything. Each step renders incrementally first and then
 * forces a full repaint for the comparison. LastRepaint tells how much work the latest render did,
 * so it has to be read before the comparison renders again.
 */
#include "engine/render/display.h"

#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

class DirtyFramesTest : public UiTest {
 protected:
  // The frame as painted incrementally must equal the frame painted whole.
  void ExpectSameAsAFullRepaint(const char* step) {
    // Taken as a copy, so the second render cannot alter the pixels it is compared with.
    std::vector<uint32_t> incremental = Display::RenderFrame().pixels;
    Display::InvalidateFrame();
    EXPECT_EQ(Display::RenderFrame().pixels, incremental) << step;
  }
};

TEST_F(DirtyFramesTest, OnlyWhatChangedIsPaintedAndTheResultMatchesAFullRepaint) {
  Object* screen = Screen();
  Box(screen, "Wall", {0, 0, 1920, 1080}, Color::Hex(0xF3EBDD));
  Image* card = Box(screen, "Card", {100, 100, 300, 200}, Color::Hex(0xFBF8F2));
  card->shadowColor = Color::Hex(0x000000, 0.3f);
  card->shadowSize = 12;
  Button* ok = Widgets::MakeButton(screen, "Ok", "Continue");
  ok->GetObject()->Transform().Place({0, 0}, {300, 80}, {800, 500});
  ok->GetObject()->Transform().pivot = {0, 0};
  runtime.Step();
  Display::RenderFrame();
  EXPECT_TRUE(Display::LastRepaint().full);

  Display::RenderFrame();  // nothing changed
  EXPECT_FALSE(Display::FrameChanged());
  EXPECT_EQ(Display::LastRepaint().rectangles, 0);

  Events().PointerMove({950, 540});  // hover: only the button
  Display::RenderFrame();
  EXPECT_TRUE(Display::FrameChanged());
  EXPECT_FALSE(Display::LastRepaint().full);
  // The button is 300 by 80 on a canvas of 1920 by 1080, about 1.2 percent, which leaves room for
  // edges.
  EXPECT_LT(Display::LastRepaint().pixelShare, 0.05);
  ExpectSameAsAFullRepaint("hover");

  card->GetObject()->Transform().anchoredPosition = {600, 120};  // moved: where it was shows the wall again
  Display::RenderFrame();
  EXPECT_FALSE(Display::LastRepaint().full);
  ExpectSameAsAFullRepaint("move");

  Widgets::LabelOf(ok->GetObject())->SetText("Go on");
  ok->GetObject()->SetActive(false);
  Display::RenderFrame();
  ExpectSameAsAFullRepaint("hide");
  Object::Destroy(card->GetObject());
  runtime.Step();
  ExpectSameAsAFullRepaint("destroy");
  Display::Background() = Color::Hex(0x101826);
}

}  // namespace
}  // namespace Engine::Testing
