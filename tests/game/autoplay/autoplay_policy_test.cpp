// How the autoplay run picks what to press: by action, by the best choice in the content, at random
// with a seed, and never a control it must leave alone.
#include <gtest/gtest.h>

#include <set>

#include "game/autoplay/autoplay_policy.h"
#include "game/autoplay/best_choice.h"
#include "game/contracts/autoplay_hint.h"
#include "game/game_fixture.h"
#include "interview/halden/session.h"

using namespace Vantor;

namespace {

class AutoplayPolicyTest : public VantorTest::GameFixture {
 protected:
  AutoplayHint* Hint(const char* stage, const char* action, std::string value = {}, bool last = false) {
    auto* hint = Engine::Object::Create("Control")->AddComponent<AutoplayHint>(stage, action, std::move(value));
    hint->last = last;
    return hint;
  }
  AutoplayCandidate At(AutoplayHint* hint, float y, bool on = false) { return {hint, 100, y, on}; }
};

TEST_F(AutoplayPolicyTest, TakesActionsInOrderAndLeavesWhatItMustNotPress) {
  AutoplayPolicy policy(AutoplayPolicy::Mode::Best, 1);
  auto* proceed = Hint(AutoplayStage::Briefing, AutoplayAction::Proceed);
  auto* award = Hint(AutoplayStage::Interview, AutoplayAction::Award);
  auto* done = Hint(AutoplayStage::Submission, AutoplayAction::Confirm, "", true);
  auto* selected = Hint(AutoplayStage::ContactList, AutoplayAction::Select, "1");
  EXPECT_EQ(policy.Choose({At(proceed, 10), At(award, 20)}), 1);
  EXPECT_EQ(policy.Choose({At(done, 10), At(proceed, 20)}), 1);         // the "last" one waits
  EXPECT_EQ(policy.Choose({At(done, 10)}), 0);                          // ... until it is alone
  EXPECT_EQ(policy.Choose({At(selected, 10, true), At(done, 20)}), 1);  // a made selection is not pressed again
  EXPECT_EQ(policy.Choose({At(selected, 10, true)}), -1);
  // One selection per stage: with a contact chosen, the others in its group are left alone.
  auto* other = Hint(AutoplayStage::ContactList, AutoplayAction::Select, "2");
  auto* confirm = Hint(AutoplayStage::ContactList, AutoplayAction::Confirm);
  EXPECT_EQ(policy.Choose({At(selected, 10, true), At(other, 20), At(confirm, 30)}), 2);
  EXPECT_EQ(policy.Choose({At(selected, 10), At(other, 20), At(confirm, 30)}), 0);

  auto* moon = Hint(AutoplayStage::Challenge, AutoplayAction::Select, "race_to_the_moon");
  auto* crisis = Hint(AutoplayStage::Challenge, AutoplayAction::Select, "cuban_missile_crisis");
  policy.challengeId = "cuban_missile_crisis";
  EXPECT_EQ(policy.Choose({At(moon, 10), At(crisis, 20)}), 1);
  policy.challengeId = "elsewhere";
  EXPECT_EQ(policy.Choose({At(moon, 10), At(crisis, 20)}), -1);

  auto* newGame = Hint(AutoplayStage::Title, AutoplayAction::NewGame);
  auto* continueGame = Hint(AutoplayStage::Title, AutoplayAction::Continue);
  EXPECT_EQ(policy.Choose({At(continueGame, 10), At(newGame, 20)}), 1);
  policy.preferContinue = true;
  EXPECT_EQ(policy.Choose({At(continueGame, 10), At(newGame, 20)}), 0);
}

TEST_F(AutoplayPolicyTest, BestTakesTheLineTowardsAnUndiscoveredFindingAndRandomFollowsItsSeed) {
  ChooseBridge();
  auto session = manager->GenerateNewGame();
  session->InterviewContext = content->database.Get<Halden::Data::InterviewContext>(1);
  // "AskRust" leads into a detour, "AskJobs" to the finding "jobs".
  auto* detour = Hint(AutoplayStage::Interview, AutoplayAction::Option, "I/Ann/AskRust");
  auto* finding = Hint(AutoplayStage::Interview, AutoplayAction::Option, "I/Ann/AskJobs");
  EXPECT_GT(ScoreBestChoice(*finding), ScoreBestChoice(*detour));
  AutoplayPolicy best(AutoplayPolicy::Mode::Best, 1);
  best.scorer = ScoreBestChoice;
  EXPECT_EQ(best.Choose({At(detour, 10), At(finding, 20)}), 1);
  challenge->DiscoverMoment(Find<AhaMomentData>("jobs"));
  EXPECT_GT(ScoreBestChoice(*finding), ScoreBestChoice(*detour));  // a detour stays worse than nothing

  // Suggestions by their discovered findings.
  EXPECT_GT(ScoreBestChoice(*Hint(AutoplayStage::Suggestions, AutoplayAction::Select, "build")),
            ScoreBestChoice(*Hint(AutoplayStage::Suggestions, AutoplayAction::Select, "wait")));

  std::set<int> picks;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    AutoplayPolicy random(AutoplayPolicy::Mode::Random, seed);
    int first = random.Choose({At(detour, 10), At(finding, 20)});
    AutoplayPolicy again(AutoplayPolicy::Mode::Random, seed);
    EXPECT_EQ(again.Choose({At(detour, 10), At(finding, 20)}), first);  // the seed decides
    picks.insert(first);
  }
  EXPECT_EQ(picks, (std::set<int>{0, 1}));
}

TEST_F(AutoplayPolicyTest, EachStageSettlesOnOneSuggestionAndTheSeedVariesIt) {
  auto* first = Hint(AutoplayStage::Suggestions, AutoplayAction::Select, "build");
  auto* second = Hint(AutoplayStage::Suggestions, AutoplayAction::Select, "repair");
  auto* third = Hint(AutoplayStage::Suggestions, AutoplayAction::Select, "wait");
  auto* confirm = Hint(AutoplayStage::Suggestions, AutoplayAction::Confirm);
  // The screen opens with the first suggestion shown (on).
  auto screen = [&](AutoplayHint* on) {
    return std::vector<AutoplayCandidate>{At(first, 10, on == first), At(second, 10, on == second), At(third, 10, on == third),
                                          At(confirm, 40)};
  };
  std::set<std::string> recommended;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    AutoplayPolicy random(AutoplayPolicy::Mode::Random, seed);
    AutoplayHint* on = first;
    int pressed = random.Choose(screen(on));
    if (pressed != 3) {
      on = screen(on)[pressed].hint;
      EXPECT_EQ(random.Choose(screen(on)), 3) << seed;  // chosen once, then confirmed, never switched round
    }
    recommended.insert(on->value);
  }
  EXPECT_EQ(recommended, (std::set<std::string>{"build", "repair", "wait"}));

  // Best recommends the suggestion with most discovered findings, keeping the shown one when equal.
  ChooseBridge();
  AutoplayPolicy best(AutoplayPolicy::Mode::Best, 1);
  best.scorer = ScoreBestChoice;
  EXPECT_EQ(best.Choose(screen(first)), 3);
  challenge->DiscoverMoment(Find<AhaMomentData>("safety"));
  EXPECT_EQ(best.Choose(screen(first)), 1);
}

}  // namespace
