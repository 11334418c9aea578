/*
 * Checks how GlossedText colours the links in a text and turns taps on them into glossary
 * requests. The fixture attaches it to localized texts, whose strings carry link tags, and records
 * each term the glossary manager is asked for. Some tests compare the resulting markup after
 * refreshes, style changes, language changes and the link switch. The others send pointer events
 * through the event system, including to labels on buttons, where a tap must reach either the link
 * or the button but not both.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "glossary_fixture.h"
#include "text_audio/glossary/glossed_text.h"

namespace {

using namespace Brindle;

class GlossedTextTest : public testing::Test {
 protected:
  void SetUp() override {
    style = std::make_shared<GlossedTextStyle>();
    style->SetColor(Engine::Color::Hex(0x2457D6));
    world.glossary->OnRequestGlossary.Subscribe([this](const std::string& term) { requested.push_back(term); });
  }
  GlossedText* Gloss(Engine::Text* text, bool onButton = false) {
    Engine::Object* o = text->GetObject();
    // The object is inactive while the component is added, so it first becomes enabled with its
    // style and button flag already set.
    o->SetActive(false);
    auto* glossed = o->AddComponent<GlossedText>();
    glossed->linkStyle = style;
    glossed->isOnButton = onButton;
    o->SetActive(true);
    return glossed;
  }
  Engine::Vec2 LinkCentre(Engine::Text* text) {
    auto links = text->LinkRects();
    // A failed EXPECT doesn't stop the function, so the empty case below returns a zero point
    // instead of indexing an empty list.
    EXPECT_EQ(links.size(), 1u);
    return links.empty() ? Engine::Vec2{} : links[0].rect.Center();
  }

  // Declared before world, because members are built in this order and world creates engine
  // objects; it is also destroyed after it.
  Engine::Runtime runtime;
  GlossaryTest::World world;
  std::shared_ptr<GlossedTextStyle> style;
  std::vector<std::string> requested;
};

const char* kDecorated = "The first <color=#2457D6><link=satellite>satellite</link></color> was Sputnik.";

TEST_F(GlossedTextTest, DecoratesLinksOnceWhateverHowOftenItRefreshes) {
  Engine::Text* text = world.AddText("Story", "Story");
  GlossedText* glossed = Gloss(text);
  EXPECT_EQ(text->GetText(), kDecorated);
  EXPECT_FALSE(text->overrideColorTags);
  glossed->Refresh();
  // Repeated refreshes, forced ones too, must recognise the existing decoration; wrapping again
  // would nest a second colour tag around the link.
  glossed->Refresh(true);
  EXPECT_EQ(text->GetText(), kDecorated);

  // No Refresh call follows, so the text can only change if the style notifies it.
  style->SetColor(Engine::Color::Hex(0xC8372D));  // the style tells its texts
  EXPECT_EQ(text->GetText(), "The first <color=#C8372D><link=satellite>satellite</link></color> was Sputnik.");
  EXPECT_EQ(glossed->PrevGlossColor(), Engine::Color::Hex(0xC8372D));

  // Without this frame the localized text would miss the language change, and the Spanish string
  // would never arrive.
  runtime.Step();  // the localized text starts listening to the language
  world.languages->ChangeLanguage(world.es);  // the localized text refreshes, the decoration follows
  EXPECT_EQ(text->GetText(), "El primer <color=#C8372D><link=satellite>satélite</link></color> fue el Sputnik.");
}

TEST_F(GlossedTextTest, KeepsAuthoredColoursAndAddsTheStyleMarkup) {
  // Replaced before the text is created, so its first refresh already shows this string.
  world.en->Set("Story", "<color=#2E8B57>Green</color> and <color=#111111><link=satellite>satellite</link></color>.");
  style->tmpMarkupOpenTags = "<b>";
  style->tmpMarkupCloseTags = "</b>";
  Engine::Text* text = world.AddText("Story", "Story");
  GlossedText* glossed = Gloss(text);
  // The style's colour goes directly around the link, inside both the extra tags and the authored
  // colour, so the link takes the style colour while the green word and the outer tag stay as
  // written.
  const std::string expected =
      "<color=#2E8B57>Green</color> and <color=#111111><b><color=#2457D6><link=satellite>satellite</link></color></b></color>.";
  EXPECT_EQ(text->GetText(), expected);
  // The extra opening and closing tags must not pile up either.
  glossed->Refresh();
  EXPECT_EQ(text->GetText(), expected);
}

TEST_F(GlossedTextTest, SwitchingLinksOffShowsThePlainTextAndStopsTaps) {
  Engine::Text* text = world.AddText("Story", "Story");
  Engine::Text* other = world.AddText("Other", "Story");
  // Moved clear of the first text, so that a tap on the first can't land on this one.
  other->GetObject()->Transform().anchoredPosition.y = 400;
  Gloss(text);
  GlossedText* second = Gloss(other);
  // Taken once and used again after the switch, so the same point is tapped with links on and off.
  Engine::Vec2 link = LinkCentre(text);
  Engine::EventSystem::Current().Click(link);
  EXPECT_EQ(requested, (std::vector<std::string>{"satellite"}));
  Engine::EventSystem::Current().Click(Engine::Vec2{105, 105});  // on the text, not on the link
  EXPECT_EQ(requested.size(), 1u);

  world.glossary->SetLinksEnabled(false);
  // Only the added colour disappears; the link tag belongs to the string and stays.
  EXPECT_EQ(text->GetText(), "The first <link=satellite>satellite</link> was Sputnik.");
  EXPECT_EQ(other->GetText(), text->GetText());
  Engine::EventSystem::Current().Click(link);
  EXPECT_EQ(requested.size(), 1u);

  world.glossary->SetLinksEnabled(true);
  EXPECT_EQ(text->GetText(), kDecorated);
  EXPECT_EQ(other->GetText(), kDecorated);

  second->SetEnabled(false);  // a disabled component leaves its text plain
  EXPECT_EQ(other->GetText(), "The first <link=satellite>satellite</link> was Sputnik.");
}

TEST_F(GlossedTextTest, OnAButtonATapOnALinkOpensTheTermAndOtherTapsReachTheButton) {
  // The label on the button's own object, and the label as a child of the button (as buttons are built).
  for (bool labelIsChild : {false, true}) {
    SCOPED_TRACE(labelIsChild ? "label below the button" : "label on the button");
    // The counts below assume that each round starts with no requests.
    requested.clear();
    Engine::Text* text = world.AddText(labelIsChild ? "Label" : "Story", "Story");
    Engine::Object* buttonObject = text->GetObject();
    if (labelIsChild) {
      // The new button takes over the label's parent and placement, and the label then stretches
      // to fill it, so both arrangements cover the same area and the same points can be tapped.
      buttonObject = Engine::Object::Create("Button", text->GetObject()->Parent());
      buttonObject->Transform() = text->GetObject()->Transform();
      text->GetObject()->SetParent(buttonObject);
      text->GetObject()->Transform().Stretch();
    }
    buttonObject->SetSiblingIndex(0);  // below the texts of earlier rounds
    auto* button = buttonObject->AddComponent<Engine::Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    buttonObject->AddComponent<Engine::Image>()->color = {0, 0, 0, 0};  // the button's own hit area
    Gloss(text, true);
    runtime.Step();
    auto& events = Engine::EventSystem::Current();
    for (bool touch : {false, true}) {  // the mouse, then a finger
      Engine::Vec2 link = LinkCentre(text);
      int id = touch ? 1 : 0;
      events.PointerDown(link, Engine::PointerButton::Left, id);
      // A frame passes while the pointer is still down, so the button is checked during the press
      // and not just after release. It must not take the focus either.
      runtime.Step();
      EXPECT_FALSE(button->IsPressed());
      EXPECT_NE(events.Focused(), button);
      events.PointerUp(link, Engine::PointerButton::Left, id);
      // The mouse pass makes the first request and the finger pass the second.
      EXPECT_EQ(requested.size(), touch ? 2u : 1u);
      EXPECT_EQ(clicks, 0);  // a link tap never presses the button
    }
    EXPECT_EQ(requested, (std::vector<std::string>{"satellite", "satellite"}));
    events.Tap({120, 280});  // below the text's lines, on the button
    runtime.Step();
    EXPECT_EQ(requested.size(), 2u);
    EXPECT_EQ(clicks, 1);
    // With links off, the link's words are plain label text: a tap there presses the button.
    world.glossary->SetLinksEnabled(false);
    // The same words now count as a press: clicks goes from 1 to 2 while the requests stay at 2.
    events.Tap(LinkCentre(text));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(requested.size(), 2u);
    world.glossary->SetLinksEnabled(true);
    Engine::Object::Destroy(buttonObject);
    if (!labelIsChild) Engine::Object::Destroy(text->GetObject());
    runtime.Step();
  }
}

}  // namespace
