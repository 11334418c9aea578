/*
 * Checks where the keyboard focus goes and what the focused control does with a key. Tab, arrows,
 * clicks and direct calls all change one shared focus held by Events, and the tests read it back
 * by object name or by listening for changes. Open dialogs narrow the controls that Tab can reach
 * and get Escape before the screen does. Other tests follow the side effects of focus: scrolling a
 * control into view, drawing the ring and starting or stopping text input.
 */
#include "ui_fixture.h"

#include "engine/render/software_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/toggle.h"

namespace Engine::Testing {
namespace {

class KeyboardFocusTest : public UiTest {
 protected:
  template <typename T>
  T* Control(Object* parent, const char* name, Rect rect) {
    return Box(parent, name, rect)->GetObject()->template AddComponent<T>();
  }
  // Gives "none" when nothing has the focus, so a test can compare names without handling a null
  // control.
  std::string FocusedName() {
    Selectable* s = Events().Focused();
    return s ? s->GetObject()->Name() : "none";
  }
};

TEST_F(KeyboardFocusTest, TabVisitsTheInteractableControlsInDrawingOrder) {
  Object* screen = Screen();
  Control<Button>(screen, "First", {0, 0, 200, 80});
  Control<Button>(screen, "Disabled", {0, 100, 200, 80})->interactable = false;
  Control<Toggle>(screen, "Second", {0, 200, 200, 80});
  Control<Button>(screen, "Hidden", {0, 300, 200, 80})->GetObject()->SetActive(false);
  Control<Button>(screen, "Skipped", {0, 400, 200, 80})->navigable = false;
  Object* faded = Place(screen, "Faded", {0, 500, 200, 200});
  // The button inside keeps its own interactable flag, so it is the group above it that takes it
  // out of the Tab order.
  faded->AddComponent<CanvasGroup>()->interactable = false;
  Control<Button>(faded, "InFaded", {0, 0, 200, 80});
  Control<Slider>(screen, "Third", {0, 800, 200, 80});

  std::vector<std::string> order;
  // Three controls can be reached, so the fourth Tab shows the order wrapping round to the first.
  for (int i = 0; i < 4; ++i) {
    Events().KeyDown(Key::Tab);
    order.push_back(FocusedName());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Second", "Third", "First"}));
  // The first modifier flag reverses Tab, and going back from the first control wraps to the last.
  Events().KeyDown(Key::Tab, {true});
  EXPECT_EQ(FocusedName(), "Third");
  // A focused control that goes away gives up the focus.
  Events().Focused()->GetObject()->SetActive(false);
  EXPECT_EQ(FocusedName(), "none");
}

TEST_F(KeyboardFocusTest, EnterAndSpaceActivateTheFocusedControl) {
  Object* screen = Screen();
  auto* button = Control<Button>(screen, "Button", {0, 0, 200, 80});
  auto* toggle = Control<Toggle>(screen, "Toggle", {0, 100, 200, 80});
  int clicks = 0, cancels = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  auto listening = Events().OnCancel.Scoped([&] { ++cancels; });
  Events().KeyDown(Key::Enter);  // nothing focused: nothing happens
  EXPECT_EQ(clicks, 0);
  button->Select();
  Events().KeyDown(Key::Enter);
  Events().KeyDown(Key::Space);
  EXPECT_EQ(clicks, 2);
  Events().KeyDown(Key::Tab);
  Events().KeyDown(Key::Space);
  EXPECT_TRUE(toggle->IsOn());
  // Enter works a toggle just as Space does, so this second key turns it off again.
  Events().KeyDown(Key::Enter);
  EXPECT_FALSE(toggle->IsOn());
  std::vector<Key> heard;
  auto keys = Events().OnKeyDown.Scoped([&](Key k, KeyMods) { heard.push_back(k); });
  Events().KeyDown(Key::Escape);
  Events().KeyDown(Key::F12);
  // Escape is heard both as a cancel and as a plain key, while F12 is heard only as a key.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(heard, (std::vector<Key>{Key::Escape, Key::F12}));
}

TEST_F(KeyboardFocusTest, ArrowKeysMoveToTheNearestControlInThatDirection) {
  Object* screen = Screen();
  Control<Button>(screen, "TopLeft", {100, 100, 200, 80});
  // Set 20 units lower than TopLeft on purpose: a slight offset must not stop it from being the
  // control to the right. FarRight is exactly level with TopLeft but much farther away, so it
  // loses.
  Control<Button>(screen, "TopRight", {600, 120, 200, 80});
  Control<Button>(screen, "BottomLeft", {100, 400, 200, 80});
  Control<Button>(screen, "BottomRight", {600, 400, 200, 80});
  Control<Button>(screen, "FarRight", {1500, 100, 200, 80});
  Events().KeyDown(Key::Down);  // nothing focused: the first control takes the focus
  EXPECT_EQ(FocusedName(), "TopLeft");
  const std::pair<Key, const char*> steps[] = {
      {Key::Right, "TopRight"}, {Key::Down, "BottomRight"}, {Key::Left, "BottomLeft"},
      {Key::Up, "TopLeft"},     {Key::Up, "TopLeft"},  // nothing above: stays
  };
  // Each key starts from where the previous one left the focus, so the order of the steps matters.
  for (auto [key, expected] : steps) {
    Events().KeyDown(key);
    EXPECT_EQ(FocusedName(), expected);
  }
}

TEST_F(KeyboardFocusTest, ASliderTakesTheArrowsAlongItsAxis) {
  Object* screen = Screen();
  auto* slider = Control<Slider>(screen, "Volume", {100, 100, 400, 40});
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(5);
  Control<Button>(screen, "Below", {100, 300, 400, 80});
  slider->Select();
  Events().KeyDown(Key::Right);
  Events().KeyDown(Key::Right);
  Events().KeyDown(Key::Left);
  // Whole numbers make each arrow worth 1: 5 + 1 + 1 - 1 = 6. The focus stays on the slider
  // meanwhile.
  EXPECT_FLOAT_EQ(slider->Value(), 6);
  // Down runs across the slider's axis, so it moves the focus instead of the value.
  Events().KeyDown(Key::Down);
  EXPECT_EQ(FocusedName(), "Below");
}

TEST_F(KeyboardFocusTest, FocusMovingIntoAScrollViewRevealsTheControl) {
  Object* screen = Screen();
  Object* view = Box(screen, "View", {0, 0, 400, 300})->GetObject();
  Object* content = Place(view, "Content", {0, 0, 400, 0});
  content->Transform().TopBand(0, 0);
  auto* stack = content->AddComponent<StackLayout>();
  stack->spacing = 0;
  // The content starts with no height and grows to fit its rows, eight times 100, which gives the
  // view something to scroll.
  stack->fitContent = true;
  for (int i = 0; i < 8; ++i) Control<Button>(content, ("Row" + std::to_string(i)).c_str(), {0, 0, 400, 100});
  view->AddComponent<ScrollRect>()->content = content;
  runtime.Step();
  for (int i = 0; i < 5; ++i) Events().KeyDown(Key::Tab);
  ASSERT_EQ(FocusedName(), "Row4");  // rows out of sight are still reachable
  Rect row = CanvasRectOf(*Events().Focused()->GetObject());
  EXPECT_GE(row.y, 0);
  EXPECT_LE(row.Bottom(), 300.01f);
  // Row4 spans 400 to 500 in the content and the view is 300 high, so the content moves up by 500
  // - 300 = 200, just enough to show the row's lower edge.
  EXPECT_NEAR(CanvasRectOf(*content).y, -200, 0.01);
}

TEST_F(KeyboardFocusTest, TheFocusRingShowsAfterKeyboardUseAndClicksMoveTheFocus) {
  // Half the canvas size in each direction, so canvas positions are halved to find a pixel: the
  // button's left edge at 200 is pixel 100.
  Display::SetWindowSize(960, 540);
  Object* screen = Screen();
  Box(screen, "Background", {0, 0, 1920, 1080}, Color::Hex(0x000000));
  auto* button = Control<Button>(screen, "Button", {200, 200, 400, 100});
  std::vector<Selectable*> changes;
  auto listening = Events().OnFocusChanged.Scoped([&](Selectable* s) { changes.push_back(s); });
  // Renders anew at each call, so every check sees the ring as it is after the latest event.
  auto ringPixel = [&] {
    const PixelBuffer& frame = Display::RenderFrame();
    return frame.ColorAt(100 - 2, 125);  // just left of the button (canvas x 196)
  };
  EXPECT_EQ(ringPixel(), Color::Hex(0x000000));
  Events().KeyDown(Key::Tab);
  Color ring = ringPixel();
  EXPECT_NEAR(ring.r, button->focusRingColor.r, 0.02);
  EXPECT_NEAR(ring.g, button->focusRingColor.g, 0.02);
  Events().Click({1500, 900});  // empty space: focus cleared, ring gone
  EXPECT_EQ(ringPixel(), Color::Hex(0x000000));
  Events().Click({300, 250});  // a click focuses without a ring
  EXPECT_EQ(FocusedName(), "Button");
  EXPECT_EQ(ringPixel(), Color::Hex(0x000000));
  // The clearing click is announced as a null control, and focusing the same button again counts
  // as a new change.
  EXPECT_EQ(changes, (std::vector<Selectable*>{button, nullptr, button}));
}

}  // namespace
}  // namespace Engine::Testing

namespace Engine::Testing {
namespace {

TEST_F(KeyboardFocusTest, ADialogKeepsTheFocusWhileItIsShown) {
  Object* screen = Screen();
  Control<Button>(screen, "Behind", {0, 0, 200, 80});
  Object* dialog = Place(screen, "Dialog", {500, 300, 600, 400});
  dialog->AddComponent<ModalScope>();
  Control<Button>(dialog, "Yes", {0, 0, 200, 80});
  Control<Button>(dialog, "No", {300, 0, 200, 80});
  Object* empty = Place(screen, "EmptyDialog", {0, 0, 10, 10});
  empty->AddComponent<ModalScope>();  // holds no controls: takes nothing away
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i) {
    Events().KeyDown(Key::Tab);
    order.push_back(FocusedName());
  }
  // Behind was created first, yet Tab passes it by and wraps inside the dialog.
  EXPECT_EQ(order, (std::vector<std::string>{"Yes", "No", "Yes"}));
  dialog->SetActive(false);
  Events().KeyDown(Key::Tab);
  EXPECT_EQ(FocusedName(), "Behind");
}

TEST_F(KeyboardFocusTest, EscapeClosesTheTopmostDialogFirst) {
  Object* screen = Screen();
  std::vector<std::string> closed;
  int cancels = 0;
  auto listening = Events().OnCancel.Scoped([&] { ++cancels; });
  auto dialog = [&](const char* name, bool closable) {
    Object* d = Place(screen, name, {0, 0, 800, 600});
    auto* scope = d->AddComponent<ModalScope>();
    // The dialog pointer is captured by value because it is a local of this helper, and the
    // callback runs after the helper has returned. A dialog that is not closable gets no callback.
    if (closable) scope->close = [&closed, d] {
      closed.push_back(d->Name());
      d->SetActive(false);
    };
    Control<Button>(d, "Ok", {0, 0, 200, 80});
    return d;
  };
  dialog("Settings", true);
  Object* glossary = dialog("Glossary", true);
  Events().KeyDown(Key::Escape);
  Events().KeyDown(Key::Escape);
  EXPECT_EQ(closed, (std::vector<std::string>{"Glossary", "Settings"}));
  // An Escape that closes a dialog is used up by it and does not reach the cancel listeners.
  EXPECT_EQ(cancels, 0);
  Events().KeyDown(Key::Escape);  // nothing open: the screen's own cancel
  EXPECT_EQ(cancels, 1);
  // A dialog that waits for an answer keeps Escape to itself.
  dialog("Conflict", false);
  glossary->SetActive(true);
  glossary->SetAsFirstSibling();  // under the conflict dialog
  Events().KeyDown(Key::Escape);
  // With the unclosable dialog on top, Escape neither reaches the closable one beneath it nor
  // counts as a cancel, so both counts stand still.
  EXPECT_EQ(closed.size(), 2u);
  EXPECT_EQ(cancels, 1);
}

TEST_F(KeyboardFocusTest, TheOnScreenKeyboardIsUpExactlyWhileATextFieldHasFocus) {
  Object* screen = Screen();
  auto* field = Control<InputField>(screen, "Name", {100, 200, 400, 80});
  auto* button = Control<Button>(screen, "Ok", {100, 400, 200, 80});
  std::vector<std::string> calls;
  // Stands in for the platform's keyboard and notes the top of the rectangle it is given, which is
  // 200 for this field.
  Events().startTextInput = [&](Rect r) { calls.push_back("start " + std::to_string(static_cast<int>(r.y))); };
  Events().stopTextInput = [&] { calls.push_back("stop"); };
  Events().Click(Vec2{300, 240});  // the field
  EXPECT_TRUE(Events().TextInputActive());
  Events().KeyDown(Key::Tab);     // to the button
  Events().SetFocus(field);
  Events().SetFocus(nullptr);
  EXPECT_FALSE(Events().TextInputActive());
  // Each arrival at the field starts text input and each departure stops it, whether the focus
  // moved by click, by Tab or by a direct call.
  EXPECT_EQ(calls, (std::vector<std::string>{"start 200", "stop", "start 200", "stop"}));
  (void)button;
}

TEST_F(KeyboardFocusTest, DisabledControlsReadAsDisabledAndTakeNoHover) {
  Object* screen = Screen();
  auto* button = Control<Button>(screen, "Later", {0, 0, 300, 80});
  Text* label = Widgets::Label(button->GetObject(), "Label", "Later");
  button->interactable = false;
  runtime.Step();
  EXPECT_LT(label->Tint().a, 1);  // lower contrast, not only a greyer fill
  // The pointer now rests on the button and does not move again, so the highlight expected at the
  // end must come from enabling the button alone.
  Events().PointerMove({150, 40});
  EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
  button->interactable = true;
  runtime.Step();
  EXPECT_EQ(label->Tint().a, 1);
  EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
}

}  // namespace
}  // namespace Engine::Testing
