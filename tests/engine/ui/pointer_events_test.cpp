#include "ui_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/stack_layout.h"

namespace Engine::Testing {
namespace {

// Writes down every pointer event it receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  std::string log;
  void OnPointerEnter(const PointerEvent&) override { log += "enter "; }
  void OnPointerExit(const PointerEvent&) override { log += "exit "; }
  void OnPointerDown(const PointerEvent&) override { log += "down "; }
  void OnPointerUp(const PointerEvent&) override { log += "up "; }
  void OnPointerClick(const PointerEvent&) override { log += "click "; }
};

class PointerEventsTest : public UiTest {
 protected:
  // A button at rect that counts its clicks into *clicks.
  Button* CountingButton(Object* parent, const char* name, Rect rect, int* clicks) {
    Image* image = Box(parent, name, rect);
    auto* button = image->GetObject()->AddComponent<Button>();
    button->onClick.Subscribe([clicks] { ++*clicks; });
    return button;
  }
};

TEST_F(PointerEventsTest, TheTopmostTargetTakesTheClickAndLabelsPassItToTheirButton) {
  Object* screen = Screen();
  int under = 0, over = 0;
  CountingButton(screen, "Under", {0, 0, 400, 200}, &under);
  Button* top = CountingButton(screen, "Over", {200, 0, 400, 200}, &over);
  auto* label = Place(top->GetObject(), "Label", {0, 0, 400, 200})->AddComponent<Text>();  // a hit target itself
  label->SetText("Over");
  Events().Click({300, 100});  // on both: the later-drawn one wins, through its label
  Events().Click({100, 100});  // only the lower one
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
  EXPECT_EQ(Events().Raycast({300, 100}), label->GetObject());
  EXPECT_EQ(Events().Raycast({900, 900}), nullptr);

  // A root with a higher sort order is above, whatever the scene order.
  Object* overlay = Screen("Overlay");
  overlay->GetComponent<Canvas>()->sortOrder = -1;
  int behind = 0;
  CountingButton(overlay, "Behind", {0, 0, 400, 200}, &behind);
  Events().Click({100, 100});
  EXPECT_EQ(under, 2);
  EXPECT_EQ(behind, 0);
}

TEST_F(PointerEventsTest, CanvasGroupsLetInputThroughOrTurnItOff) {
  Object* screen = Screen();
  int below = 0, above = 0;
  CountingButton(screen, "Below", {0, 0, 400, 200}, &below);
  Button* top = CountingButton(screen, "Above", {0, 0, 400, 200}, &above);
  auto* group = top->GetObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Events().Click({100, 100});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
  group->blocksRaycasts = true;
  group->interactable = false;  // still catches the pointer, but does not react
  Events().Click({100, 100});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(above, 0);
  EXPECT_FALSE(top->IsInteractable());
  group->interactable = true;
  top->interactable = false;
  Events().Click({100, 100});
  EXPECT_EQ(above, 0);
  top->interactable = true;
  Events().Click({100, 100});
  EXPECT_EQ(above, 1);
}

TEST_F(PointerEventsTest, EnterExitPressAndClickFollowThePointer) {
  Object* screen = Screen();
  Image* panel = Box(screen, "Panel", {0, 0, 400, 400});
  auto* parent = panel->GetObject()->AddComponent<Recorder>();
  auto* child = Box(panel->GetObject(), "Child", {100, 100, 100, 100})->GetObject()->AddComponent<Recorder>();
  Events().PointerMove({50, 50});
  Events().PointerMove({150, 150});  // into the child: the parent stays entered
  Events().PointerDown({150, 150});
  Events().PointerUp({150, 150});
  Events().PointerMove({900, 900});
  EXPECT_EQ(parent->log, "enter exit ");
  EXPECT_EQ(child->log, "enter down up click exit ");
  EXPECT_EQ(Events().Hovered(), nullptr);

  // Released somewhere else, or pressed somewhere else: no click.
  child->log.clear();
  Events().PointerDown({150, 150});
  Events().PointerUp({50, 50});
  Events().PointerDown({50, 50});
  Events().PointerUp({150, 150});
  EXPECT_EQ(child->log, "enter down exit up enter ");
}

TEST_F(PointerEventsTest, DraggingAScrollViewScrollsItInsteadOfClickingTheButtonUnderThePointer) {
  Object* screen = Screen();
  Object* view = Box(screen, "View", {0, 0, 400, 300})->GetObject();
  Object* content = Place(view, "Content", {0, 0, 400, 0});
  content->Transform().TopBand(0, 0);
  auto* stack = content->AddComponent<StackLayout>();
  stack->spacing = 0;
  stack->fitContent = true;
  int clicks[6] = {};
  Button* rows[6];
  for (int i = 0; i < 6; ++i) {
    rows[i] = CountingButton(content, ("Row" + std::to_string(i)).c_str(), {0, 0, 400, 100}, &clicks[i]);
  }
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content;
  runtime.Step();  // lays the rows out and clips them to the view
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

  Events().Click({200, 50});
  EXPECT_EQ(clicks[0], 1);
  Events().Click({200, 350});  // row 3 lies below the view: clipped, so not hit
  EXPECT_EQ(clicks[3], 0);

  Events().Drag({200, 250}, {200, 50});  // starts on row 2, moves content up by 200
  EXPECT_EQ(clicks[2], 0);
  EXPECT_FALSE(rows[2]->IsPressed());
  EXPECT_NEAR(CanvasRectOf(*content).y, -200, 0.01);
  Events().Click({200, 250});  // row 4 is now there
  EXPECT_EQ(clicks[4], 1);
  Events().Drag({200, 50}, {200, 290});  // past the top: clamped
  EXPECT_NEAR(CanvasRectOf(*content).y, 0, 0.01);
  Events().Scroll({200, 150}, {0, -10});  // far down: clamped at the end
  EXPECT_NEAR(CanvasRectOf(*content).y, -300, 0.01);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(CanvasRectOf(*content).y, -150, 0.01);
}

TEST_F(PointerEventsTest, TouchesTapWithoutHovering) {
  Object* screen = Screen();
  int clicks = 0;
  Button* button = CountingButton(screen, "Button", {0, 0, 400, 200}, &clicks);
  Events().Tap({100, 100}, 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->IsHovered());
  // Two fingers at once: each press is its own.
  Events().PointerDown({100, 100}, PointerButton::Left, 1);
  Events().PointerDown({150, 100}, PointerButton::Left, 2);
  Events().PointerUp({600, 600}, PointerButton::Left, 1);
  Events().PointerUp({150, 100}, PointerButton::Left, 2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEventsTest, AButtonMayDestroyItselfWhenClicked) {
  Object* screen = Screen();
  int clicks = 0;
  Button* button = CountingButton(screen, "Once", {0, 0, 400, 200}, &clicks);
  Object* object = button->GetObject();
  button->onClick.Subscribe([object] { Object::Destroy(object); });
  Events().Click({100, 100});
  Events().Click({100, 100});
  runtime.Step();
  Events().Click({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(Events().Click(static_cast<const Object*>(nullptr)));
}

TEST_F(PointerEventsTest, ClickByObjectHitsItsVisibleCentre) {
  Object* screen = Screen();
  int clicks = 0;
  Button* button = CountingButton(screen, "Button", {1800, 1000, 400, 200}, &clicks);  // partly off screen
  EXPECT_TRUE(Events().Click(button->GetObject()));
  EXPECT_EQ(clicks, 1);
  button->GetObject()->SetActive(false);
  EXPECT_FALSE(Events().Click(button->GetObject()));
  EXPECT_EQ(clicks, 1);
}

// Presses between frames belong to the next frame, so per-frame checks never miss them.
class PressWatcher : public Component {
 public:
  int seen = 0;
  void Update() override {
    if (EventSystem::Current().PointerPressedThisFrame()) ++seen;
  }
};

TEST_F(PointerEventsTest, APressCountsForExactlyOneFrame) {
  Object* screen = Screen();
  auto* watcher = screen->AddComponent<PressWatcher>();
  runtime.Step();
  Events().PointerDown({10, 10});
  Events().PointerUp({10, 10});
  runtime.Step();
  runtime.Step();
  EXPECT_EQ(watcher->seen, 1);
  EXPECT_FALSE(Events().IsPointerDown());
}

}  // namespace
}  // namespace Engine::Testing
