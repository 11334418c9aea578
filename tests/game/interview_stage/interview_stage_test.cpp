// The contact list and the interview screen end to end: a contact is chosen and confirmed and the
// interview is played by its slots, headless with real fonts on the shipped content.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/ui/accessibility.h"
#include "game/interview_stage/harness_play.h"
#include "game/interview_stage/nameplate.h"
#include "game/interview_stage/stage_fixture.h"

namespace {

using namespace VantorTest;

constexpr const char* kChallenge = "cuban_missile_crisis";

// Takes the first attribute of each event. An event without attributes yields an empty string, so
// the result has one entry per event and a comparison still notices a surplus one.
std::vector<std::string> Values(const std::vector<RecordedEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.attributes.empty() ? "" : e.attributes[0].value);
  return out;
}

class InterviewStageTest : public ::testing::Test, public StageFixture {
 protected:
  void TearDown() override { Stop(); }
  // Plays the first contact's first line and shows its reply as one with a glossary link ("adviser").
  void ShowAReplyWithALink() {
    Start("en", 960, 540);
    OpenContactList();
    ASSERT_TRUE(StartInterview(0));
    ASSERT_TRUE(Choose(0));
    std::string key = Screen()->ShownResponse();
    ASSERT_FALSE(key.empty());
    Brindle::LanguageManager::Instance()->Current()->Set(key, "Ask the <link=adviser>adviser</link> first.");
    Screen()->localizedResponse->Refresh();
    runtime.Step();
  }
  // Seeds the line shuffle when the interview scene loads, as the harness does before it starts.
  void SeedInterview(uint64_t seed) {
    runtime.Scenes().OnSceneLoaded.Once([seed](Engine::Scene*) { Engine::Random::Play().Seed(seed); });
  }
};

// One walk to compare: the contact's index, the shuffle seed and the rule that picks a slot at
// each step. The policy name serves only the test's name.
struct EquivalenceCase {
  int contact;
  uint64_t seed;
  const char* policyName;
  ChoicePolicy policy;
};

class HarnessEquivalenceTest : public InterviewStageTest, public ::testing::WithParamInterface<EquivalenceCase> {};

TEST_P(HarnessEquivalenceTest, PlayingBySlotsMatchesTheHarness) {
  const EquivalenceCase& c = GetParam();
  // The harness plays the same contact, seed and policy without the screen, and its record is the
  // expectation for everything below.
  HarnessRun expected = PlayWithHarness(ShippedAssets(), kChallenge, c.contact, c.seed, c.policy);
  Start("en", 960, 540);
  // A walk that stopped short of a goodbye would leave the interview open, and the checks for its
  // end could not hold.
  ASSERT_TRUE(expected.left) << "the harness run never reached a goodbye";

  OpenContactList();
  SeedInterview(c.seed);
  ASSERT_TRUE(StartInterview(c.contact));
  for (size_t step = 0; step < expected.slots.size(); ++step) {
    // Compared before the choice and with a fatal check: once the lines differ, the remaining
    // slots no longer mean the same thing and later mismatches would only be noise.
    ASSERT_EQ(ShownLines(), expected.shown[step]) << "step " << step;
    ASSERT_TRUE(Choose(static_cast<int>(expected.slots[step]))) << "step " << step << ", slot " << expected.slots[step];
  }
  // Both conditions are needed: the challenge has no active interview and the interview scene has
  // been unloaded.
  EXPECT_TRUE(runtime.RunUntil([&] { return Left() && !InterviewScene(); }, 10));

  // The challenge keeps the interview's data, so the counters can still be read after the scene is
  // gone.
  const Vantor::RuntimeInterview& played = *challenge->InterviewsData()[static_cast<size_t>(c.contact)];
  EXPECT_EQ(Transcript(), expected.transcript);
  // Compares the findings in the order they were announced, not just their number.
  EXPECT_EQ(Values(events.Named("ahaMomentFound")), expected.findings);
  EXPECT_EQ(played.ahaMomentsFound, expected.ahaMomentsFound);
  EXPECT_EQ(played.detoursFound, expected.detoursFound);
  EXPECT_EQ(played.currentInterviewMomentIndex, expected.momentIndex);
  EXPECT_EQ(challenge->InterviewsStarted(), 1);
  EXPECT_EQ(director->CurrentStage(), Vantor::GameDirector::Stage::ContactList);  // back at the list
}

INSTANTIATE_TEST_SUITE_P(Seeds, HarnessEquivalenceTest,
                         ::testing::Values(EquivalenceCase{0, 7, "thorough", ThoroughFirst},
                                           EquivalenceCase{1, 11, "last", LastAvailable},
                                           EquivalenceCase{2, 3, "rotating", Rotating},
                                           EquivalenceCase{3, 42, "thoroughRotating", ThoroughRotating},
                                           EquivalenceCase{0, 8, "first", FirstAvailable}),
                         [](const auto& info) {
                           // Gives names such as "Contact0Seed7_thorough".
                           return "Contact" + std::to_string(info.param.contact) + "Seed" + std::to_string(info.param.seed) +
                                  "_" + info.param.policyName;
                         });

TEST_F(InterviewStageTest, ChimesClimbTheLadderForEachFindingOfTheInterview) {
  // The walk that collects the most findings among the policies and seeds tried.
  HarnessRun best;
  int bestContact = 0;
  uint64_t bestSeed = 0;
  // The limit of three findings is tested only between contacts, so all six seed and policy pairs
  // of a contact are tried once it is begun.
  for (int contact = 0; contact < 4 && best.findings.size() < 3; ++contact)
    for (uint64_t seed : {1u, 2u, 5u})
      for (const ChoicePolicy& policy : {ChoicePolicy(ThoroughFirst), ChoicePolicy(ThoroughRotating)}) {
        HarnessRun run = PlayWithHarness(ShippedAssets(), kChallenge, contact, seed, policy);
        // Strictly more findings are needed to replace the best walk, so the first of equal walks
        // is kept. Walks that did not end are passed over.
        if (run.left && run.findings.size() > best.findings.size()) {
          best = run;
          bestContact = contact;
          bestSeed = seed;
        }
      }
  // With a single finding there would be one chime and no climb to see.
  ASSERT_GE(best.findings.size(), 2u);

  Start("en", 960, 540);
  OpenContactList();
  SeedInterview(bestSeed);
  SoundRecorder sounds;
  // The award manager exists only once the interview scene is built, so the recorder is put in
  // place as that scene loads, before any line is chosen. Subscribed before StartInterview for the
  // same reason.
  runtime.Scenes().OnSceneLoaded.Subscribe([&](Engine::Scene* scene) {
    if (scene->Name() != "TEST_Interview") return;
    if (auto* award = scene->FindComponent<Vantor::AhaAwardManager>()) award->soundEffects = &sounds;
  });
  ASSERT_TRUE(StartInterview(bestContact));
  for (size_t slot : best.slots) ASSERT_TRUE(Choose(static_cast<int>(slot)));
  std::vector<std::string> ladder = {"chime01", "chime02", "chime03"};
  std::vector<std::string> expected;
  // The ladder stays on its last rung: four findings expect chime01, chime02, chime03, chime03.
  for (size_t i = 0; i < best.findings.size(); ++i) expected.push_back(ladder[std::min<size_t>(i, 2)]);
  EXPECT_EQ(sounds.Named("chime"), expected);
}

TEST_F(InterviewStageTest, ADoubleConfirmStartsOneInterview) {
  Start("en", 960, 540);
  OpenContactList();
  EXPECT_FALSE(Confirm()->GetComponent<Engine::Button>()->IsInteractable());  // nothing chosen yet
  // Clicking the disabled button must start nothing, which the count of 0 confirms.
  Click(Confirm());
  EXPECT_EQ(challenge->InterviewsStarted(), 0);

  Click(Card(1));
  ASSERT_TRUE(Confirm()->GetComponent<Engine::Button>()->IsInteractable());
  // These two clicks go straight to the event system with no frame between them. The Click helper
  // runs a frame after each click, so it serves for the third, later one.
  Engine::EventSystem::Current().Click(Confirm());
  Engine::EventSystem::Current().Click(Confirm());
  runtime.Step();
  Click(Confirm());
  ASSERT_TRUE(WaitForChoices());
  EXPECT_EQ(challenge->InterviewsStarted(), 1);
  int interviewScenes = 0;
  // Each comparison adds 0 or 1, so the sum is the number of loaded interview scenes.
  for (Engine::Scene* scene : runtime.Scenes().LoadedScenes()) interviewScenes += scene->Name() == "TEST_Interview";
  EXPECT_EQ(interviewScenes, 1);
  EXPECT_EQ(InterviewScene()->FindComponents<Vantor::VantorInterviewController>().size(), 1u);
  EXPECT_EQ(events.Named("intervieweeSelected").size(), 1u);
}

TEST_F(InterviewStageTest, ADoubleClickedLineOrAwardActsOnce) {
  HarnessRun expected = PlayWithHarness(ShippedAssets(), kChallenge, 0, 5, ThoroughFirst);
  Start("en", 960, 540);
  ASSERT_FALSE(expected.findings.empty());
  OpenContactList();
  // Has to be the seed given to the harness above, or the slots would not fit the lines shown.
  SeedInterview(5);
  ASSERT_TRUE(StartInterview(0));
  // Every line is clicked twice in one frame, every award and proceed button too.
  for (size_t slot : expected.slots) {
    int s = static_cast<int>(slot);
    // A slot offers either an award or a line, and the award is looked for first, as in Choose.
    if (AwardIn(s) && AwardIn(s)->ActiveInHierarchy()) {
      Engine::EventSystem::Current().Click(AwardIn(s));
      Engine::EventSystem::Current().Click(AwardIn(s));
      Engine::Object* proceed = At("AwardPopup/Popup/Card/Proceed");
      ASSERT_TRUE(runtime.RunUntil([&] { return proceed->ActiveInHierarchy(); }, 10));
      runtime.RunFor(0.3);
      Engine::EventSystem::Current().Click(proceed);
      Engine::EventSystem::Current().Click(proceed);
    } else {
      Engine::EventSystem::Current().Click(ChoiceIn(s));
      Engine::EventSystem::Current().Click(ChoiceIn(s));
    }
    // Gives the clicks a frame to take effect before WaitForChoices first looks at the screen.
    runtime.Step();
    ASSERT_TRUE(WaitForChoices());
  }
  // A second click that counted would show up as an extra node, an extra finding event or a higher
  // count.
  EXPECT_EQ(Transcript(), expected.transcript);
  EXPECT_EQ(Values(events.Named("ahaMomentFound")), expected.findings);
  EXPECT_EQ(challenge->InterviewsData()[0]->ahaMomentsFound, expected.ahaMomentsFound);
}

TEST_F(InterviewStageTest, TappingTheCharacterTogglesTheNameplate) {
  Start("en", 960, 540);
  OpenContactList();
  ASSERT_TRUE(StartInterview(0));
  auto* plate = At("Interview/Character/Nameplate")->GetComponent<Vantor::Nameplate>();
  EXPECT_FALSE(plate->GetObject()->ActiveSelf());
  Click(At("Interview/Character/Hit"));
  // Half a second lets the plate finish appearing or going before its state is read.
  runtime.RunFor(0.5);
  EXPECT_TRUE(plate->IsShown());
  EXPECT_TRUE(plate->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(plate->characterName->GetText(), "Harold Whitcomb");
  Click(At("Interview/Character/Hit"));
  runtime.RunFor(0.5);
  EXPECT_FALSE(plate->IsShown());
  // Hiding has to end with the object switched off as well, not only with the plate reporting that
  // it is hidden.
  EXPECT_FALSE(plate->GetObject()->ActiveSelf());
}

TEST_F(InterviewStageTest, AVisitedLineShowsDimmedAndCannotBeChosen) {
  HarnessRun expected = PlayWithHarness(ShippedAssets(), kChallenge, 0, 9, ThoroughFirst);
  Start("en", 960, 540);
  // A negative step means the walk never met a visited line again, and the test would have nothing
  // to examine.
  ASSERT_GE(expected.visitedShownAtStep, 0) << "no visited line was shown again";
  OpenContactList();
  SeedInterview(9);
  ASSERT_TRUE(StartInterview(0));
  // Plays up to the step in question but not the step itself: a value of 4 plays steps 0 to 3 and
  // leaves the lines of step 4 on screen.
  for (int step = 0; step < expected.visitedShownAtStep; ++step) ASSERT_TRUE(Choose(static_cast<int>(expected.slots[step])));
  int slot = static_cast<int>(expected.visitedSlot);
  Engine::Object* line = ChoiceIn(slot);
  ASSERT_TRUE(line->ActiveInHierarchy());
  EXPECT_FALSE(line->GetComponent<Engine::Button>()->IsInteractable());
  EXPECT_TRUE(line->Find("Visited")->ActiveSelf());
  // The dimmed state must reach assistive technology too, not only the eye.
  auto described = Engine::Accessibility::Describe(*line);
  ASSERT_TRUE(described);
  EXPECT_TRUE(described->state.disabled);
  // The length is taken before the click. An unchanged transcript together with input still
  // enabled shows that the click began no presentation.
  size_t before = Transcript().size();
  Click(line);
  runtime.RunFor(1.0);
  EXPECT_EQ(Transcript().size(), before);
  EXPECT_TRUE(Screen()->OptionInputEnabled());
}

TEST_F(InterviewStageTest, APresentationIsSkippedOnlyAfterItsFirstSecond) {
  Start("en", 960, 540);
  OpenContactList();
  ASSERT_TRUE(StartInterview(0));
  Click(ChoiceIn(0));  // the greeting
  runtime.RunFor(0.5);
  // About half a second in, both ways to skip are refused: the direct call here and the key press
  // after it.
  EXPECT_FALSE(Screen()->SkipPresentation());
  Engine::EventSystem::Current().KeyDown(Engine::Key::Space);
  runtime.Step();
  EXPECT_FALSE(Screen()->OptionInputEnabled());
  // Brings the total to about 1.1 seconds, just past the first second, so the same key now works.
  runtime.RunFor(0.6);
  Engine::EventSystem::Current().KeyDown(Engine::Key::Space);
  runtime.Step();
  EXPECT_TRUE(Screen()->OptionInputEnabled());
  EXPECT_FALSE(Screen()->ShownResponse().empty());
  EXPECT_TRUE(ChoiceIn(0)->ActiveInHierarchy());
}

TEST_F(InterviewStageTest, MissingChoicesAreSilencedAndAFourthIsDropped) {
  Start("en", 960, 540);
  OpenContactList();
  ASSERT_TRUE(StartInterview(0));
  Vantor::VantorInterviewUI* screen = Screen();
  // The opening offers one line: the second and third choice sounds are muted.
  ASSERT_EQ(screen->CurrentOptionCount(), 1);
  EXPECT_TRUE(screen->timelineAudioSources[1]->mute);
  EXPECT_TRUE(screen->timelineAudioSources[2]->mute);
  // Queues one option more than the three slots can show. The actions do nothing because no option
  // is clicked.
  for (int i = 0; i < 4; ++i) screen->AddAction("UI/Interview/Findings", true, [] {});
  screen->PlayTimeline(Halden::TimelineType::ChangeOptions);
  ASSERT_TRUE(runtime.RunUntil([&] { return screen->QueuedOptions().empty(); }, 5));
  // ShownSlots looks at three slots and cannot report more, so the empty queue is what shows that
  // the fourth option is not waiting for a later turn.
  EXPECT_EQ(ShownSlots(), 3);
  EXPECT_FALSE(screen->timelineAudioSources[2]->mute);
  EXPECT_TRUE(screen->QueuedOptions().empty());
}

TEST_F(InterviewStageTest, AGlossaryLinkInAReplyAsksForItsTerm) {
  ShowAReplyWithALink();
  if (HasFatalFailure()) return;
  auto links = Screen()->response->LinkRects();
  ASSERT_FALSE(links.empty());
  std::string asked;
  auto subscription = Brindle::GlossaryManager::Instance()->OnRequestGlossary.Scoped([&](const std::string& term) { asked = term; });
  Engine::EventSystem::Current().Click(links.front().rect.Center());
  runtime.Step();
  EXPECT_EQ(asked, "adviser");
}

TEST_F(InterviewStageTest, TheKeyboardStaysInTheInterviewAndEnterOnAReplysLinkOpensIt) {
  ShowAReplyWithALink();
  if (HasFatalFailure()) return;
  auto& events = Engine::EventSystem::Current();
  // Nothing of the game scene under the interview (its corner button) is a stop.
  auto stops = events.FocusOrder();
  ASSERT_FALSE(stops.empty());
  for (const auto& stop : stops) {
    Engine::Object* o = stop.control ? stop.control->GetObject() : stop.text->GetObject();
    EXPECT_EQ(o->GetScene(), InterviewScene()) << o->Name();
  }
  std::string asked;
  auto subscription = Brindle::GlossaryManager::Instance()->OnRequestGlossary.Scoped([&](const std::string& term) { asked = term; });
  size_t said = Transcript().size();
  for (size_t i = 0; i < stops.size() && events.FocusedLinkText() != Screen()->response.Get(); ++i)
    events.KeyDown(Engine::Key::Tab);
  ASSERT_EQ(events.FocusedLinkText(), Screen()->response.Get());
  events.KeyDown(Engine::Key::Enter);
  runtime.Step();
  EXPECT_EQ(asked, "adviser");
  EXPECT_EQ(Transcript().size(), said);  // no line was chosen
}

}  // namespace
