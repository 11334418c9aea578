// The input blocker around transitions, the save wrapper's events, and the small controls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/files.h"
#include "engine/ui/button.h"
#include "game/controls/open_close_ui_button.h"
#include "game/controls/vantor_build_name.h"
#include "engine/anim/timeline.h"
#include "game/flow/autosave_notification.h"
#include "game/flow/save_game.h"
#include "game/flow/transition_fader_manager.h"
#include "game/game_fixture.h"
#include "services/services.h"
#include "ui/ui_directory.h"

using namespace Vantor;

namespace {

// Runs timed transitions, saves and button presses on a stepped runtime and checks the state they
// leave behind. The fixture hangs a fader with an inactive blocker object on the game manager, so
// a transition started through the manager raises the fader's holder count and switches the
// blocker on. The save tests are driven by SaveManager's static events. The last two tests need no
// game manager and run as plain tests.
class SceneFlowTest : public VantorTest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Engine::Object* object = Engine::Object::Create("Fader");
    blocker = Engine::Object::Create("Blocker", object);
    blocker->SetActive(false);
    fader = object->AddComponent<TransitionFaderManager>();
    fader->inputBlocker = blocker;
    manager->transitionFaderManager = fader;
    // Extra hold after the short transition completes: 0.5 s of waiting plus this 0.25 s ends at
    // 0.75 s, so that case needs the 0.9 s run, while 0.6 s is enough for the other two.
    manager->additionalInputBlockerWaitTime = 0.25f;
  }
  // The throw comes after the wait, so a failing transition already holds the blocker and fails
  // while the longer one is still running.
  static Engine::Routine Wait(double seconds, bool fail = false) {
    co_await Engine::Seconds(seconds);
    if (fail) throw std::runtime_error("transition failed");
  }
  Engine::Object* blocker = nullptr;
  TransitionFaderManager* fader = nullptr;
};

TEST_F(SceneFlowTest, TheInputBlockerCountsItsHoldersAndIsReleasedHoweverTheyEnd) {
  struct Case {
    const char* name;
    bool fail;
    bool stop;
  };
  for (const Case& c : {Case{"completes", false, false}, Case{"fails", true, false}, Case{"is stopped", false, true}}) {
    SCOPED_TRACE(c.name);
    auto longer = manager->StartRoutine(manager->BlockInputDuringCoroutine(Wait(2.0), false));
    auto shorter = manager->StartRoutine(manager->BlockInputDuringCoroutine(Wait(0.5, c.fail), true));
    EXPECT_TRUE(blocker->ActiveSelf());
    EXPECT_EQ(fader->InputBlockerHolders(), 2);
    // Stopped before any time has passed, so the release has to come from the stop itself and not
    // from the wait running out.
    if (c.stop) shorter.Stop();
    runtime.RunFor(c.stop || c.fail ? 0.6 : 0.9);  // past the short one (and its buffer when it completes)
    EXPECT_FALSE(shorter.IsRunning());
    EXPECT_EQ(fader->InputBlockerHolders(), 1);
    EXPECT_TRUE(blocker->ActiveSelf());  // the long transition still holds it
    // The shortest case has now run 0.6 + 1.5 = 2.1 s, just past the long transition's 2.0 s.
    runtime.RunFor(1.5);
    EXPECT_FALSE(longer.IsRunning());
    EXPECT_EQ(fader->InputBlockerHolders(), 0);
    EXPECT_FALSE(blocker->ActiveSelf());
  }
  fader->SetInputBlockerActive(false);  // releasing more than was held never goes below zero
  EXPECT_EQ(fader->InputBlockerHolders(), 0);
}

TEST_F(SceneFlowTest, EverySaveEndsWithOnSaveEndEvenWithoutASaveManager) {
  Tessary::Services::Clear();
  int begins = 0, ends = 0;
  // Both handles are declared after the counters and so destroyed before them, which matters
  // because the handlers capture the counters by reference.
  auto b = SaveManager::OnSaveBegin.Scoped([&] { ++begins; });
  auto e = SaveManager::OnSaveEnd.Scoped([&] { ++ends; });
  auto task = SaveManager::SaveGameAsync();
  runtime.RunUntilComplete(task);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(task.Result().LocalSuccess);
}

TEST_F(SceneFlowTest, TheSavingMarkShowsForItsTimelineAtEverySave) {
  Engine::Object* object = Engine::Object::Create("Autosave");
  Engine::Object* mark = Engine::Object::Create("Mark", object);
  mark->SetActive(false);
  auto* notification = object->AddComponent<AutosaveNotification>();
  notification->timeline = object->AddComponent<Engine::Timeline>(TestSupport::SourceDir() / "assets/timelines/autosave.json");
  notification->content = mark;
  SaveManager::OnSaveBegin.Raise();
  runtime.RunFor(0.5);
  EXPECT_TRUE(mark->ActiveSelf());
  runtime.RunFor(1.5);
  EXPECT_FALSE(mark->ActiveSelf());
}

TEST(BuildName, ShowsTheChosenLinesOrTheWholeText) {
  struct Case {
    int count, start;
    const char* shown;
  };
  // A count of -1 takes the whole text. Count 2 from start 1 takes the lines at indexes 1 and 2;
  // from start 2 only one of the three lines is left, so the whole text is shown instead.
  for (const Case& c : {Case{-1, 0, "1.4.0\nbuild 77\nmain"}, Case{1, 0, "1.4.0"}, Case{2, 1, "build 77\nmain"},
                        Case{2, 2, "1.4.0\nbuild 77\nmain"} /* not enough lines */}) {
    SCOPED_TRACE(std::to_string(c.count) + "@" + std::to_string(c.start));
    EXPECT_EQ(VantorBuildName::Select("1.4.0\nbuild 77\nmain", c.count, c.start), c.shown);
  }
  std::filesystem::path previous = Engine::Files::ReadOnlyDataPath();
  Engine::Files::SetReadOnlyDataPath(std::filesystem::temp_directory_path() / "vantor-no-build-name");
  // The name is cached, so the cache is dropped once the path has changed and again after the path
  // is put back; otherwise later callers in this process would still get the fallback.
  VantorBuildName::ForgetCachedName();
  EXPECT_EQ(VantorBuildName::BuildName(), VantorBuildName::FALLBACK);
  Engine::Files::SetReadOnlyDataPath(previous);
  VantorBuildName::ForgetCachedName();
}

TEST(OpenCloseButton, OpensClosesAndTogglesItsTarget) {
  Engine::Runtime runtime;
  Engine::Object::Create("Directory")->AddComponent<Tessary::UIDirectory>();
  auto* root = Engine::Object::Create("Settings")->AddComponent<Tessary::UIRoot>();
  root->m_id = "Settings";
  Tessary::UIDirectory::Instance()->Register(root);
  auto* object = Engine::Object::Create("Button");
  auto* button = object->AddComponent<Engine::Button>();
  auto* opener = object->AddComponent<OpenCloseUIButton>();
  opener->targetUIId = "Settings";
  opener->mode = OpenCloseUIButton::Mode::Toggle;
  runtime.Step();
  button->Press();
  EXPECT_TRUE(root->IsOpen());
  button->Press();
  EXPECT_FALSE(root->IsOpen());
  // The mode changes between presses with no step in between, so it has to be read at the press.
  // Two presses in Open mode leave the root open, which tells Open apart from Toggle.
  opener->mode = OpenCloseUIButton::Mode::Open;
  button->Press();
  button->Press();
  EXPECT_TRUE(root->IsOpen());
  opener->mode = OpenCloseUIButton::Mode::Close;
  button->Press();
  EXPECT_FALSE(root->IsOpen());
}

}  // namespace
