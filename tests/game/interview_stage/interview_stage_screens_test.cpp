// Screenshots of the contact list, an interview line, the key-finding pop-up and the findings
// notepad, in English and Spanish, landscape and portrait: every part lies on the canvas, the main
// parts do not overlap, and every text fits its box.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/render/layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/paper/desk_palette.h"
#include "game/interview_stage/harness_play.h"
#include "game/interview_stage/stage_fixture.h"

namespace {

using namespace VantorTest;

// Each parameter is a language, a window width and a window height, and the size alone decides the
// orientation. StageFixture is a plain class beside the gtest base, so the test calls Start itself
// once it has its parameters.
class InterviewStageScreensTest : public ::testing::TestWithParam<std::tuple<const char*, int, int>>, public StageFixture {
 protected:
  // StageFixture has no gtest hook of its own, so the global display and mixer are put back here
  // after each case.
  void TearDown() override { Stop(); }
  // Keeps the pictures of the four cases apart: "es" at 1080 by 1920 gives "es_portrait". A square
  // window would count as landscape, as it does in the suite's case names.
  std::string Tag() const {
    auto [language, w, h] = GetParam();
    return std::string(language) + "_" + (h > w ? "portrait" : "landscape");
  }

  // The parts lie on the canvas and do not overlap one another.
  void ExpectApart(const std::vector<Engine::Object*>& parts) {
    Engine::Vec2 canvas = Engine::Display::CanvasSize();
    for (size_t i = 0; i < parts.size(); ++i) {
      ASSERT_TRUE(parts[i]);
      Engine::Rect a = Engine::CanvasRectOf(*parts[i]);
      // Half a canvas unit of slack absorbs rounding: on a canvas 1920 wide a right edge at 1920.4
      // passes and one at 1920.6 fails.
      EXPECT_TRUE(a.x >= -0.5f && a.y >= -0.5f && a.Right() <= canvas.x + 0.5f && a.Bottom() <= canvas.y + 0.5f)
          << parts[i]->Path() << " leaves the canvas";
      // Starting at i + 1 compares each pair once and never a part with itself.
      for (size_t j = i + 1; j < parts.size(); ++j) {
        Engine::Rect b = Engine::CanvasRectOf(*parts[j]);
        EXPECT_TRUE(a.Intersect(b).IsEmpty()) << parts[i]->Path() << " overlaps " << parts[j]->Path();
      }
    }
  }
  // Every shown text under root fits its box, at or above the reading floor.
  void ExpectTextsFit(Engine::Object* root) {
    // Text layout sizes are compared with canvas boxes multiplied by this scale. At scale 0.5 a
    // box 100 units high admits a layout up to 52, the last 2 being slack.
    float scale = Engine::Display::Scale();
    for (auto* text : root->GetComponentsInChildren<Engine::Text>()) {
      // Empty or fully transparent text has nothing to read, so its size is not judged.
      if (text->PlainText().empty() || text->color.a == 0) continue;
      Engine::Rect box = Engine::CanvasRectOf(*text->GetObject());
      const Engine::TextLayout& layout = text->Layout();
      EXPECT_LE(layout.size.y, box.height * scale + 2) << text->GetObject()->Path() << ": " << text->PlainText();
      EXPECT_LE(layout.size.x, box.width * scale + 2) << text->GetObject()->Path() << ": " << text->PlainText();
      EXPECT_GE(text->fontSize, 24) << text->GetObject()->Path();
      // A "<" left in the plain text is taken as the mark of a string key that was not found.
      EXPECT_EQ(text->PlainText().find('<'), std::string::npos) << "a missing key shows: " << text->PlainText();
    }
  }
};

TEST_P(InterviewStageScreensTest, TheStageLooksFinishedInEveryLanguageAndOrientation) {
  HarnessRun walk = PlayWithHarness(ShippedAssets(), "cuban_missile_crisis", 0, 5, ThoroughFirst);
  ASSERT_FALSE(walk.findings.empty());
  auto [language, w, h] = GetParam();
  Start(language, w, h);
  // One contact was interviewed before, with two findings.
  challenge->InterviewsData()[3]->hasStarted = true;
  challenge->InterviewsData()[3]->ahaMomentsFound = 2;
  challenge->interviewsStarted = 1;

  OpenContactList();
  Engine::Object* list = Engine::Scenes().ActiveScene()->Find("GameCanvas/InterviewView/List");
  EXPECT_TRUE(Card(3)->Find("Stamp")->ActiveInHierarchy());
  EXPECT_FALSE(Card(3)->GetComponent<Engine::Toggle>()->IsInteractable());
  Click(Card(1));
  // The chosen card wears the brass ring and keeps its colour; the interviewed card's stamp lies
  // below the contact's face.
  EXPECT_TRUE(Card(1)->Find("Selected")->ActiveInHierarchy());
  EXPECT_EQ(Card(1)->Find("Selected")->GetComponent<Engine::Image>()->outlineColor, Vantor::Desk::kBrass);
  auto& chosen = *Card(1)->GetComponent<Engine::Toggle>();
  EXPECT_EQ(chosen.colors.selected, chosen.colors.normal);
  Engine::Rect photo = Engine::CanvasRectOf(*Card(3)->Find("Photo"));
  EXPECT_GE(Engine::CanvasRectOf(*Card(3)->Find("Stamp")).y, photo.y + photo.height * 0.75f);
  ExpectApart({list->Find("Heading"), list->Find("Hint"), Card(0), Card(1), Card(2), Card(3), Confirm()});
  ExpectTextsFit(list);
  Shot("contacts", Tag());

  runtime.Scenes().OnSceneLoaded.Once([](Engine::Scene*) { Engine::Random::Play().Seed(5); });
  Click(Card(0));
  Click(Confirm());
  ASSERT_TRUE(WaitForChoices());
  Engine::Object* screen = At("Interview");
  ASSERT_TRUE(Choose(static_cast<int>(walk.slots[0])));
  ExpectApart({screen->Find("Banner"), screen->Find("AltLocation"), screen->Find("NotepadArea"), screen->Find("Reply"),
               screen->Find("Options")});
  ExpectApart({screen->Find("Reply"), screen->Find("Character")});
  // The speech card takes the height of the reply, with a tail toward the contact.
  Engine::Object* reply = screen->Find("Reply");
  Engine::Text* replyText = reply->Find("Text")->GetComponent<Engine::Text>();
  float textHeight = replyText->PreferredSize(Engine::CanvasRectOf(*replyText->GetObject()).width).y;
  EXPECT_NEAR(Engine::CanvasRectOf(*reply).height, std::max(220.0f, textHeight + 60), 1) << replyText->PlainText();
  EXPECT_TRUE(reply->Find(h > w ? "TailUp" : "TailLeft")->ActiveInHierarchy());
  EXPECT_FALSE(reply->Find(h > w ? "TailLeft" : "TailUp")->ActiveInHierarchy());
  // Kennedy's interview room is behind the contact, its desk across the whole screen in front.
  Engine::Object* back = screen->Find("Backdrop/Setting");
  Engine::Object* front = screen->Find("SettingFront");
  ASSERT_TRUE(back && front);
  EXPECT_TRUE(back->GetComponent<Engine::Image>()->picture);
  EXPECT_LT(back->Parent()->SiblingIndex(), screen->Find("Character")->SiblingIndex());
  EXPECT_GT(front->SiblingIndex(), screen->Find("Character")->SiblingIndex());
  Engine::Rect room = Engine::CanvasRectOf(*front);
  EXPECT_LE(room.x, 0);
  EXPECT_GE(room.Right(), Engine::Display::CanvasSize().x);
  ExpectTextsFit(screen);
  runtime.RunFor(1.5);  // the choices have come in
  Shot("line", Tag());

  // On to the first finding: the award, its pop-up, and the notepad after it.
  size_t step = 1;
  for (; step < walk.slots.size(); ++step) {
    int slot = static_cast<int>(walk.slots[step]);
    if (AwardIn(slot) && AwardIn(slot)->ActiveInHierarchy()) break;
    ASSERT_TRUE(Choose(slot));
  }
  ASSERT_LT(step, walk.slots.size());
  ExpectTextsFit(screen);
  Shot("award_button", Tag());
  Click(AwardIn(static_cast<int>(walk.slots[step])));
  Engine::Object* proceed = At("AwardPopup/Popup/Card/Proceed");
  ASSERT_TRUE(runtime.RunUntil([&] { return proceed->ActiveInHierarchy(); }, 10));
  runtime.RunFor(0.5);
  Engine::Object* card = At("AwardPopup/Popup/Card");
  ExpectTextsFit(card);
  ExpectApart({card->Find("HeaderBand"), card->Find("Body"), card->Find("Meter"), proceed});
  Shot("award", Tag());
  Click(proceed);
  ASSERT_TRUE(WaitForChoices());
  runtime.RunFor(0.6);
  int moment = challenge->ActiveInterview()->currentInterviewMomentIndex;
  EXPECT_TRUE(screen->Find("NotepadArea/Notepad/Trackers/Tracker" + std::to_string(moment + 1) + "/FinalMark")->ActiveInHierarchy());
  Shot("tracker", Tag());
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, InterviewStageScreensTest,
                         ::testing::Values(std::make_tuple("en", 1920, 1080), std::make_tuple("es", 1920, 1080),
                                           std::make_tuple("en", 1080, 1920), std::make_tuple("es", 1080, 1920)),
                         [](const auto& info) {
                           // Gives case names such as "enLandscape" and "esPortrait", without the
                           // underscore that Tag puts in file names.
                           return std::string(std::get<0>(info.param)) + (std::get<2>(info.param) > std::get<1>(info.param) ? "Portrait" : "Landscape");
                         });

}  // namespace
