// The introduction played through its controls: the president, the challenge and the report, with
// the selection events pushed once and only on proceeding. Screenshots of each page are kept.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/layout.h"
#include "game/contracts/stage_events.h"
#include "game/introduction/introduction_builder.h"
#include "game/screens_fixture.h"

namespace {

using namespace Vantor;

class IntroductionTest : public VantorTest::ScreensCase {
 protected:
  void SetUp() override {
    ScreensCase::SetUp();
    Engine::Object* canvas = runtime.Scenes().ActiveScene()->CreateRoot("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    view = BuildIntroductionView({runtime.Scenes().ActiveScene(), canvas, Portrait()});
  }
  Engine::Object* PresidentCard(int i) { return view->presidentSelectButtons[i]->GetObject(); }
  Engine::Object* ChallengeCard(int i) { return view->challengeSelectButtons[i]->GetObject(); }

  IntroductionView* view = nullptr;
};

TEST_P(IntroductionTest, PresidentChallengeAndReportThenOneProceed) {
  int left = 0;
  auto leaving = StageEvents::LeaveIntroductionScreen.Scoped([&] { ++left; });
  view->OpenPresidentSelection();
  runtime.RunFor(1);
  EXPECT_EQ(view->Page(), 1);
  // Three presidents ship: each card is set up, in the catalogue's order.
  const char* names[] = {"John F. Kennedy", "Abraham Lincoln", "Franklin D. Roosevelt"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(PresidentCard(i)->ActiveInHierarchy()) << i;
    EXPECT_EQ(view->presidentSelectButtons[i]->presidentName->GetText(), names[i]);
  }
  // The names share one size, however long the longest is.
  for (int i = 1; i < 3; ++i)
    EXPECT_EQ(view->presidentSelectButtons[i]->presidentName->FittedSize(), view->presidentSelectButtons[0]->presidentName->FittedSize());
  Shot("president", Tag());

  ASSERT_TRUE(Click(PresidentCard(0)));
  runtime.RunFor(1);
  EXPECT_EQ(view->Page(), 2);
  EXPECT_EQ(challenge->President(), content->catalogue.presidents[0]);
  Shot("challenge", Tag());

  // Turning the window lays the page out again: the folders sit side by side in landscape and one
  // above the other in portrait, inside the screen.
  auto [language, w, h] = GetParam();
  Engine::Display::SetWindowSize(h, w);
  runtime.RunFrames(2);
  Engine::Rect first = Engine::CanvasRectOf(*ChallengeCard(0)), second = Engine::CanvasRectOf(*ChallengeCard(1));
  Engine::Vec2 canvas = Engine::Display::CanvasSize();
  if (canvas.y > canvas.x)
    EXPECT_GE(second.y, first.Bottom());
  else
    EXPECT_GE(second.x, first.Right());
  EXPECT_TRUE(second.Right() <= canvas.x && second.Bottom() <= canvas.y && first.x >= 0 && first.y >= 0);
  Shot("challenge_turned", Tag());
  Engine::Display::SetWindowSize(w, h);
  runtime.RunFrames(2);

  // Back to the presidents, and a second visit does not add a second portrait.
  view->OpenPresidentSelection();
  runtime.RunFor(1);
  EXPECT_EQ(challenge->President(), nullptr);
  EXPECT_EQ(view->presidentSelectButtons[0]->iconMount->ChildCount(), 1u);
  ASSERT_TRUE(Click(PresidentCard(0)));
  runtime.RunFor(1);

  // Two quick presses: the first challenge is chosen once; the second folder is no longer there to press.
  ASSERT_TRUE(Click(ChallengeCard(0)));
  Click(ChallengeCard(1));
  EXPECT_EQ(challenge->ChallengeReference(), Find<ChallengeData>("race_to_the_moon"));
  EXPECT_EQ(view->Page(), 3);
  runtime.RunFor(0.5);
  EXPECT_FALSE(view->proceedButton->GetObject()->ActiveInHierarchy());  // not before its time
  runtime.RunFor(2.5);
  ASSERT_TRUE(view->proceedButton->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(view->challengeName->Key().ToString(), "Content/RaceToTheMoon/Name");
  Shot("introduction", Tag());
  EXPECT_TRUE(events.Named("presidentSelected").empty());  // nothing on the selection taps

  ASSERT_TRUE(Click(view->proceedButton->GetObject()));
  Click(view->proceedButton->GetObject());
  EXPECT_EQ(left, 1);
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].name, "presidentSelected");
  EXPECT_EQ(events.events[0].attributes, (std::vector<EventAttribute>{{"president", "kennedy"}}));
  EXPECT_EQ(events.events[1].name, "challengeSelected");
  EXPECT_EQ(events.events[1].attributes, (std::vector<EventAttribute>{{"challenge", "race_to_the_moon"}}));
  EXPECT_EQ(events.events[1].playthroughId, challenge->PlaythroughId);
  EXPECT_TRUE(events.events[0].isOrdered);
  EXPECT_EQ(events.events[0].category, "game");

  view->CloseView();
  runtime.RunFor(1);
  EXPECT_EQ(view->Page(), 0);
  EXPECT_FALSE(view->GetObject()->Find("Report")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, IntroductionTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

}  // namespace
