// The director's stages: where a new or continued play-through begins, the checkpoint and save of
// each stage, stage events that do not fit the stage, and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "game/contracts/interview_view_manager.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/contracts/results_view_manager.h"
#include "game/contracts/stage_events.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/director/banner_view_manager.h"
#include "game/director/game_director.h"
#include "game/flow/save_game.h"
#include "game/game_fixture.h"
#include "text_audio/audio_manager.h"

using namespace Vantor;

namespace {

// Every view in one recorder: the calls the director makes, in order.
struct CallLog {
  // One list for all five views, because the tests compare the order of calls across views and not
  // just within each.
  std::vector<std::string> calls;
};

class RecordingIntroduction : public IntroductionViewManager {
 public:
  // Not owned. SetUp points it at the fixture's log, and the overrides use it without a null
  // check, so a recorder must be wired before the director can call it.
  CallLog* log = nullptr;
  void OpenPresidentSelection() override { log->calls.push_back("OpenPresidentSelection"); }
  void CloseView() override { log->calls.push_back("CloseIntroduction"); }
};
class RecordingRoom : public PresidentialRoomViewManager {
 public:
  CallLog* log = nullptr;
  void OpenBriefing() override { log->calls.push_back("OpenBriefing"); }
  // Takes half a second of engine time, standing in for an animated opening; a test has to run the
  // clock past it.
  Engine::Routine OpenSuggestionSubmission_CR() override {
    log->calls.push_back("OpenSuggestionSubmission");
    co_await Engine::Seconds(0.5);
  }
  void SetDress() override { log->calls.push_back("SetDress"); }
  void CloseView() override { log->calls.push_back("CloseRoom"); }
};
class RecordingInterviews : public InterviewViewManager {
 public:
  CallLog* log = nullptr;
  void OpenInterviewContactList() override { log->calls.push_back("OpenContactList"); }
  void SetForInterview() override { log->calls.push_back("SetForInterview"); }
  void CloseView() override { log->calls.push_back("CloseInterviews"); }
};
class RecordingSuggestions : public SuggestionViewManager {
 public:
  CallLog* log = nullptr;
  void OpenSuggestionView() override { log->calls.push_back("OpenSuggestionView"); }
  // Logged under a different name from the immediate CloseView, so a test can tell which of the
  // two the director chose.
  Engine::Routine CloseView_CR() override {
    log->calls.push_back("CloseSuggestions_CR");
    co_await Engine::Seconds(0.5);
  }
  void CloseView() override { log->calls.push_back("CloseSuggestions"); }
};
class RecordingResults : public ResultsViewManager {
 public:
  CallLog* log = nullptr;
  void OpenHistoricalComparisonScreen() override { log->calls.push_back("OpenComparison"); }
  void CloseCertificate() override { log->calls.push_back("CloseCertificate"); }
  void CloseView() override { log->calls.push_back("CloseResults"); }
};

// Runs a real GameDirector and game manager against recording views. Tests drive it with stage
// events or manager calls, advance the virtual clock, then compare the log, the saves and the
// current stage.
class DirectorTest : public VantorTest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The interview scene the game manager loads on top of the game scene: empty here.
    runtime.Scenes().Register("TEST_Interview", [](Engine::Scene&) {});
    // Reads the checkpoint as the save begins, so a save made before the checkpoint was moved on
    // would show up under the old stage's name.
    saveBegin = SaveManager::OnSaveBegin.Scoped([this] {
      saves.push_back(CheckpointName(challenge->GetCheckpointID()));
    });
    Engine::Object* object = Engine::Object::Create("Director");
    // Kept inactive until all five views are assigned, so the director does not go live with null
    // view pointers.
    object->SetActive(false);
    director = object->AddComponent<GameDirector>();
    // Generic because the recorders have no common base holding log; returning the same pointer
    // type lets each one be assigned to its contract's field.
    auto add = [&](auto* view) {
      view->log = &log;
      return view;
    };
    director->introductionViewManager = add(object->AddComponent<RecordingIntroduction>());
    director->presidentialRoomViewManager = add(object->AddComponent<RecordingRoom>());
    director->interviewViewManager = add(object->AddComponent<RecordingInterviews>());
    director->suggestionViewManager = add(object->AddComponent<RecordingSuggestions>());
    director->resultsViewManager = add(object->AddComponent<RecordingResults>());
    object->SetActive(true);
  }

  // Chooses the contact at index, as the contact list does, and finishes its interview.
  void Interview(int index) {
    // The choice must come before GoToInterview, which does nothing without a chosen contact.
    manager->InterviewSelected(index);
    director->GoToInterview();
    // Gives the interview scene time to load before it is left; the second run does the same for
    // the return to the director.
    runtime.RunFor(0.2);
    manager->LeaveInterview();
    runtime.RunFor(0.2);
  }

  CallLog log;
  std::vector<std::string> saves;  // the checkpoint at each save
  Engine::Subscription saveBegin;
  GameDirector* director = nullptr;
};

TEST_F(DirectorTest, ContinuingOpensTheCheckpointsStageAndSavesNothing) {
  struct Case {
    CheckpointID checkpoint;
    std::vector<std::string> calls;
  };
  // The cases share one director and fixture, so the log and events are cleared on each turn. The
  // saves are not: they must stay empty through the whole loop.
  for (const Case& c : {
           Case{CheckpointID::GameStart, {"OpenPresidentSelection"}},
           Case{CheckpointID::ContactList, {"CloseRoom", "OpenContactList"}},
           Case{CheckpointID::SuggestionSelection, {"SetDress", "CloseInterviews", "OpenSuggestionView"}},
           Case{CheckpointID::Results, {"CloseRoom", "SetDress", "OpenComparison"}},
       }) {
    SCOPED_TRACE(CheckpointName(c.checkpoint));
    ChooseBridge();
    challenge->SetCheckpoint(c.checkpoint);
    // A planted value: if continuing recounted the stats, the 7 would be overwritten.
    challenge->Stats.SetInt("FoundAllMoments", 7);
    log.calls.clear();
    events.events.clear();
    director->StartGame(true);
    runtime.RunFor(1.0);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_EQ(challenge->GetCheckpointID(), c.checkpoint);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(challenge->Stats.GetInt("FoundAllMoments"), 7);  // stats untouched
    EXPECT_TRUE(events.Named("updateStats").empty());
  }
}

TEST_F(DirectorTest, APlayThroughSetsEachCheckpointAndSavesAtIt) {
  ChooseBridge();
  director->StartGame(false);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::Introduction);
  StageEvents::LeaveBriefingScreen.Raise(false);  // not this stage's event: ignored
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::Introduction);
  StageEvents::LeaveIntroductionScreen.Raise();
  StageEvents::LeaveIntroductionScreen.Raise();  // a double press changes nothing
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::Briefing);
  StageEvents::LeaveBriefingScreen.Raise(false);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::ContactList);
  // The briefing stage made no save of its own; the first comes with the contact list.
  EXPECT_EQ(saves, (std::vector<std::string>{"ContactList"}));

  Interview(0);
  Interview(1);
  Interview(0);  // the same contact again counts as a third interview
  EXPECT_EQ(challenge->InterviewsStarted(), 3);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::SuggestionSelection);
  // The first two interviews lead back to the contact list and save there again, and the third
  // moves on: one save on arrival, two on return, one for the suggestions.
  EXPECT_EQ(saves, (std::vector<std::string>{"ContactList", "ContactList", "ContactList", "SuggestionSelection"}));
  // The default of -1 separates a stat that was never written from one written as 0.
  EXPECT_EQ(challenge->Stats.GetInt("FoundAllMoments", -1), 0);  // no interview found anything

  log.calls.clear();
  // Raised twice to check that a second press while the closing routine is under way does not
  // start the sequence again.
  StageEvents::LeaveSuggestionsScreen.Raise();
  StageEvents::LeaveSuggestionsScreen.Raise();
  // Longer than the two half-second routines together, so a repeated sequence would have time to
  // appear in the log.
  runtime.RunFor(2.0);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"CloseSuggestions_CR", "OpenSuggestionSubmission"}));
  StageEvents::LeaveSuggestionSubmissionScreen.Raise(false);
  runtime.RunFor(0.5);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::Results);
  EXPECT_EQ(challenge->GetCheckpointID(), CheckpointID::Results);
  EXPECT_EQ(saves.back(), "Results");  // the completion save
  // The four saves so far plus a single one for the results.
  EXPECT_EQ(saves.size(), 5u);
  log.calls.clear();
  StageEvents::CloseCertificate.Raise();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"CloseCertificate"}));
}

TEST_F(DirectorTest, InterviewsPlayTheTensionMusicAndTheResultsTheFanfare) {
  auto* audio = Engine::Object::Create("Audio")->AddComponent<Tessary::AudioManager>();
  Engine::AudioClipPtr theme = Engine::AudioClip::Create("theme", 60), tension = Engine::AudioClip::Create("tension", 60);
  audio->m_additionalMusic = {{"theme", theme}, {"interview_tension", tension}};
  audio->m_additionalSounds = {{"fanfare", Engine::AudioClip::Create("fanfare", 3)}};
  auto music = [&] { return audio->m_MusicSource->Clip(); };
  ChooseBridge();
  director->StartGame(false);
  StageEvents::LeaveIntroductionScreen.Raise();
  StageEvents::LeaveBriefingScreen.Raise(false);
  runtime.RunFor(1.5);
  EXPECT_EQ(music(), theme);  // the president's theme
  manager->InterviewSelected(0);
  director->GoToInterview();
  runtime.RunFor(1.5);
  EXPECT_EQ(music(), tension);
  manager->LeaveInterview();
  runtime.RunFor(1.5);
  EXPECT_EQ(music(), theme);
  Interview(1);
  Interview(0);
  StageEvents::LeaveSuggestionsScreen.Raise();
  runtime.RunFor(2.0);
  EXPECT_FALSE(audio->m_SFXSource->IsPlaying());
  StageEvents::LeaveSuggestionSubmissionScreen.Raise(false);
  runtime.RunFor(0.5);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::Results);
  EXPECT_TRUE(audio->m_SFXSource->IsPlaying());  // the fanfare
  Engine::AudioMixer::Main().Clear();
}

TEST_F(DirectorTest, ADoubleConfirmStartsOneInterview) {
  ChooseBridge();
  challenge->SetCheckpoint(CheckpointID::ContactList);
  // Continuing at this checkpoint reaches the contact list without playing the introduction and
  // briefing.
  director->StartGame(true);
  manager->InterviewSelected(0);
  director->GoToInterview();
  director->GoToInterview();
  runtime.RunFor(0.5);
  // The count goes up once for two confirms; a second start would also use up one of the three
  // interviews.
  EXPECT_EQ(challenge->InterviewsStarted(), 1);
  EXPECT_NE(runtime.Scenes().GetSceneByName("TEST_Interview"), nullptr);
  // Without a chosen contact nothing starts.
  manager->LeaveInterview();
  // Leaving is not immediate: the clock has to run before the interview scene is gone.
  runtime.RunFor(0.5);
  EXPECT_EQ(runtime.Scenes().GetSceneByName("TEST_Interview"), nullptr);
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::ContactList);
  // No InterviewSelected call has come since the last interview ended, so the director has to stay
  // where it is.
  director->GoToInterview();
  EXPECT_EQ(director->CurrentStage(), GameDirector::Stage::ContactList);
}

TEST_F(DirectorTest, TheBannerTimesItsRoutinesAndRunsABackActionOnce) {
  Engine::Object* object = Engine::Object::Create("Banner");
  Engine::Object::Create("Panel", object);
  auto* banner = object->AddComponent<BannerViewManager>();
  auto* animator = object->AddComponent<Engine::Animator>(std::filesystem::path(VANTOR_BUILT_FROM_SOURCE_DIR) /
                                                          "assets/animators/banner.json");
  // The banner uses the shipped animator file, so the timing checked below depends on the clip
  // lengths in that file.
  banner->animatorBanner = animator;
  director->bannerViewManager = banner;

  int backs = 0;
  director->OpenBanner("UI/Banner/Challenge", [&] { ++backs; });
  banner->Back();
  // The first Back uses up the action, so the second finds nothing to run.
  banner->Back();
  EXPECT_EQ(backs, 1);
  director->CloseBanner();
  EXPECT_FALSE(banner->IsBannerActive());
  director->CloseBanner();  // not shown: only a warning

  // Opening waits for the slide-in state and then the clip now playing (the shown state's 1 s).
  double start = Engine::Time::time;
  // Stays at -1 until the routine reports that it is done, which the ASSERT_GE below relies on.
  double end = -1;
  // An empty component, there only to own the routine.
  struct Runner : Engine::Component {};
  auto* runner = Engine::Object::Create("Runner")->AddComponent<Runner>();
  auto handle = runner->StartRoutine(director->OpenBanner_CR("UI/Banner/President"));
  handle.OnDone([&](bool) { end = Engine::Time::time; });
  // Well beyond the expected 1.3 s, so a slow routine still ends and fails on its time rather than
  // on never finishing.
  runtime.RunFor(3.0);
  ASSERT_GE(end, 0);
  // 0.3 s of sliding in plus the 1 s clip; an end between 1.2 and 1.4 s after the start passes.
  EXPECT_NEAR(end - start, 0.3 + 1.0, 0.1);
  EXPECT_TRUE(banner->IsBannerActive());
}

}  // namespace
