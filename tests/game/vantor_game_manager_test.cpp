// The game manager's operations on the challenge in progress and the interview session.
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "interview/halden/session.h"

using namespace Vantor;
using GameManagerTest = VantorTest::GameFixture;

// The instance is checked right after the duplicate is added and again after a step, so neither
// its creation nor its later clean-up may replace or clear the first manager.
TEST_F(GameManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirst) {
  auto* second = Engine::Object::Create("GameManager2")->AddComponent<VantorGameManager>();
  EXPECT_TRUE(second->GetObject()->IsDestroyed());
  EXPECT_EQ(VantorGameManager::VantorInstance(), manager);
  EXPECT_EQ(Halden::GameManager::Instance(), manager);
  runtime.Step();
  EXPECT_EQ(VantorGameManager::VantorInstance(), manager);
}

TEST_F(GameManagerTest, TheDiscoveryMapIsBuiltOnlyWhenMissing) {
  // The first call builds the map that the discovery is written to; the second must find it and
  // leave it alone.
  manager->InitializeGameManager();
  challenge->DiscoverMoment(Find<AhaMomentData>("cost"));
  manager->InitializeGameManager();  // a continued game keeps its discoveries
  EXPECT_TRUE(challenge->IsMomentDiscovered(Find<AhaMomentData>("cost")));
  // Compares addresses: the manager has to hand out the fixture's own catalogue, not a copy.
  EXPECT_EQ(manager->ContentDatabase(), &content->catalogue.catalogue);
  EXPECT_EQ(manager->Presidents().size(), 1u);
  EXPECT_EQ(manager->CurrentPresident(), nullptr);
}

TEST_F(GameManagerTest, OperationsWithoutAChallengeOrInterviewDoNothing) {
  // ActiveChallenge() is read through this source, so without one the calls below have no
  // challenge to act on and must simply return.
  manager->SetSaveStateSource(nullptr);
  EXPECT_EQ(manager->ActiveChallenge(), nullptr);
  manager->InitializeGameManager();
  manager->SelectChallenge(0);
  manager->InterviewSelected(0);
  manager->DetourDiscovered();
  manager->AhaMomentDiscovered(Find<AhaMomentData>("jobs"));
  manager->UpdateInterviewMomentProgress("Coherent Argument");
  manager->GenerateScore();
  // The lambda reads the fixture's pointer at each call, so it follows a challenge chosen later.
  manager->SetSaveStateSource([this] { return challenge.get(); });
  ChooseBridge();
  manager->DetourDiscovered();  // no active interview yet
  manager->AhaMomentDiscovered(Find<AhaMomentData>("jobs"));
  // The totals stay at 0 without an active interview, while the moment itself is kept by the
  // challenge.
  EXPECT_EQ(challenge->GetTotalDetoursDiscovered(), 0);
  EXPECT_EQ(challenge->GetTotalAhaMomentsDiscovered(), 0);
  EXPECT_TRUE(challenge->IsMomentDiscovered(Find<AhaMomentData>("jobs")));  // still recorded for the challenge
}

TEST_F(GameManagerTest, ANewSessionHasOneCharacterRecordPerContextAndCountsPlaytime) {
  auto session = manager->GenerateNewGame();
  EXPECT_EQ(manager->Session(), session);
  ASSERT_EQ(session->Characters.size(), 2u);
  // Characters follow the order of the contexts, so index 1 holds the context with id 2.
  EXPECT_EQ(session->Characters[1].Context.Value, content->database.Get<Halden::Data::InterviewContext>(2));
  EXPECT_EQ(session->Characters[0].RoundInterviewed, -1);
  EXPECT_TRUE(session->TokenStats.empty());
  EXPECT_TRUE(session->ShowInterviewTutorial);
  runtime.RunFor(1.0);
  // The tolerance allows for time that is added in whole frames.
  EXPECT_NEAR(session->Playtime, 1.0, 0.05);
  auto replaced = std::make_shared<Halden::Session>();
  manager->SetSession(replaced);
  EXPECT_EQ(manager->Session(), replaced);
}
