// Which controls and links Tab stops at, in what order, and what Enter does on a link.
#include "ui_fixture.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/button.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"

namespace Engine::Testing {
namespace {

// Opens links by noting their ids; accepts them while `open` is set.
class LinkRecorder : public Component, public ILinkHandler {
 public:
  bool open = true;
  std::vector<std::string> opened;
  bool AcceptsLinks() const override { return open; }
  void OnLinkActivated(const std::string& id) override { opened.push_back(id); }
};

class FocusOrderTest : public UiTest {
 protected:
  Button* MakeButton(Object* parent, const char* name, Rect rect) {
    return Box(parent, name, rect)->GetObject()->AddComponent<Button>();
  }
  // A text with two links at a rectangle of its parent.
  Text* LinkedText(Object* parent, const char* name, Rect rect) {
    Text* text = Place(parent, name, rect)->AddComponent<Text>();
    text->SetText("See <link=treaty>the treaty</link> and <link=veto>a veto</link>.");
    return text;
  }
  // The names of the stops visited by n presses of Tab (Shift+Tab when back), links as "text#index".
  std::vector<std::string> Tabs(int n, bool back = false) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      Events().KeyDown(Key::Tab, {back});
      if (Selectable* s = Events().Focused()) out.push_back(s->GetObject()->Name());
      else if (Text* t = Events().FocusedLinkText()) out.push_back(t->GetObject()->Name() + "#" + std::to_string(Events().FocusedLinkIndex()));
      else out.push_back("none");
    }
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(FocusOrderTest, TabFollowsTheScreenNotTheDrawingOrder) {
  Object* screen = Screen();
  // Drawn in an order unlike the screen's: the bottom row first, the corner's back arrow last.
  MakeButton(screen, "Certificate", {1200, 900, 400, 100});
  MakeButton(screen, "Title", {300, 900, 400, 100});
  MakeButton(screen, "ChallengeB", {1000, 300, 600, 400});
  MakeButton(screen, "ChallengeA", {300, 320, 600, 400});  // a little lower: still the same row
  MakeButton(screen, "Back", {40, 40, 100, 100});
  EXPECT_EQ(Tabs(6), (Names{"Back", "ChallengeA", "ChallengeB", "Title", "Certificate", "Back"}));
  EXPECT_EQ(Tabs(2, true), (Names{"Certificate", "Title"}));
}

TEST_F(FocusOrderTest, ControlsThatAreNotShownAreSkipped) {
  Object* screen = Screen();
  Box(screen, "Desk", {0, 0, 1920, 1080});                      // drawn first: under everything
  MakeButton(screen, "UnderTheSheet", {100, 100, 300, 100});
  Box(screen, "Sheet", {0, 0, 1920, 700});                      // a later screen over the first
  MakeButton(screen, "OnTheSheet", {100, 300, 300, 100});
  MakeButton(screen, "BelowTheSheet", {100, 800, 300, 100});
  Box(screen, "Shade", {0, 0, 1920, 1080})->raycastTarget = false;  // passes the pointer: covers nothing
  Events().SetFocus(MakeButton(screen, "Gone", {100, 950, 300, 100}));
  Events().Focused()->GetObject()->SetActive(false);
  EXPECT_EQ(Tabs(3), (Names{"OnTheSheet", "BelowTheSheet", "OnTheSheet"}));
  EXPECT_EQ(Tabs(2, true), (Names{"BelowTheSheet", "OnTheSheet"}));
}

TEST_F(FocusOrderTest, LinksOfATextThatOpensThemAreStopsInTheirPlace) {
  Object* screen = Screen();
  MakeButton(screen, "Above", {100, 100, 300, 100});
  Text* text = LinkedText(screen, "Reply", {100, 300, 1200, 60});
  auto* links = text->GetObject()->AddComponent<LinkRecorder>();
  LinkedText(screen, "Plain", {100, 500, 1200, 60});  // no one opens its links: not stops
  MakeButton(screen, "Below", {100, 700, 300, 100});
  EXPECT_EQ(Tabs(5), (Names{"Above", "Reply#0", "Reply#1", "Below", "Above"}));
  links->open = false;  // links switched off: the text has no stops
  EXPECT_EQ(Tabs(2), (Names{"Below", "Above"}));
}

TEST_F(FocusOrderTest, EnterOnAFocusedLinkOpensItAndPressesNothingElse) {
  Object* screen = Screen();
  Button* button = MakeButton(screen, "Reply", {100, 300, 1400, 120});
  int pressed = 0;
  button->onClick.Subscribe([&] { ++pressed; });
  Text* text = LinkedText(button->GetObject(), "Label", {20, 20, 1200, 60});
  text->hitOnlyLinks = true;
  auto* links = text->GetObject()->AddComponent<LinkRecorder>();
  EXPECT_EQ(Tabs(2), (Names{"Reply", "Label#0"}));
  Events().KeyDown(Key::Enter);
  Tabs(1);
  Events().KeyDown(Key::Space);
  EXPECT_EQ(links->opened, (Names{"treaty", "veto"}));
  EXPECT_EQ(pressed, 0);
  // The tree reads the focused link as focused, and its button not.
  int focusedLinks = 0;
  for (const auto& node : Accessibility::List()) {
    if (node.role == AccessibleRole::Link && node.state.focused) {
      ++focusedLinks;
      EXPECT_EQ(node.name, "a veto");
    }
    if (node.role == AccessibleRole::Button) {
      EXPECT_FALSE(node.state.focused);
    }
  }
  EXPECT_EQ(focusedLinks, 1);
  Tabs(1);  // back round to the button
  Events().KeyDown(Key::Enter);
  EXPECT_EQ(pressed, 1);
}

TEST_F(FocusOrderTest, ArrowsFromAFocusedLinkGoToTheNearestControlThatWay) {
  Object* screen = Screen();
  MakeButton(screen, "Above", {100, 100, 300, 100});
  MakeButton(screen, "BelowLeft", {100, 600, 300, 100});
  MakeButton(screen, "BelowRight", {1300, 600, 300, 100});
  Text* text = LinkedText(screen, "Reply", {100, 400, 1700, 60});
  text->GetObject()->AddComponent<LinkRecorder>();
  Events().FocusLink(text, 1);  // "a veto", near the left of the screen
  Events().KeyDown(Key::Down);
  EXPECT_EQ(Events().Focused()->GetObject()->Name(), "BelowLeft");
  Events().FocusLink(text, 0);
  Events().KeyDown(Key::Up);
  EXPECT_EQ(Events().Focused()->GetObject()->Name(), "Above");
}

TEST_F(FocusOrderTest, TextsWithoutAHandlerOpenTheirLinksThroughTheFallback) {
  Object* screen = Screen();
  Box(screen, "Sheet", {0, 0, 1920, 1080});
  Text* notes = LinkedText(screen, "Notes", {100, 100, 1200, 60});
  notes->raycastTarget = false;  // a plain label: the pointer passes through it everywhere else
  Button* card = MakeButton(screen, "Card", {100, 400, 1400, 200});
  int pressed = 0;
  card->onClick.Subscribe([&] { ++pressed; });
  Text* label = LinkedText(card->GetObject(), "Label", {20, 20, 1200, 60});
  label->raycastTarget = false;
  Text* handled = LinkedText(screen, "Handled", {100, 800, 1200, 60});
  handled->GetObject()->AddComponent<LinkRecorder>()->open = false;  // its own handler says no

  // Without a fallback the links are words: only the card is a stop.
  EXPECT_EQ(Tabs(2), (Names{"Card", "Card"}));
  std::vector<std::string> opened;
  bool active = true;
  Events().openLink = [&](const std::string& id) { opened.push_back(id); };
  Events().openLinksActive = [&] { return active; };
  Events().SetFocus(nullptr);
  EXPECT_EQ(Tabs(4), (Names{"Notes#0", "Notes#1", "Card", "Label#0"}));
  Events().KeyDown(Key::Enter);
  Tabs(1);
  Events().KeyDown(Key::Space);
  EXPECT_EQ(opened, (Names{"treaty", "veto"}));
  EXPECT_EQ(pressed, 0);

  // A tap on a link of a text on the sheet opens it; on the card, a tap anywhere presses the card.
  opened.clear();
  auto centre = [](Text* text, int link) {
    for (const LinkArea& area : text->LinkRects())
      if (area.link == link) return area.rect.Center();
    return Vec2{};
  };
  Events().Click(centre(notes, 0));
  EXPECT_EQ(opened, (Names{"treaty"}));
  Events().Click(centre(label, 1));
  EXPECT_EQ(pressed, 1);
  Events().Click(centre(handled, 0));
  EXPECT_EQ(opened.size(), 1u);
  active = false;  // links switched off: a tap on the word opens nothing
  Events().Click(centre(notes, 0));
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(FocusOrderTest, ALinkScrolledOutOfSightIsAStopAndTabScrollsToIt) {
  Object* screen = Screen();
  Object* view = Box(screen, "View", {100, 100, 800, 200})->GetObject();
  Object* content = Place(view, "Content", {0, 0, 800, 1000});
  Text* report = content->AddComponent<Text>();
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += "A line of the report.\n";
  report->SetText(lines + "See <link=treaty>the treaty</link>.");
  report->GetObject()->AddComponent<LinkRecorder>();
  view->AddComponent<ScrollRect>()->content = content;
  runtime.Step();
  Vec2 before = report->LinkRects().front().rect.Center();
  ASSERT_GT(before.y, 300);  // below the view
  EXPECT_EQ(Tabs(1), (Names{"Content#0"}));
  Rect shown = report->LinkRects().front().rect;
  EXPECT_GE(shown.y, 100);
  EXPECT_LE(shown.Bottom(), 300.01f);
}

TEST_F(FocusOrderTest, ALinkInADialogIsAStopOfTheDialogOnly) {
  Object* screen = Screen();
  MakeButton(screen, "Behind", {100, 100, 300, 100});
  Object* dialog = Box(screen, "Dialog", {400, 200, 1000, 600})->GetObject();
  dialog->AddComponent<ModalScope>();
  LinkedText(dialog, "Definition", {40, 40, 900, 60})->GetObject()->AddComponent<LinkRecorder>();
  MakeButton(dialog, "GotIt", {40, 400, 300, 100});
  EXPECT_EQ(Tabs(4), (Names{"Definition#0", "Definition#1", "GotIt", "Definition#0"}));
}

}  // namespace
}  // namespace Engine::Testing
