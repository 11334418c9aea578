#include "engine/ui/scroll_rect.h"

#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

// A list 400 x 300 at (100, 100) of 20 rows 80 high (10 apart): far longer than its view.
class ScrollViewTest : public UiTest {
 protected:
  ScrollRect* List() {
    ScrollRect* list = Widgets::MakeScrollView(Screen(), "List");
    list->GetObject()->Transform().Place({0, 0}, {400, 300}, {100, 100});
    list->GetObject()->Transform().pivot = {0, 0};
    for (int i = 0; i < 20; ++i)
      Widgets::MakeButton(list->content.Get(), "Row" + std::to_string(i), "Row " + std::to_string(i))
          ->GetObject()->Transform().sizeDelta.y = 80;
    runtime.Step();
    return list;
  }
  float Top(ScrollRect* list) { return list->ContentRect().y; }
};

TEST_F(ScrollViewTest, AFlickGlidesOnAndSlowsDownButAHeldReleaseStops) {
  ScrollRect* list = List();
  auto& events = Events();
  // A finger moving 40 units a frame (2400 a second) and letting go while moving.
  events.PointerDown({300, 350}, PointerButton::Left, 1);
  for (int i = 1; i <= 4; ++i) {
    runtime.Step();
    events.PointerMove({300, 350 - 40.0f * i}, 1);
  }
  events.PointerUp({300, 190}, PointerButton::Left, 1);
  float released = Top(list);
  EXPECT_LT(list->Velocity().y, -1000);  // the content keeps moving up (canvas units a second)
  runtime.RunFrames(10);
  float glided = released - Top(list);
  EXPECT_GT(glided, 100);
  runtime.RunFor(4);
  EXPECT_EQ(list->Velocity(), (Vec2{0, 0}));
  float stopped = Top(list);
  runtime.RunFrames(5);
  EXPECT_EQ(Top(list), stopped);

  // Dragging, holding still for a moment, then letting go: no glide.
  list->ScrollToStart();
  events.PointerDown({300, 350}, PointerButton::Left, 2);
  for (int i = 1; i <= 4; ++i) {
    runtime.Step();
    events.PointerMove({300, 350 - 40.0f * i}, 2);
  }
  runtime.RunFor(0.3);
  events.PointerUp({300, 190}, PointerButton::Left, 2);
  EXPECT_EQ(list->Velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViewTest, WheelAndKeysScrollAndTheFocusedRowStaysInView) {
  ScrollRect* list = List();
  float start = Top(list);
  Events().Scroll({300, 250}, {0, -1});  // one notch down
  EXPECT_FLOAT_EQ(start - Top(list), list->scrollSensitivity);
  list->ScrollToStart();
  Events().SetFocus(list->content->Find("Row0")->GetComponent<Button>());
  Events().KeyDown(Key::PageDown);
  EXPECT_FLOAT_EQ(start - Top(list), list->ViewRect().height - 48);
  Events().KeyDown(Key::End);
  EXPECT_TRUE(list->AtEnd());
  EXPECT_FALSE(list->CutAtEnd());
  EXPECT_TRUE(list->CutAtStart());
  Events().KeyDown(Key::Home);
  EXPECT_FLOAT_EQ(Top(list), start);
  // Tabbing to a row below the view scrolls it in.
  for (int i = 0; i < 6; ++i) Events().KeyDown(Key::Tab);
  Rect row = CanvasRectOf(*list->content->Find("Row6"));
  EXPECT_LE(row.Bottom(), list->ViewRect().Bottom() + 0.5f);
  EXPECT_GE(row.y, list->ViewRect().y - 0.5f);
}

TEST_F(ScrollViewTest, AutoScrollRunsOnItsOwnGivesWayToThePlayerAndReportsTheEnd) {
  ScrollRect* list = List();
  list->autoScrollSpeed = 300;
  list->autoScrollResume = 2;
  int ends = 0;
  list->onReachedEnd.Subscribe([&] { ++ends; });
  float start = Top(list);
  runtime.RunFor(1);
  EXPECT_NEAR(start - Top(list), 300, 10);
  Events().Scroll({300, 250}, {0, 1});  // the player scrolls back a little: auto-scroll waits
  float held = Top(list);
  runtime.RunFor(1.5);
  EXPECT_FLOAT_EQ(Top(list), held);
  runtime.RunFor(1);
  EXPECT_LT(Top(list), held);
  ASSERT_TRUE(runtime.RunUntil([&] { return ends > 0; }, 20));
  runtime.RunFor(1);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(list->AtEnd());
}

}  // namespace
}  // namespace Engine::Testing
