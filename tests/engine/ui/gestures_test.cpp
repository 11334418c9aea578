/*
 * Plays finger strokes and holds against the swipe and long press recognizers and checks that a
 * gesture does not also count as a click on a button. Time passes only while the runtime steps, so
 * the number of frames in a stroke decides how fast it is.
 */
#include "engine/ui/gestures.h"

#include "engine/ui/button.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

class GesturesTest : public UiTest {
 protected:
  // A finger stroke from a to b taking `frames` frames.
  void Stroke(Vec2 a, Vec2 b, int frames, int finger = 1) {
    Events().PointerDown(a, PointerButton::Left, finger);
    for (int i = 1; i <= frames; ++i) {
      runtime.Step();
      // The cast keeps the fraction from being cut to whole numbers, and at the last frame it is
      // 1, so the finger ends exactly at b.
      Events().PointerMove(a + (b - a) * (static_cast<float>(i) / frames), finger);
    }
    Events().PointerUp(b, PointerButton::Left, finger);
  }
};

TEST_F(GesturesTest, AQuickStrokeIsASwipeAndDoesNotPressTheButtonsItCrosses) {
  Image* card = Box(Screen(), "Card", {100, 100, 800, 400});
  auto* swipe = card->GetObject()->AddComponent<SwipeRecognizer>();
  Button* next = Widgets::MakeButton(card->GetObject(), "Next", "Next");
  // Placed inside the card, the button covers x 350 to 650 and y 250 to 350 on the canvas, so the
  // level strokes at y 300 run across it.
  next->GetObject()->Transform().Place({0, 0}, {300, 100}, {250, 150});
  int clicks = 0;
  next->onClick.Subscribe([&] { ++clicks; });
  std::vector<SwipeDirection> swipes;
  swipe->onSwipe.Subscribe([&](SwipeDirection d) { swipes.push_back(d); });

  struct Case {
    Vec2 from, to;
    int frames;
    std::vector<SwipeDirection> expected;
  };
  const Case cases[] = {
      {{700, 300}, {300, 310}, 6, {SwipeDirection::Left}},   // over the button, quick
      {{300, 300}, {700, 290}, 6, {SwipeDirection::Right}},
      {{500, 450}, {510, 150}, 6, {SwipeDirection::Up}},
      {{700, 300}, {300, 300}, 90, {}},                      // a slow drag (1.5 s) is no swipe
      {{400, 300}, {450, 300}, 3, {}},                       // too short
      {{300, 150}, {600, 450}, 6, {}},                       // diagonal
  };
  for (const Case& c : cases) {
    swipes.clear();
    Stroke(c.from, c.to, c.frames);
    EXPECT_EQ(swipes, c.expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
  EXPECT_EQ(clicks, 0);
  Events().Tap({500, 300});  // a tap on the button still presses it
  EXPECT_EQ(clicks, 1);
}

TEST_F(GesturesTest, HoldingStillIsALongPressAndThenNotAClick) {
  Button* contact = Widgets::MakeButton(Screen(), "Contact", "Contact");
  contact->GetObject()->Transform().Place({0, 0}, {300, 100}, {100, 100});
  auto* hold = contact->GetObject()->AddComponent<LongPressRecognizer>();
  int clicks = 0, holds = 0;
  contact->onClick.Subscribe([&] { ++clicks; });
  hold->onLongPress.Subscribe([&](Vec2) { ++holds; });

  Events().PointerDown({200, 150}, PointerButton::Left, 1);
  // The hold must fire somewhere between 0.4 and 0.6 seconds, which is as close as these two
  // checks pin it.
  runtime.RunFor(0.4);
  EXPECT_EQ(holds, 0);
  runtime.RunFor(0.2);
  EXPECT_EQ(holds, 1);
  runtime.RunFor(1);
  EXPECT_EQ(holds, 1);  // once per press
  Events().PointerUp({200, 150}, PointerButton::Left, 1);
  EXPECT_EQ(clicks, 0);

  Events().Tap({200, 150});  // a short press is a click
  runtime.RunFor(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(holds, 1);

  Events().PointerDown({200, 150}, PointerButton::Left, 2);  // wandering off cancels the hold
  runtime.Step();
  // The finger is still on the button, which reaches to x 400. It is the movement of 60 units that
  // cancels the hold, not leaving the control.
  Events().PointerMove({260, 150}, 2);
  runtime.RunFor(1);
  Events().PointerUp({260, 150}, PointerButton::Left, 2);
  EXPECT_EQ(holds, 1);
}

}  // namespace
}  // namespace Engine::Testing
