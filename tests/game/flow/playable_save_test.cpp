// What the content can play of a saved challenge, on the mini assets.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/playable_save.h"
#include "game/game_fixture.h"

using namespace Vantor;

namespace {

class PlayableSaveTest : public VantorTest::GameFixture {};

TEST_F(PlayableSaveTest, OnlyWhatTheContentCanPlayFromItsCheckpointIsPlayable) {
  struct Case {
    const char* name;
    std::function<void(RuntimeChallenge&)> change;
    bool playable;
  };
  auto at = [](CheckpointID checkpoint) { return [checkpoint](RuntimeChallenge& c) { c.SetCheckpoint(checkpoint); }; };
  const Case cases[] = {
      {"a fresh play-through", [](RuntimeChallenge& c) { c.SetCheckpoint(CheckpointID::GameStart); }, true},
      {"the contact list", at(CheckpointID::ContactList), true},
      {"a contact the content lacks",
       [](RuntimeChallenge& c) {
         c.SetCheckpoint(CheckpointID::ContactList);
         (*c.interviewsData)[0]->interviewContextReferenceId = 999999;
       },
       false},
      {"a missing contact entry",
       [](RuntimeChallenge& c) {
         c.SetCheckpoint(CheckpointID::SuggestionSelection);
         (*c.interviewsData)[1].reset();
       },
       false},
      {"a challenge the content lacks",
       [](RuntimeChallenge& c) {
         c.SetCheckpoint(CheckpointID::ContactList);
         c.challengeReferenceId = "no_such_challenge";
       },
       false},
      {"results without a chosen suggestion", at(CheckpointID::Results), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    challenge->Reset();
    ChooseBridge();
    c.change(*challenge);
    EXPECT_EQ(!PlayableSaveProblem(*challenge).has_value(), c.playable);
  }
  challenge->Reset();
  ChooseBridge();
  challenge->SelectSuggestion(*challenge->ChallengeReference()->Suggestions.front());
  challenge->SetCheckpoint(CheckpointID::Results);
  EXPECT_FALSE(PlayableSaveProblem(*challenge).has_value());
}

}  // namespace
