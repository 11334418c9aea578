#include <gtest/gtest.h>

#include "engine/platform/web/aria_diff.h"
#include "engine/platform/web/aria_entries.h"
#include "engine/platform/web/aria_list.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/modal_scope.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

class AriaMirrorTest : public UiTest {
 protected:
  // Reads the tree afresh on each call but passes the same key store, so an object met before can
  // be recognised.
  std::vector<Web::MirrorEntry> Entries() { return Web::MirrorEntries(Accessibility::Tree(), keys); }
  // "role 'name'" of each entry, with its dialog's name when it lies in one.
  std::vector<std::string> Lines() {
    auto entries = Entries();
    std::vector<std::string> out;
    for (const auto& e : entries) {
      std::string line = std::string(Web::PageRole(e.role)) + " '" + e.name + "'";
      // The parent is stored as a key, so the dialog's name is looked up among the entries of the
      // same list.
      for (const auto& d : entries)
        if (!e.parent.empty() && d.key == e.parent) line += " in '" + d.name + "'";
      if (e.disabled) line += " disabled";
      out.push_back(line);
    }
    return out;
  }
  Web::MirrorKeys keys;
};

TEST_F(AriaMirrorTest, ListsWhatAPlayerCanUseOrReadInReadingOrder) {
  Object* screen = Screen();
  Widgets::Label(screen, "Title", "Briefing", 56)->GetObject()->Transform().Place({0, 0}, {800, 70}, {40, 40});
  // A label with nothing but spaces gives a reader nothing, so it must not appear in the list.
  Widgets::Label(screen, "Blank", "  ", 30)->GetObject()->Transform().Place({0, 0}, {800, 40}, {40, 110});
  Button* go = Widgets::MakeButton(screen, "Go", "Continue");
  go->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 200});
  Button* later = Widgets::MakeButton(screen, "Later", "Later");
  later->GetObject()->Transform().Place({0, 0}, {300, 80}, {400, 200});
  // A button that cannot be used is still listed, only marked as disabled.
  later->interactable = false;
  Button* covered = Widgets::MakeButton(screen, "Covered", "Covered");
  covered->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 600});
  // The sheet spans x 0 to 600 and y 580 to 700, so it hides the whole button at 40 to 340 by 600
  // to 680, which then drops out of the list.
  Box(screen, "Sheet", {0, 580, 600, 120});  // drawn over the last button
  Slider* volume = Widgets::MakeSlider(screen, "Volume", 0, 100, 80);
  volume->GetObject()->Transform().Place({0, 0}, {300, 40}, {40, 320});
  // The label replaces the object's own name: the slider is listed as 'Music', not 'Volume'.
  volume->GetObject()->AddComponent<Accessible>()->label = "Music";
  InputField* password = Widgets::MakeInputField(screen, "Password", "Password", true);
  password->GetObject()->Transform().Place({0, 0}, {300, 60}, {40, 400});
  password->SetText("s3cret");

  EXPECT_EQ(Lines(), (std::vector<std::string>{"heading 'Briefing'", "button 'Continue'", "button 'Later' disabled",
                                               "slider 'Music'", "textbox 'Password'"}));
  auto entries = Entries();
  // The label of size 56 becomes a level 1 heading, whereas the size 30 label in the dialog test
  // is listed as plain text.
  EXPECT_EQ(entries[0].level, 1);
  const Web::MirrorEntry& button = entries[1];
  EXPECT_EQ(button.object.Get(), go->GetObject());
  // The box equals the placement given above: offset 40, 200 and size 300 by 80.
  EXPECT_EQ((std::vector<int>{button.x, button.y, button.width, button.height}), (std::vector<int>{40, 200, 300, 80}));
  EXPECT_FLOAT_EQ(entries[3].value, 80);
  EXPECT_FLOAT_EQ(entries[3].maxValue, 100);
  EXPECT_EQ(entries[4].text, "s3cret");  // the page's password input masks it
  EXPECT_TRUE(entries[4].password);

  // Keys stay while objects live; a new object gets a new one.
  EXPECT_EQ(Entries()[1].key, button.key);
  Object::Destroy(go->GetObject());
  Button* again = Widgets::MakeButton(screen, "Go", "Continue");
  again->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 200});
  // The new button has the same name, caption and place as the destroyed one, so this shows that a
  // key belongs to the object and not to its content.
  for (const auto& e : Entries()) EXPECT_NE(e.key, button.key);
}

TEST_F(AriaMirrorTest, AnOpenDialogShowsOnlyItselfAndWhatLiesInIt) {
  Object* screen = Screen();
  Widgets::MakeButton(screen, "Start", "Start")->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 40});
  Object* dialog = Place(screen, "Dialog", {600, 300, 700, 400});
  // This is what takes the Start button out of the list, although that button stays active and is
  // not covered by the dialog's box.
  dialog->AddComponent<ModalScope>();
  dialog->AddComponent<Accessible>()->label = "Save your game";
  Widgets::Label(dialog, "Body", "Log in to keep it.", 30)->GetObject()->Transform().Place({0, 0}, {600, 40}, {20, 20});
  Widgets::MakeButton(dialog, "Skip", "Not now")->GetObject()->Transform().Place({0, 0}, {300, 80}, {20, 200});

  EXPECT_EQ(Lines(), (std::vector<std::string>{"dialog 'Save your game'", "text 'Log in to keep it.' in 'Save your game'",
                                               "button 'Not now' in 'Save your game'"}));
  dialog->SetActive(false);
  // Switching the dialog off is enough to bring back what it held out.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"button 'Start'"}));
}

TEST_F(AriaMirrorTest, ALinkIsKeyedByItsTextAndBoundedByWhatTheTextShows) {
  Object* screen = Screen();
  Text* body = Widgets::Label(screen, "Body", "See <link=a>one</link> and <link=b>two</link>.", 30);
  body->GetObject()->Transform().Place({0, 0}, {1200, 50}, {40, 120});
  body->raycastTarget = true;  // links are pressed on their text
  auto entries = Entries();
  // The text itself comes first, then one entry for each link; the lines below index all three.
  ASSERT_EQ(entries.size(), 3u);
  // Links are numbered from 0 in text order behind the key of their text, and the id in the link
  // tag plays no part.
  EXPECT_EQ(entries[1].key, entries[0].key + ".0");
  EXPECT_EQ(entries[2].key, entries[0].key + ".1");
  EXPECT_EQ(entries[2].name, "two");
  for (const auto& link : {entries[1], entries[2]}) {
    EXPECT_GE(link.x, entries[0].x);
    EXPECT_LE(link.x + link.width, entries[0].x + entries[0].width);
  }
}

TEST_F(AriaMirrorTest, TheListIsUpdatedInTheFrameThatChangedItAndNowAndThenForWhatNothingDrew) {
  Object* screen = Screen();
  Button* go = Widgets::MakeButton(screen, "Go", "Continue");
  go->GetObject()->Transform().Place({0, 0}, {300, 80}, {40, 200});
  Web::MirrorList list;
  EXPECT_NE(list.EndFrame(false).find("\"name\":\"Continue\""), std::string::npos) << "the first frame lists the screen";
  std::string key = list.Entries().at(0).key;
  EXPECT_EQ(list.EndFrame(true), "") << "a frame that drew but changed nothing sends nothing";

  // A change nothing drew (a renamed control) waits for a frame that draws, a mark, or the safety net.
  go->GetObject()->AddComponent<Accessible>()->label = "Go on";
  EXPECT_EQ(list.EndFrame(false), "");
  EXPECT_EQ(list.Entries().at(0).name, "Continue");
  EXPECT_NE(list.EndFrame(true).find("\"name\":\"Go on\""), std::string::npos);
  EXPECT_EQ(list.Entries().at(0).key, key) << "the renamed control keeps its key";
  go->GetObject()->GetComponent<Accessible>()->label = "Onwards";
  list.MarkChanged();
  EXPECT_NE(list.EndFrame(false).find("\"name\":\"Onwards\""), std::string::npos);
  go->GetObject()->GetComponent<Accessible>()->label = "Ahead";
  std::string sent;
  long frames = 0;
  while (sent.empty() && frames <= Web::MirrorList::kSafetyFrames) {
    sent = list.EndFrame(false);
    ++frames;
  }
  EXPECT_NE(sent.find("\"name\":\"Ahead\""), std::string::npos) << "the safety net lists the tree within its frames";
  EXPECT_LE(frames, Web::MirrorList::kSafetyFrames);
}

// Makes a 10 by 10 button. Fields not set here keep their defaults, which the expected JSON shows
// as x and y of 0 and no states.
Web::MirrorEntry Entry(std::string key, std::string name, bool focused = false) {
  Web::MirrorEntry e;
  e.key = std::move(key);
  e.role = AccessibleRole::Button;
  e.name = std::move(name);
  e.focused = focused;
  e.width = e.height = 10;
  return e;
}

TEST(AriaMirrorUpdate, SendsOnlyWhatChanged) {
  std::vector<Web::MirrorEntry> two{Entry("n1", "Yes"), Entry("n2", "No")};
  // The comparison is by text, so the order of members and the lack of spaces matter as much as
  // the values.
  const std::string yes = R"({"key":"n1","role":"button","name":"Yes","parent":"","x":0,"y":0,"w":10,"h":10})";
  const std::string no = R"({"key":"n2","role":"button","name":"No","parent":"","x":0,"y":0,"w":10,"h":10})";
  struct Case {
    const char* what;
    std::vector<Web::MirrorEntry> before, after;
    std::string update;
  };
  // A changed entry is sent whole under "set", not just the changed field. "order" lists all the
  // keys, and only when their sequence changed: going from n1 to n1, n2 sends n2 in "set" but both
  // keys in "order". A gained or lost focus also resends its entry, though the entry's JSON does
  // not mention focus.
  std::vector<Case> cases{
      {"nothing changed", two, two, ""},
      {"a name changed", two, {Entry("n1", "Yes"), Entry("n2", "Maybe")},
       R"({"set":[{"key":"n2","role":"button","name":"Maybe","parent":"","x":0,"y":0,"w":10,"h":10}]})"},
      {"an element came", {two[0]}, two, R"({"set":[)" + no + R"(],"order":["n1","n2"]})"},
      {"an element went", two, {two[1]}, R"({"remove":["n1"],"order":["n2"]})"},
      {"the order changed", two, {two[1], two[0]}, R"({"order":["n2","n1"]})"},
      {"the first screen", {}, two, R"({"set":[)" + yes + "," + no + R"(],"order":["n1","n2"]})"},
      {"focus moved", two, {Entry("n1", "Yes"), Entry("n2", "No", true)},
       R"({"set":[)" + no + R"(],"focus":"n2"})"},
      {"focus left", {Entry("n1", "Yes", true)}, {Entry("n1", "Yes")}, R"({"set":[)" + yes + "]}"},
  };
  for (const auto& c : cases) EXPECT_EQ(Web::MirrorUpdate(c.before, c.after), c.update) << c.what;
}

TEST(AriaMirrorUpdate, WritesStatesAndEscapesTexts) {
  Web::MirrorEntry toggle = Entry("n3", "Say \"hi\"\n\\ \x01");
  toggle.role = AccessibleRole::Toggle;
  // State members are written only where they apply; the plain buttons above have neither
  // "checked" nor "disabled".
  toggle.checked = 1;
  toggle.disabled = true;
  toggle.parent = "n1";
  EXPECT_EQ(Web::MirrorUpdate({}, {toggle}),
            R"({"set":[{"key":"n3","role":"checkbox","name":"Say \"hi\"\n\\ \u0001","parent":"n1",)"
            R"("x":0,"y":0,"w":10,"h":10,"checked":true,"disabled":true}],"order":["n3"]})");
  Web::MirrorEntry slider = Entry("n4", "Music");
  slider.role = AccessibleRole::Slider;
  slider.value = 0.5f;
  slider.maxValue = 1;
  slider.valueText = "0.50";
  Web::MirrorEntry field = Entry("n5", "Password");
  field.role = AccessibleRole::TextField;
  field.text = "é";
  field.password = true;
  std::string update = Web::MirrorUpdate({}, {slider, field});
  // Only the fragment in question is searched for, so the common members are not repeated. The
  // minimum of 0 is the field's default.
  EXPECT_NE(update.find(R"("value":0.5,"min":0,"max":1,"valueText":"0.50")"), std::string::npos) << update;
  EXPECT_NE(update.find(R"("text":"é","password":true)"), std::string::npos) << update;
}

}  // namespace
}  // namespace Engine::Testing
