// The suggestion screen played through its controls: the overview, the carousel (wrapping, ignoring
// presses while it turns), the findings of the suggestion shown, confirming, and DeepThinker.
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/ui/accessibility.h"
#include "game/contracts/stage_events.h"
#include "game/screens_fixture.h"
#include "game/suggestions/suggestion_builder.h"

namespace {

using namespace Vantor;

// Shared by the parameterised screen test and the DeepThinker test. Build is separate from SetUp
// so that each derived fixture picks its own language and window size.
class SuggestionFixture : public VantorTest::ScreensFixture {
 protected:
  void Build(const std::string& language, int w, int h) {
    // Comes first so that the window size is set before the canvas and the view are built.
    StartPlatform(w, h);
    UseLanguage(language);
    ChooseMoon();
    Discover({"moon_a_race_we_can_win", "moon_lives_at_risk"});
    canvas = runtime.Scenes().ActiveScene()->CreateRoot("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    // 1080x1920 is portrait; a square window would count as landscape.
    portrait = h > w;
    view = BuildSuggestionView({runtime.Scenes().ActiveScene(), canvas, portrait});
  }
  // Goes from the overview (state 1) to choosing (state 2). A failed ASSERT leaves this helper but
  // not the test that called it, and it needs the void return type.
  void OpenChoosing() {
    view->OpenSuggestionView();
    runtime.RunFor(1);
    ASSERT_TRUE(Click(view->GetObject()->Find("ProceedButton/Proceed")));
    runtime.RunFor(1.5);
    ASSERT_EQ(view->State(), 2);
  }
  bool Next() { return Click(view->nextArrow->GetObject()); }
  bool Previous() { return Click(view->previousArrow->GetObject()); }
  // Long enough for a turn of the carousel to end, so that the next press is not ignored.
  void Settle() { runtime.RunFor(1); }
  // Returns the text key and not the translated text, so the same expectation holds in English and
  // Spanish.
  std::string RealTitle() { return view->findingsReal->suggestionTitleText->Key().ToString(); }

  Engine::Object* canvas = nullptr;
  bool portrait = false;
  SuggestionView* view = nullptr;
};

class SuggestionViewTest : public SuggestionFixture, public testing::WithParamInterface<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    // The base goes first, because Build uses the runtime and the challenge it prepares.
    SuggestionFixture::SetUp();
    auto [language, w, h] = GetParam();
    Build(language, w, h);
  }
  // Gives "es_1080x1920" for {"es", 1080, 1920}, which keeps the screenshots of the four runs
  // apart.
  std::string Tag() const {
    auto [language, w, h] = GetParam();
    return std::string(language) + "_" + std::to_string(w) + "x" + std::to_string(h);
  }
};

TEST_P(SuggestionViewTest, OverviewCarouselAndConfirm) {
  int left = 0;
  auto leaving = StageEvents::LeaveSuggestionsScreen.Scoped([&] { ++left; });
  view->OpenSuggestionView();
  runtime.RunFor(1);
  EXPECT_EQ(view->State(), 1);
  auto& issue = *view->suggestionsMainIssue;
  EXPECT_EQ(issue.prompt->Key().ToString(), "Content/RaceToTheMoon/Question");
  EXPECT_TRUE(issue.suggestionBullets[2]->GetObject()->ActiveInHierarchy());
  EXPECT_FALSE(issue.suggestionBullets[3]->GetObject()->ActiveInHierarchy());  // three suggestions ship
  Shot("suggestions_overview", Tag());

  ASSERT_TRUE(Click(view->GetObject()->Find("ProceedButton/Proceed")));
  runtime.RunFor(1.5);
  // The numbered tabs are named by their suggestions for a screen reader.
  Engine::Accessibility::SetTranslator([this](std::string_view key) {
    // Looks the key up in the current language, so the name expected below follows the test's
    // parameter.
    return Brindle::LanguageManager::Instance()->Current()->Get(std::string(key));
  });
  auto tab = Engine::Accessibility::Describe(*view->suggestionBullets[1]->GetObject());
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->role, Engine::AccessibleRole::Toggle);
  EXPECT_EQ(tab->name, Brindle::LanguageManager::Instance()->Current()->Get(Find<SuggestionData>("moon_robots")->title));
  // The translator is a static setting and its lambda captures this test, so it is removed before
  // the test object goes away.
  Engine::Accessibility::SetTranslator(nullptr);
  EXPECT_TRUE(view->helpPopup->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(view->helpPopup->helpText->Key().ToString(), "Content/Presidents/Kennedy/DecisionSupport");
  EXPECT_EQ(RealTitle(), "Content/RaceToTheMoon/Suggestions/MoonLanding/Title");
  EXPECT_EQ(view->findingsReal->ShownCount(), 2);
  Shot("suggestions_help", Tag());
  ASSERT_TRUE(Click(view->helpPopup->GetObject()->Find("Close")));
  runtime.RunFor(0.5);
  EXPECT_FALSE(view->helpPopup->GetObject()->ActiveInHierarchy());
  Shot("suggestions", Tag());

  // A press while the paper turns is ignored; the turn wraps around the three suggestions.
  ASSERT_TRUE(Next());
  // Click steps the runtime once, so the turn has begun but not finished here.
  EXPECT_TRUE(view->IsTransitioning());
  Next();
  Settle();
  // Two presses were made and the index moved by one, from 0 to 1, so the second was dropped and
  // not queued.
  EXPECT_EQ(view->CurrentSuggestionIndex(), 1);
  EXPECT_FALSE(view->IsTransitioning());
  EXPECT_GT(view->CarouselTriggerWaitTimer(), 0.2f);
  EXPECT_TRUE(view->findingsReal->noFindings->ActiveSelf());  // nothing found for the robots
  Shot("suggestions_nofindings", Tag());
  // From 1 the presses lead to 2 and then wrap to 0; the one back from 0 wraps to 2.
  Next();
  Settle();
  Next();
  Settle();
  EXPECT_EQ(view->CurrentSuggestionIndex(), 0);
  Previous();
  Settle();
  EXPECT_EQ(view->CurrentSuggestionIndex(), 2);
  EXPECT_EQ(RealTitle(), "Content/RaceToTheMoon/Suggestions/Cooperation/Title");
  EXPECT_TRUE(view->suggestionBullets[2]->IsOn());
  // The toggle of the second suggestion turns back to it.
  ASSERT_TRUE(Click(view->suggestionBullets[1]->GetObject()));
  Settle();
  EXPECT_EQ(view->CurrentSuggestionIndex(), 1);

  // Confirming records the suggestion shown, once.
  Engine::Object* confirm = view->findingsReal->confirmButton->GetObject();
  ASSERT_TRUE(Click(confirm));
  // The second press must add neither another leave event nor another suggestionSelected event.
  Click(confirm);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(challenge->SelectedSuggestion(), Find<SuggestionData>("moon_robots"));
  auto selected = events.Named("suggestionSelected");
  // Guards the access to the first element below.
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].attributes, (std::vector<EventAttribute>{{"suggestion", "moon_robots"}}));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, SuggestionViewTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

// One language and one window size are enough, as the rule under test depends on time and on the
// suggestions viewed.
class DeepThinkerTest : public SuggestionFixture {
 protected:
  void SetUp() override {
    SuggestionFixture::SetUp();
    Build("en", 1920, 1080);
  }
};

TEST_F(DeepThinkerTest, NeedsTwoMinutesOfChoosingAndEverySuggestionViewed) {
  struct Case {
    double seconds;
    bool viewAll;
    int earned;
  };
  // The first case fails on time alone, the second on viewing alone, and the third meets both. The
  // times lie on either side of 120 seconds; exactly 120 is not tested.
  for (const Case& c : {Case{118, true, 0}, Case{121, false, 0}, Case{121, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, all viewed: " << c.viewAll);
    view = BuildSuggestionView({runtime.Scenes().ActiveScene(), canvas, portrait});  // a fresh timer
    OpenChoosing();
    if (c.viewAll) {
      // The first suggestion is already on show, so two turns complete the three.
      Next();
      Settle();
      Next();
      Settle();
    }
    // The timer has been running during the steps above, so only the remainder is added. With 5
    // seconds on it, the 121 second case runs 116 more.
    runtime.RunFor(c.seconds - view->timer->ElapsedTime());
    ASSERT_TRUE(Click(view->findingsReal->confirmButton->GetObject()));
    // The default of -1 tells a missing stat from a recorded 0, so the unearned cases must write
    // the stat too.
    EXPECT_EQ(challenge->Stats.GetInt("DeepThinker", -1), c.earned);
    EXPECT_EQ(events.events.back().name, "updateStats");
    view->CloseView();
    // Takes the old view off the canvas, which the view of the next case shares.
    view->GetObject()->SetActive(false);
  }
}

}  // namespace
