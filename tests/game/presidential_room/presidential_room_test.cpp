// The briefing room played through its controls: the briefing's documents, and the submission with
// its highlight and the president's conclusion line. Screenshots of each step are kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/score_manager.h"
#include "engine/render/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/contracts/stage_events.h"
#include "game/presidential_room/presidential_room_builder.h"
#include "game/screens_fixture.h"

namespace {

using namespace Vantor;

// Plays the briefing room by clicking its controls and running the clock, and reads the page
// numbers, text keys and challenge state after each step. Build must come first, as it sets the
// window, language and challenge and then makes the view; OpenHighlight goes on from there to the
// page where a finding is chosen. The long run covers both languages and orientations, while the
// tap test and the table of conclusions use one English landscape window. The table reuses one
// room, so each round resets the challenge and closes the view.
class RoomFixture : public VantorTest::ScreensFixture {
 protected:
  // This is a helper and not part of SetUp because the size and language differ by test. The last
  // field is true when the window is taller than wide, as with 1080x1920.
  void Build(const std::string& language, int w, int h) {
    StartPlatform(w, h);
    UseLanguage(language);
    ChooseMoon();
    Engine::Object* canvas = runtime.Scenes().ActiveScene()->CreateRoot("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    view = BuildPresidentialRoomView({runtime.Scenes().ActiveScene(), canvas, h > w});
  }
  Engine::Object* Next() { return view->introDialogueNextButton->GetObject(); }
  Engine::Object* At(const std::string& path) { return view->GetObject()->Find(path); }
  Findings& List() { return *view->submissionFindings; }
  Engine::Button& Confirm() { return *List().confirmButton; }
  // Chooses the suggestion and opens the submission's highlight page.
  void OpenHighlight(const std::string& suggestion) {
    // The suggestion is chosen before the routine starts, so the submission opens with it in
    // place. A failed ASSERT below returns from this helper only, and the calling test carries on.
    challenge->SelectSuggestion(*Find<SuggestionData>(suggestion));
    view->StartRoutine(view->OpenSuggestionSubmission_CR());
    runtime.RunFor(1);
    ASSERT_TRUE(Click(Next()));
    runtime.RunFor(1);
  }
  // The greeting and the president's conclusion appear in the same text field, so one helper reads
  // both.
  std::string LineKey() { return view->welcomeDialogue->Key().ToString(); }

  PresidentialRoomView* view = nullptr;
};

class PresidentialRoomTest : public RoomFixture, public testing::WithParamInterface<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    auto [language, w, h] = GetParam();
    Build(language, w, h);
  }
  std::string Tag() const {
    auto [language, w, h] = GetParam();
    return std::string(language) + "_" + std::to_string(w) + "x" + std::to_string(h);
  }
};

TEST_P(PresidentialRoomTest, TheBriefingThenTheSubmission) {
  int briefingLeft = 0, submissionLeft = 0;
  auto a = StageEvents::LeaveBriefingScreen.Scoped([&](bool again) {
    EXPECT_FALSE(again);
    ++briefingLeft;
  });
  auto b = StageEvents::LeaveSuggestionSubmissionScreen.Scoped([&](bool again) {
    EXPECT_FALSE(again);
    ++submissionLeft;
  });
  view->OpenBriefing();
  // Nothing is tapped here, so the four seconds must be enough for the greeting to arrive by
  // itself.
  runtime.RunFor(4);
  EXPECT_EQ(view->Dialogue(), 2);
  EXPECT_EQ(LineKey(), "Content/RaceToTheMoon/Welcome");
  EXPECT_EQ(view->bannerPresidentName->GetText(), "John F. Kennedy");
  EXPECT_EQ(view->NextButtonStep(), "Briefing");
  Shot("briefing", Tag());

  ASSERT_TRUE(Click(Next()));
  runtime.RunFor(0.5);
  EXPECT_EQ(view->Briefing(), 1);
  runtime.RunFor(2);
  EXPECT_EQ(view->Briefing(), 2);  // the notes follow the challenge by themselves
  Shot("briefing_notes", Tag());
  ASSERT_TRUE(Click(At("Documents/Consequences/Sheet/Next")));
  runtime.RunFor(1);
  EXPECT_EQ(view->Briefing(), 3);
  EXPECT_EQ(view->suggestionTitles[2]->Key().ToString(), "Content/RaceToTheMoon/Suggestions/Cooperation/Title");
  Shot("briefing_decision", Tag());
  Engine::Object* proceed = At("ProceedButton/Proceed");
  // The second click's result is not checked, since the button may already be gone; what matters
  // is that the screen is left once.
  ASSERT_TRUE(Click(proceed));
  Click(proceed);
  EXPECT_EQ(briefingLeft, 1);
  view->CloseView();
  runtime.RunFor(1);

  // The return visit: the set dressing is shown again, not built twice.
  Discover({"moon_world_is_watching", "moon_lives_at_risk"});
  OpenHighlight("moon_landing");
  EXPECT_EQ(view->settingMount->ChildCount(), 1u);
  EXPECT_EQ(List().ShownCount(), 2);
  EXPECT_FALSE(Confirm().interactable);
  Shot("submission", Tag());
  // Row 0 is expected to hold moon_world_is_watching, the finding the challenge must record after
  // confirming.
  ASSERT_TRUE(Click(List().findingsBullets[0]->BulletPoint()));
  EXPECT_TRUE(Confirm().interactable);
  ASSERT_TRUE(Click(Confirm().GetObject()));
  Click(Confirm().GetObject());
  runtime.RunFor(3);
  EXPECT_EQ(challenge->SelectedAhaMoment(), Find<AhaMomentData>("moon_world_is_watching"));
  EXPECT_EQ(LineKey(), "Content/Presidents/Kennedy/StandardResponse");
  EXPECT_EQ(view->NextButtonStep(), "Submission Conclusion");
  Shot("conclusion", Tag());
  ASSERT_TRUE(Click(Next()));
  Click(Next());
  EXPECT_EQ(submissionLeft, 1);
  // Confirm was clicked twice, yet the event may be recorded only once.
  EXPECT_EQ(events.Named("insightHighlighted").size(), 1u);
}

// The first tap falls at 0.5 s and must not count, as Dialogue is still 1 at 1.3 s. The second tap
// comes at that moment and must bring page 2 by 1.5 s. The point 960, 540 is the middle of the
// window.
TEST_F(RoomFixture, ATapAfterTheEntranceBringsTheGreetingAtOnce) {
  Build("en", 1920, 1080);
  view->OpenBriefing();
  runtime.RunFor(0.5);
  Engine::EventSystem::Current().Tap({960, 540});  // during the entrance: no effect
  runtime.RunFor(0.8);
  EXPECT_EQ(view->Dialogue(), 1);
  Engine::EventSystem::Current().Tap({960, 540});
  runtime.RunFor(0.2);
  EXPECT_EQ(view->Dialogue(), 2);  // not two seconds later
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, PresidentialRoomTest,
                         testing::Values(std::tuple{"en", 1920, 1080}, std::tuple{"es", 1920, 1080},
                                         std::tuple{"en", 1080, 1920}, std::tuple{"es", 1080, 1920}));

class ConclusionTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    Build("en", 1920, 1080);
    scores = Engine::Object::Create("Scores")->AddComponent<ScoreManager>();
  }
  ScoreManager* scores = nullptr;
};

TEST_F(ConclusionTest, TheLineFollowsTheHighlightAndAnEmptySuggestionIsHandled) {
  struct Case {
    const char* suggestion;
    std::vector<std::string> discovered;
    int toggle;  // the row switched on; -1 none
    const char* line;
    const char* face;         // the president's face while he says it
    const char* highlighted;  // nullptr: nothing recorded
    bool outsideTheBox;
    int interviewSkillStars;
  };
  for (const Case& c : std::vector<Case>{
           {"moon_landing", {"moon_cost_billions"}, 0, "Content/Presidents/Kennedy/ConHighlight", "concerned", "moon_cost_billions", false, 2},
           {"moon_landing", {"moon_a_race_we_can_win"}, 0, "Content/Presidents/Kennedy/StandardResponse", "happy", "moon_a_race_we_can_win", false, 3},
           // Every detour and no finding: nothing to highlight, the empty line, no interview-skill star from a highlight.
           {"moon_robots", {"moon_a_race_we_can_win"}, -1, "Content/Presidents/Kennedy/EmptySuggestion", "unsure", nullptr, false, 1},
           // A thorough PRO highlight of a suggestion history did not choose.
           {"moon_robots", {"moon_robots_cost_less", "moon_robots_risk_no_lives", "moon_robots_people_decide", "moon_robots_less_inspiring"},
            1, "Content/Presidents/Kennedy/StandardResponse", "happy", "moon_robots_risk_no_lives", true, 3},
       }) {
    SCOPED_TRACE(c.line);
    challenge->InitializeAhaMomentData();
    challenge->selectedAhaMomentId.reset();
    for (auto& interview : challenge->interviewsData.value()) interview->hasStarted = true;
    Discover(c.discovered);
    OpenHighlight(c.suggestion);
    if (c.toggle < 0) {
      EXPECT_TRUE(List().noFindings->ActiveSelf());
      EXPECT_TRUE(Confirm().interactable);  // nothing to choose: usable at once
    } else {
      EXPECT_FALSE(Confirm().interactable);
      Engine::Toggle& row = *List().findingsBullets[c.toggle]->toggleBullet;
      row.SetIsOn(true);
      EXPECT_TRUE(Confirm().interactable);
      row.SetIsOn(false);
      EXPECT_FALSE(Confirm().interactable);  // exactly while a finding is on
      row.SetIsOn(true);
    }
    ASSERT_TRUE(Click(Confirm().GetObject()));
    runtime.RunFor(3);
    EXPECT_EQ(LineKey(), c.line);
    // His face follows what he says.
    Engine::Image* bust = nullptr;
    for (auto* image : view->GetObject()->GetComponentsInChildren<Engine::Image>(true))
      if (image->GetObject()->Name() == "Bust") bust = image;
    ASSERT_TRUE(bust && bust->picture);
    EXPECT_EQ(std::filesystem::path(bust->picture->Name()).filename(), std::string(c.face) + ".svg");
    AhaMomentData* expected = c.highlighted ? Find<AhaMomentData>(c.highlighted) : nullptr;
    EXPECT_EQ(challenge->SelectedAhaMoment(), expected);
    EXPECT_EQ(challenge->Stats.GetInt("OutsideTheBox"), c.outsideTheBox ? 1 : 0);
    EXPECT_EQ(scores->GetInterviewSkillScoreStarCount(), c.interviewSkillStars);
    view->CloseView();
    runtime.RunFor(1);
  }
}

}  // namespace
