// Scoring: play and bonus scores, the maxima, and the three star ratings.
#include <gtest/gtest.h>

#include "content/achievements.h"
#include "content/score_manager.h"
#include "engine/log.h"
#include "game/game_fixture.h"

using namespace Vantor;

namespace {

// Sets up a challenge with "bridge" chosen and a score manager reading the catalogue's values, so
// that each test can change findings and choices and then generate the score.
class ScoreManagerTest : public VantorTest::GameFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the content, manager and challenge used below belong to
    // it.
    GameFixture::SetUp();
    scores = Engine::Object::Create("Scores")->AddComponent<ScoreManager>();
    scores->scoreData = &content->catalogue.score;
    // GenerateScore() is called on the game manager, which needs this pointer to reach the
    // component under test.
    manager->scoreManager = scores;
    ChooseBridge();
  }
  // Gives the first contact's interview that many findings and discovers the named ones.
  void Found(int findings, std::vector<std::string> discovered) {
    // The count and the discovered ids are set independently: the count feeds the play score, the
    // ids decide the bonuses. The table below uses combinations that real play might not produce.
    challenge->InterviewsData()[0]->ahaMomentsFound = findings;
    for (const auto& id : discovered) challenge->DiscoverMoment(Find<AhaMomentData>(id));
  }
  ScoreManager* scores = nullptr;
};

}  // namespace

// With 110 points for a finding, nine findings give 990. The bonuses are 100 for a backed
// suggestion and 90 for a PRO highlight, 190 together.
TEST_F(ScoreManagerTest, MaximaFollowTheScoreValues) {
  EXPECT_EQ(scores->MaxPlayScore(), 990);
  EXPECT_EQ(scores->MaxBonusScore(), 190);
  EXPECT_EQ(scores->MaxTotalScore(), 1180);
}

TEST_F(ScoreManagerTest, ScoresAndStarsForTheBriefingChoices) {
  struct Case {
    const char* name;
    int findings;
    std::vector<std::string> discovered;
    const char* suggestion;  // "" for none
    const char* highlighted;  // "" for none
    int play, bonus, overall, insights, skill;
  };
  const Case cases[] = {
      {"nothing chosen", 0, {}, "", "", 0, 0, 0, 1, 1},
      {"backed, none highlighted", 2, {"jobs"}, "build", "", 220, 100, 0, 1, 1},
      {"CON highlighted", 4, {"jobs", "cost"}, "build", "cost", 440, 100, 1, 2, 2},
      {"PRO highlighted", 7, {"jobs"}, "build", "jobs", 770, 190, 2, 3, 3},
      {"unbacked suggestion", 9, {"jobs"}, "wait", "jobs", 990, 0, 2, 3, 1},
      {"everything", 9, {"safety"}, "repair", "safety", 990, 190, 3, 3, 3},
      {"one finding short", 8, {"safety"}, "repair", "safety", 880, 190, 2, 3, 3},
      {"more than nine", 10, {"safety"}, "repair", "safety", 1100, 190, 3, 3, 3},
  };
  for (const Case& c : cases) {
    challenge->Reset();  // a fresh play-through of the same challenge
    ChooseBridge();
    Found(c.findings, c.discovered);
    if (*c.suggestion) challenge->SelectSuggestion(*Find<SuggestionData>(c.suggestion));
    if (*c.highlighted) challenge->SelectAhaMoment(Find<AhaMomentData>(c.highlighted));
    manager->GenerateScore();
    EXPECT_EQ(scores->PlayScore(), c.play) << c.name;
    EXPECT_EQ(scores->BonusScore(), c.bonus) << c.name;
    EXPECT_EQ(challenge->Score, c.play + c.bonus) << c.name;
    EXPECT_EQ(scores->GetOverallStarCount(), c.overall) << c.name;
    EXPECT_EQ(scores->GetInsightsScoreStarCount(), c.insights) << c.name;
    EXPECT_EQ(scores->GetInterviewSkillScoreStarCount(), c.skill) << c.name;
  }
}

TEST_F(ScoreManagerTest, AHighlightLeftFromAnotherSuggestionEarnsNothing) {
  Found(1, {"jobs"});
  challenge->SelectSuggestion(*Find<SuggestionData>("build"));
  challenge->SelectAhaMoment(Find<AhaMomentData>("jobs"));
  challenge->SelectSuggestion(*Find<SuggestionData>("build"));  // the same one again keeps it
  EXPECT_EQ(challenge->SelectedAhaMoment(), Find<AhaMomentData>("jobs"));

  // Abandoned at the conclusion, continued, and another suggestion recommended without a highlight.
  challenge->SelectSuggestion(*Find<SuggestionData>("wait"));
  EXPECT_EQ(challenge->SelectedAhaMoment(), nullptr);
  manager->GenerateScore();
  EXPECT_EQ(scores->BonusScore(), 0);
  EXPECT_EQ(challenge->Score, 110);
  EXPECT_EQ(scores->GetInterviewSkillScoreStarCount(), 1);
}

TEST_F(ScoreManagerTest, ZeroAndNegativeScoreValues) {
  ScoreData zero;
  zero.ahaMomentDiscoveredScore = zero.filledSuggestionBonus = zero.selectedProAhaMomentBonus = 0;
  scores->scoreData = &zero;
  Found(3, {"jobs"});
  manager->GenerateScore();
  // A maximum of 0 leaves nothing to measure the score against, so the rating has to come out as 0
  // stars.
  EXPECT_EQ(scores->MaxTotalScore(), 0);
  EXPECT_EQ(scores->GetOverallStarCount(), 0);

  // The three findings from above still count, so the raw play score would be 3 x -5 = -15 and the
  // bonus -10. Both are held at 0 before they reach the saved score.
  ScoreData negative;
  negative.ahaMomentDiscoveredScore = -5;
  negative.filledSuggestionBonus = -10;
  scores->scoreData = &negative;
  challenge->SelectSuggestion(*Find<SuggestionData>("build"));
  manager->GenerateScore();
  EXPECT_EQ(scores->PlayScore(), 0);
  EXPECT_EQ(scores->BonusScore(), 0);
  EXPECT_EQ(challenge->Score, 0);
}

TEST_F(ScoreManagerTest, OneInstanceAndScoresLiveOnlyWhileEnabled) {
  EXPECT_EQ(ScoreManager::Instance(), scores);
  // The second component is destroyed as soon as it is added, and the first stays the instance.
  auto* second = Engine::Object::Create("Scores2")->AddComponent<ScoreManager>();
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(ScoreManager::Instance(), scores);
  Found(1, {});
  manager->GenerateScore();
  EXPECT_EQ(scores->TotalScore(), 110);
  // Disabling clears the component's own scores, so a caller that needs the result later has to
  // read it from the challenge.
  scores->SetEnabled(false);
  EXPECT_EQ(scores->TotalScore(), 0);
  EXPECT_EQ(challenge->Score, 110);  // what survives is the save state's score
}

TEST_F(ScoreManagerTest, AchievementsAreWrittenEachTimeAndReported) {
  challenge->StartedInterview(1);
  // Three findings in the one interview begun so far earn the achievement; the contact not yet
  // started does not count against it.
  challenge->InterviewsData()[0]->ahaMomentsFound = 3;
  Achievements::RecordFoundAllMoments(*challenge);
  // The default of -1 tells a stat that was never written from one written as 0.
  EXPECT_EQ(challenge->Stats.GetInt("FoundAllMoments", -1), 1);
  challenge->StartedInterview(2);  // a second interview without findings
  Achievements::RecordFoundAllMoments(*challenge);
  EXPECT_EQ(challenge->Stats.GetInt("FoundAllMoments", -1), 0);  // a later 0 overwrites the 1
  EXPECT_EQ(events.Named("updateStats").size(), 2u);
  EXPECT_EQ(events.lastStats.GetInt("FoundAllMoments", -1), 0);

  // 120 seconds is just enough and 119.9 is not. Time alone does not do it: 500 seconds with one
  // of the three views missing still fails.
  struct Case { double seconds; std::array<bool, 3> viewed; bool earned; const char* log; };
  for (Case c : {Case{120, {true, true, true}, true, "SUCCEED"}, Case{119.9, {true, true, true}, false, "FAIL"},
                 Case{500, {true, false, true}, false, "FAIL"}}) {
    // A capture for each case keeps an earlier "FAIL" or "SUCCEED" from satisfying this one's
    // check.
    Engine::LogCapture log;
    Achievements::RecordDeepThinker(*challenge, c.seconds, Achievements::DEFAULT_DELIBERATION_SECONDS, c.viewed);
    EXPECT_EQ(challenge->Stats.GetInt("DeepThinker", -1), c.earned ? 1 : 0) << c.seconds;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, std::string("DeliberateDeliberator Achievement (DeepThinker): ") + c.log));
  }

  challenge->DiscoverMoment(Find<AhaMomentData>("jobs"));
  challenge->SelectSuggestion(*Find<SuggestionData>("build"));
  challenge->SelectAhaMoment(Find<AhaMomentData>("jobs"));
  // Both interviews are begun and a discovered PRO finding backs the chosen suggestion, the same
  // state in which the challenge reports a hundred percent.
  Achievements::RecordOutsideTheBox(*challenge);
  EXPECT_EQ(challenge->Stats.GetInt("OutsideTheBox", -1), 1);
}
