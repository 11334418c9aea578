#include "engine/ui/accessibility.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/input_field.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

class AccessibilityTest : public UiTest {
 protected:
  // One line per node: "role 'name' [state]", indented by depth.
  static void Print(const AccessibleNode& node, int depth, std::vector<std::string>& out) {
    // The node passed in is not printed itself, only its children, so the root returned by Tree()
    // leaves no line and its children start without indent.
    for (const auto& child : node.children) {
      std::string line(depth * 2, ' ');
      line += std::string(RoleName(child.role)) + " '" + child.name + "'";
      // The checked state is written only for checkable nodes, which is why the button lines below
      // say nothing about it.
      if (child.state.checkable) line += child.state.checked ? " checked" : " unchecked";
      if (child.state.disabled) line += " disabled";
      if (!child.state.valueText.empty()) line += " =" + child.state.valueText;
      if (!child.linkId.empty()) line += " ->" + child.linkId;
      out.push_back(line);
      Print(child, depth + 1, out);
    }
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    Print(Accessibility::Tree(), 0, out);
    return out;
  }
};

TEST_F(AccessibilityTest, TheTreeGivesEveryControlItsRoleNameAndState) {
  Object* screen = Screen();
  Widgets::Label(screen, "Title", "Briefing", 56)->GetObject()->Transform().Place({0, 0}, {800, 70}, {40, 40});
  // The markup is expected to vanish from the name, while the linked words come back as a child
  // node that carries the id u2.
  Text* body = Widgets::Label(screen, "Body", "Read about the <link=u2>U-2 plane</link> first.", 30);
  body->GetObject()->Transform().Place({0, 0}, {1200, 50}, {40, 120});
  Button* ok = Widgets::MakeButton(screen, "Ok", "Continue");
  ok->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 200});
  Button* off = Widgets::MakeButton(screen, "Off", "Later");
  off->GetObject()->Transform().Place({0, 0}, {300, 80}, {400, 200});
  off->interactable = false;
  Toggle* subtitles = Widgets::MakeCheckbox(screen, "Subtitles", "Subtitles", true);
  subtitles->GetObject()->Transform().Place({0, 0}, {300, 60}, {40, 300});
  Slider* volume = Widgets::MakeSlider(screen, "Volume", 0, 100, 80);
  volume->wholeNumbers = true;
  volume->GetObject()->Transform().Place({0, 0}, {300, 40}, {40, 380});
  // The expected slider line uses this label and not the object's name, Volume.
  volume->GetObject()->AddComponent<Accessible>()->label = "Music volume";
  InputField* password = Widgets::MakeInputField(screen, "Password", "Password", true);
  password->GetObject()->Transform().Place({0, 0}, {300, 60}, {40, 440});
  // Three characters must come out as three bullets, so the value gives the length away but not
  // the text.
  password->SetText("abc");
  Object* secret = Widgets::Label(screen, "DebugNote", "object path", 20)->GetObject();
  // This label and the faded one below leave the tree by different routes, a hidden flag and an
  // alpha of 0. Neither has a line in the expected list.
  secret->AddComponent<Accessible>()->hidden = true;
  Object* faded = Widgets::Label(screen, "Faded", "invisible", 20)->GetObject();
  faded->AddComponent<CanvasGroup>()->alpha = 0;

  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "heading 'Briefing'",
                         "text 'Read about the U-2 plane first.'",
                         "  link 'U-2 plane' ->u2",
                         "button 'Continue'",
                         "button 'Later' disabled",
                         "toggle 'Subtitles' checked",
                         "slider 'Music volume' =80",
                         "text field 'Password' =\u2022\u2022\u2022",
                     }));
  auto list = Accessibility::List();
  // Nested nodes take a place in the order too: the link is entry 2, between its text at 1 and the
  // first button at 3.
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].readingOrder, static_cast<int>(i));
  // Stops the test here if the count is off, because the checks below use fixed indices into the
  // list.
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[3].object.Get(), ok->GetObject());
  EXPECT_FLOAT_EQ(*list[6].state.value, 80);
  EXPECT_EQ(Accessibility::Utterance(list[4]), "Later, button, disabled");
  EXPECT_EQ(Accessibility::Utterance(list[5]), "Subtitles, toggle, checked");
  EXPECT_EQ(ok->AccessibleLabel(), "Continue");

  // State follows the controls.
  subtitles->SetIsOn(false);
  ok->Select();
  auto again = Accessibility::List();
  EXPECT_FALSE(again[5].state.checked);
  EXPECT_TRUE(again[3].state.focused);
}

TEST_F(AccessibilityTest, FindReturnsOnlyControlsThePlayerCanReachNow) {
  Object* screen = Screen();
  Button* start = Widgets::MakeButton(screen, "Start", "Start");
  start->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 40});
  Button* covered = Widgets::MakeButton(screen, "Covered", "Covered");
  covered->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 200});
  // The sheet spans y 180 to 300 and x 0 to 600, so the button at y 200 to 280 and x 40 to 340
  // lies wholly under it.
  Image* sheet = Box(screen, "Sheet", {0, 180, 600, 120});  // drawn over the second button
  (void)sheet;
  // Shares the name Start with the first button, so the single match below shows that a disabled
  // control is left out of the search.
  Button* disabled = Widgets::MakeButton(screen, "Disabled", "Start");
  disabled->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 400});
  disabled->interactable = false;
  ScrollRect* list = Widgets::MakeScrollView(screen, "List");
  list->GetObject()->Transform().Place({0, 0}, {400, 200}, {800, 40});
  // Six rows of 80 need at least 480 units in a view 200 high. Even without spacing, Row 5 would
  // start at 400, well below the visible part.
  for (int i = 0; i < 6; ++i) Widgets::MakeButton(list->content.Get(), "Row" + std::to_string(i), "Row " + std::to_string(i))
                                  ->GetObject()->Transform().sizeDelta.y = 80;
  runtime.Step();  // the stack lays the rows out

  auto starts = Accessibility::Find(AccessibleRole::Button, "Start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].object.Get(), start->GetObject());
  EXPECT_TRUE(Accessibility::Find(AccessibleRole::Button, "Covered").empty());
  EXPECT_FALSE(Accessibility::Find(AccessibleRole::Button, "Row 0").empty());
  EXPECT_TRUE(Accessibility::Find(AccessibleRole::Button, "Row 5").empty());  // scrolled out of view
  EXPECT_EQ(Accessibility::Find(AccessibleRole::List).size(), 0u);            // a list is not a control

  // An open dialog takes every control below it out of reach.
  Object* dialog = Place(screen, "Dialog", {900, 600, 600, 300});
  // The dialog does not overlap the Start button, so it is the scope and not the covering that
  // makes Start unreachable.
  dialog->AddComponent<ModalScope>();
  Widgets::MakeButton(dialog, "Close", "Close")->GetObject()->Transform().Place({0, 0}, {200, 80}, {20, 20});
  EXPECT_TRUE(Accessibility::Find(AccessibleRole::Button, "Start").empty());
  Object* close = Accessibility::FindControl(AccessibleRole::Button, "Close");
  ASSERT_NE(close, nullptr);
  int clicks = 0;
  close->GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
  // Clicking the object that the search returned shows that a found control can also be operated,
  // not just named.
  EXPECT_TRUE(Events().Click(close));
  EXPECT_EQ(clicks, 1);
  auto tree = Accessibility::List();
  EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const AccessibleNode& n) { return n.role == AccessibleRole::Dialog; }));
  dialog->SetActive(false);
  EXPECT_EQ(Accessibility::FindControl(AccessibleRole::Button, "Start"), start->GetObject());
}

TEST_F(AccessibilityTest, NamesAndSpokenWordsFollowTheLanguage) {
  std::string language = "en";
  // The translator reads the language variable by reference, so assigning to that variable later
  // switches the language without installing a translator again.
  Accessibility::SetTranslator([&](std::string_view key) -> std::string {
    if (key == "UI/Test/Back") return language == "es" ? "Atrás" : "Back";
    if (key == "UI/Accessibility/Role/Button") return language == "es" ? "botón" : "button";
    return std::string(key);
  });
  Object* screen = Screen();
  // The button has no text of its own, which leaves the label key as the source of its name.
  Button* icon = Widgets::MakeButton(screen, "BackIcon", "");
  icon->GetObject()->Transform().Place({0, 0}, {88, 88}, {0, 0});
  icon->GetObject()->AddComponent<Accessible>()->labelKey = "UI/Test/Back";
  EXPECT_EQ(Accessibility::Utterance(*Accessibility::Describe(*icon->GetObject())), "Back, button");
  language = "es";
  // Name and role word are both looked up when asked for: nothing but the variable has changed
  // since the previous check.
  EXPECT_EQ(Accessibility::Utterance(*Accessibility::Describe(*icon->GetObject())), "Atrás, botón");
  EXPECT_NE(Accessibility::FindControl(AccessibleRole::Button, "Atrás"), nullptr);
  // The installed function refers to a local variable of this test, so it has to be replaced
  // before the test returns.
  Accessibility::SetTranslator({});
}

TEST_F(AccessibilityTest, AControlIsNamedByItsTextsThatAreNotHidden) {
  Object* screen = Screen();
  Button* choice = Box(screen, "Choice", {0, 0, 600, 88})->GetObject()->AddComponent<Button>();
  // The digit sits one level deeper than the line text, yet it comes first in the order of
  // children and so names the button.
  Object* badge = Place(choice->GetObject(), "Number", {0, 0, 60, 60});
  Widgets::Label(badge, "Digit", "1", 30);
  Widgets::Label(choice->GetObject(), "Line", "What can our rockets do?", 30);
  EXPECT_EQ(Accessibility::Describe(*choice->GetObject())->name, "1");  // the first text below it
  // The flag is set on the badge and not on the digit, so hiding an object must also take out the
  // texts below it.
  badge->AddComponent<Accessible>()->hidden = true;
  EXPECT_EQ(Accessibility::Describe(*choice->GetObject())->name, "What can our rockets do?");
}

TEST_F(AccessibilityTest, ACardCanBeNamedByAllItsTexts) {
  Object* screen = Screen();
  Object* card = Box(screen, "Card", {0, 0, 400, 600})->GetObject();
  card->AddComponent<Toggle>();
  Widgets::Label(card, "Name", "Dr. Ada Byrne", 30);
  Widgets::Label(card, "Occupation", "Rocket engineer", 24);
  Widgets::Label(card, "Blank", " ", 24);
  Widgets::Label(card, "Stamp", "Interviewed", 24)->GetObject()->SetActive(false);
  card->AddComponent<Accessible>()->nameFromAllTexts = true;
  EXPECT_EQ(Accessibility::Describe(*card)->name, "Dr. Ada Byrne, Rocket engineer");
  card->Find("Stamp")->SetActive(true);
  EXPECT_EQ(Accessibility::Describe(*card)->name, "Dr. Ada Byrne, Rocket engineer, Interviewed");
}

TEST_F(AccessibilityTest, TextsCoveredByALaterSheetAreLeftOut) {
  Object* screen = Screen();
  Box(screen, "Desk", {0, 0, 1920, 1080});  // under everything
  Object* first = Box(screen, "Page1", {100, 100, 800, 800})->GetObject();
  Widgets::Label(first, "Text", "Welcome, adviser.", 30);
  Box(first, "Seal", {700, 700, 60, 60});    // its own picture, drawn over its corner
  Object* second = Box(screen, "Page2", {100, 100, 800, 800})->GetObject();
  second->SetActive(false);
  Widgets::Label(second, "Text", "The president's notes", 30);
  Box(screen, "Shade", {0, 0, 1920, 1080}, Color{0, 0, 0, 0.4f});  // see-through: hides nothing
  auto texts = [] {
    std::vector<std::string> out;
    for (const auto& node : Accessibility::List())
      if (node.role == AccessibleRole::Text) out.push_back(node.name);
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Welcome, adviser."}));
  second->SetActive(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"The president's notes"}));
}

TEST_F(AccessibilityTest, AResizeLaysTheScreenOutAgainBeforeTheNextFrame) {
  Object* screen = Screen();
  Image* panel = Box(screen, "Panel", {0, 0, 10, 10});
  std::vector<Vec2> layouts;
  auto* layout = screen->AddComponent<CanvasLayout>();
  // Setting the layout function runs it once straight away, which is the first entry counted below
  // before any resize.
  layout->SetLayout([&](Vec2 canvas) {
    layouts.push_back(canvas);
    bool portrait = canvas.y > canvas.x;
    panel->GetObject()->Transform().Place({0, 0}, portrait ? Vec2{canvas.x, canvas.y / 2} : Vec2{canvas.x / 2, canvas.y});
  });
  std::vector<bool> turns;
  auto turning = Display::OnOrientationChanged().Scoped([&](bool portrait) { turns.push_back(portrait); });
  ASSERT_EQ(layouts.size(), 1u);

  Display::SetWindowSize(1080, 1920);
  Display::SetWindowSize(1080, 1920);  // no change: no layout
  ASSERT_EQ(layouts.size(), 2u);
  // The canvas size is asked from Display because it need not equal the window size in pixels.
  Vec2 portrait = Display::CanvasSize();
  EXPECT_EQ(layouts.back(), portrait);
  EXPECT_GT(portrait.y, portrait.x);
  runtime.Step();
  EXPECT_EQ(Accessibility::Describe(*panel->GetObject()), std::nullopt);  // an image is not in the tree
  Display::SetWindowSize(1920, 1080);
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts.back(), (Vec2{1920, 1080}));
  // One entry per change of orientation: the repeated portrait size adds nothing, and the return
  // to landscape adds false.
  EXPECT_EQ(turns, (std::vector<bool>{true, false}));
  // A disabled layout waits, and catches up when enabled again.
  layout->SetEnabled(false);
  Display::SetWindowSize(1080, 1920);
  EXPECT_EQ(layouts.size(), 3u);
  layout->SetEnabled(true);
  EXPECT_EQ(layouts.size(), 4u);
}

}  // namespace
}  // namespace Engine::Testing
