/*
 * Checks the canvas rectangles that layout components compute against numbers worked out by hand.
 * Tests build a small object tree on the fixture's screen, set sizes or component fields, then
 * compare the results. Grid, stack and fitters lay out when Arrange() or Fit() is called, the safe
 * area during runtime.Step(), and size limits show as soon as a rectangle is read.
 */
#include "engine/render/layout.h"

#include "engine/ui/aspect_fitter.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

using LayoutTest = UiTest;

TEST_F(LayoutTest, AGridFillsRowsLeftToRightAndGrowsToHoldThem) {
  Object* grid = Place(Screen(), "Grid", {100, 100, 440, 10});
  auto* layout = grid->AddComponent<GridLayout>();
  layout->columns = 2;
  layout->spacingX = 20;
  layout->spacingY = 10;
  layout->paddingLeft = layout->paddingRight = layout->paddingTop = layout->paddingBottom = 10;
  layout->fitContent = true;
  // Paired by row these are 50/80, 60/40 and 30, so the rows are 80, 60 and 30 tall and start at y
  // 110, 200 and 270. The cell width of 1 is replaced by the column's 200.
  float heights[] = {50, 80, 60, 40, 30};
  for (int i = 0; i < 5; ++i) Place(grid, ("Cell" + std::to_string(i)).c_str(), {0, 0, 1, heights[i]});
  // An inactive child takes no cell; counted, it would make the last row 500 tall.
  Object* hidden = Place(grid, "Hidden", {0, 0, 1, 500});
  hidden->SetActive(false);
  layout->Arrange();

  // Columns share 440 - 2*10 - 20 = 400; rows are as tall as their tallest cell.
  Rect expected[] = {{110, 110, 200, 50}, {330, 110, 200, 80}, {110, 200, 200, 60}, {330, 200, 200, 40}, {110, 270, 200, 30}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CanvasRectOf(*grid->Child(i)), expected[i]) << i;
  EXPECT_EQ(layout->Rows(), 3);
  EXPECT_FLOAT_EQ(CanvasRectOf(*grid).height, 10 + 80 + 10 + 60 + 10 + 30 + 10);
}

TEST_F(LayoutTest, FlexibleChildrenShareWhatTheStackLeavesWithinTheirLimits) {
  Object* column = Place(Screen(), "Column", {0, 0, 300, 1000});
  auto* stack = column->AddComponent<StackLayout>();
  stack->spacing = 20;
  stack->paddingTop = 40;
  Place(column, "Header", {0, 0, 1, 100});
  Object* list = Place(column, "List", {0, 0, 1, 0});
  list->AddComponent<LayoutElement>()->flexible = 1;
  Object* capped = Place(column, "Capped", {0, 0, 1, 0});
  capped->AddComponent<LayoutElement>()->flexible = 1;
  // The 170 this cap refuses is not handed on: the list stays at 370, so the footer starts at 750
  // and ends at 810, short of the column's 1000.
  capped->Transform().maxSize.y = 200;
  Place(column, "Footer", {0, 0, 1, 60});
  stack->Arrange();
  // 1000 - 40 - 3*20 - 100 - 60 = 740 shared: each 370, the capped one held at 200.
  EXPECT_FLOAT_EQ(CanvasRectOf(*list).height, 370);
  EXPECT_FLOAT_EQ(CanvasRectOf(*capped).height, 200);
  EXPECT_FLOAT_EQ(CanvasRectOf(*column->Find("Footer")).y, 40 + 100 + 20 + 370 + 20 + 200 + 20);
}

TEST_F(LayoutTest, MinAndMaxSizesHoldAboutThePivot) {
  Object* screen = Screen();
  Object* dialog = Object::Create("Dialog", screen);
  dialog->Transform().Stretch(32, 32, 32, 32);
  // Stretching leaves 1856 x 1016, over both limits, so the excess comes off evenly on each side
  // and the dialog starts at (360, 350).
  dialog->Transform().maxSize = {1200, 380};
  EXPECT_EQ(CanvasRectOf(*dialog), (Rect{(1920 - 1200) / 2.0f, (1080 - 380) / 2.0f, 1200, 380}));
  Display::SetWindowSize(540, 960);  // a small portrait phone: the canvas is 1080 wide
  EXPECT_EQ(CanvasRectOf(*dialog).width, 1080 - 64);
  Object* chip = Object::Create("Chip", screen);
  chip->Transform().Place({0, 0}, {10, 10}, {100, 100});
  // With the pivot in the top-left corner, growing from 10 to 88 moves only the right and bottom
  // edges.
  chip->Transform().pivot = {0, 0};
  chip->Transform().minSize = {88, 88};  // a touch target never shrinks below 88
  EXPECT_EQ(CanvasRectOf(*chip), (Rect{100, 100, 88, 88}));
}

TEST_F(LayoutTest, ATextSizesItsBoxAndWrapsAtItsMaximumWidth) {
  // The fixture's font: every glyph advances half the size, lines are the size tall.
  Text* label = Widgets::Label(Screen(), "Label", "abcd", 20);
  label->lineSpacing = 1;
  label->GetObject()->Transform().Place({0, 0}, {1, 1});
  auto* fitter = label->GetObject()->AddComponent<ContentSizeFitter>();
  fitter->horizontal = ContentSizeFitter::Fit::Preferred;
  fitter->Fit();
  EXPECT_EQ(label->GetObject()->Transform().sizeDelta, (Vec2{40, 20}));
  // Nine characters need 90, so the text breaks at the space; the box takes the full 50 although
  // each line is 40 wide.
  label->GetObject()->Transform().maxSize.x = 50;
  label->SetText("abcd efgh");
  fitter->Fit();
  EXPECT_EQ(label->GetObject()->Transform().sizeDelta, (Vec2{50, 40}));  // two lines at the limit
}

TEST_F(LayoutTest, AspectFitterKeepsThePicturesRatio) {
  struct Case {
    AspectFitter::Mode mode;
    Rect parent;
    Rect expected;
  };
  for (const Case& c : {Case{AspectFitter::Mode::FitInParent, {0, 0, 400, 400}, {0, 100, 400, 200}},
                        Case{AspectFitter::Mode::EnvelopeParent, {0, 0, 400, 400}, {-200, 0, 800, 400}},
                        Case{AspectFitter::Mode::WidthControlsHeight, {0, 0, 300, 50}, {0, 0, 300, 150}}}) {
    Object* parent = Place(Screen(), "Frame", c.parent);
    Object* picture = Object::Create("Picture", parent);
    // The band spans the parent's width of 300, and its height of 10 gives way to 300 / 2 = 150,
    // even past the parent's 50.
    if (c.mode == AspectFitter::Mode::WidthControlsHeight) {
      picture->Transform().TopBand(0, 10);
    }
    auto* fitter = picture->AddComponent<AspectFitter>();
    fitter->mode = c.mode;
    fitter->ratio = 2;
    fitter->Fit();
    EXPECT_EQ(CanvasRectOf(*picture), c.expected) << static_cast<int>(c.mode);
  }
}

TEST_F(LayoutTest, SafeAreaKeepsClearOfTheInsets) {
  Display::SetWindowSize(1080, 1920);
  // 120 is the top inset and 60 the bottom one, so the height loses 180; the left margin of 48
  // applies without any inset there.
  Display::SetSafeAreaInsets({0, 120, 0, 60});
  Object* area = Object::Create("Safe", Screen());
  area->AddComponent<SafeArea>()->marginLeft = 48;
  runtime.Step();
  EXPECT_EQ(CanvasRectOf(*area), (Rect{48, 120, 1080 - 48, 1920 - 180}));
  Display::SetSafeAreaInsets({});
  runtime.Step();
  EXPECT_EQ(CanvasRectOf(*area), (Rect{48, 0, 1080 - 48, 1920}));
}

}  // namespace
}  // namespace Engine::Testing
