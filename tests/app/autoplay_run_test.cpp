// The whole game played headless by the autoplay run, from the boot scene to the certificate: the
// checkpoints it saves, the events it journals, the screenshots of every stage, continuing from each
// checkpoint, quitting to the title, and a process killed while it saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/render/layout.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/contracts/autoplay_hint.h"
#include "game/director/game_director.h"
#include "game/vantor_game_manager.h"
#include "game_run.h"

namespace {

using VantorTest::GameRun;
using Vantor::App::AppOptions;

std::filesystem::path ShotsFolder(const std::string& name) {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  auto dir = (chosen && *chosen ? std::filesystem::path(chosen)
                                : std::filesystem::temp_directory_path() / ("vantor_autoplay_shots_" + std::to_string(getpid()))) /
             name;
  std::filesystem::create_directories(dir);
  return dir;
}

// True when wanted appears in seen in this order (other names may come between).
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& wanted) {
  auto at = seen.begin();
  for (const std::string& name : wanted) {
    at = std::find(at, seen.end(), name);
    if (at == seen.end()) return false;
    ++at;
  }
  return true;
}

// Presses the control of a stage and action if a player could press it now, through the event
// system; a dialog in the way (the login prompt) is answered first, as the autoplay run would.
bool Press(const char* stage, const char* action) {
  for (const Vantor::AutoplayCandidate& c : Vantor::AutoplayDriver::Pressable())
    if (c.hint->stage == Vantor::AutoplayStage::Dialog && c.hint->action == Vantor::AutoplayAction::Accept) {
      Engine::EventSystem::Current().Click(c.hint->GetObject());
      return false;
    }
  for (const Vantor::AutoplayCandidate& c : Vantor::AutoplayDriver::Pressable())
    if (c.hint->stage == stage && c.hint->action == action) return Engine::EventSystem::Current().Click(c.hint->GetObject());
  return false;
}

struct PlayCase {
  const char* challenge;
  const char* language;
  int width, height;
};

class AutoplayRun : public testing::TestWithParam<PlayCase> {};

TEST_P(AutoplayRun, BestReachesTheCertificateSavingEachCheckpointAndJournalingInOrder) {
  const PlayCase& c = GetParam();
  GameRun game(c.width, c.height, c.language);
  AppOptions options;
  options.challenge = c.challenge;
  options.language = c.language;
  std::string shots = std::string(c.challenge) + "_" + c.language + "_" + std::to_string(c.width) + "x" + std::to_string(c.height);
  options.screenshots = ShotsFolder(shots).string();
  ASSERT_EQ(game.Play(options), 0) << game.err.str();

  // ContactList after the briefing and the first two interviews, SuggestionSelection, Results.
  EXPECT_EQ(game.checkpoints, (std::vector<int>{1, 1, 1, 2, 3}));
  std::vector<std::string> events = game.JournalEventNames();
  EXPECT_TRUE(InOrder(events, {"appLaunch", "startGame", "intervieweeSelected", "intervieweeSelected",
                               "intervieweeSelected", "suggestionSelected", "completeGame"}))
      << testing::PrintToString(events);
  EXPECT_EQ(std::count(events.begin(), events.end(), "completeGame"), 1);
  // "best" made every interview perfect.
  auto saved = nlohmann::json::parse(*Engine::Files::ReadAllText(Tessary::Services::SaveManager->GetSaveDataPath()));
  int foundAll = -1;
  for (const auto& stat : saved["stats"]["intStats"])
    if (stat["key"] == "FoundAllMoments") foundAll = stat["value"].get<int>();
  EXPECT_EQ(foundAll, 1);
  for (const char* stage : {"title", "challenge", "briefing", "contacts", "interview1_first", "interview3_last", "suggestions",
                            "submission", "comparison", "results", "certificate"})
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.screenshots) / (std::string(stage) + "_" + c.language + ".png")))
        << stage;
}

INSTANTIATE_TEST_SUITE_P(ShippedChallenges, AutoplayRun,
                         testing::Values(PlayCase{"race_to_the_moon", "en", 1920, 1080},
                                         PlayCase{"cuban_missile_crisis", "en", 1920, 1080},
                                         PlayCase{"fort_sumter", "en", 1920, 1080},
                                         PlayCase{"emancipation", "en", 1920, 1080},
                                         PlayCase{"bank_holiday", "en", 1920, 1080},
                                         PlayCase{"lend_lease", "en", 1920, 1080},
                                         PlayCase{"cuban_missile_crisis", "es", 1080, 1920},
                                         // the screenshots of every stage in the other two combinations
                                         PlayCase{"race_to_the_moon", "es", 1920, 1080},
                                         PlayCase{"race_to_the_moon", "en", 1080, 1920}),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                           return std::string(info.param.challenge) + "_" + info.param.language +
                                  (info.param.height > info.param.width ? "_portrait" : "_landscape");
                         });

TEST(AutoplayRunEnds, RandomPlaysToTheEndAndAStuckRunNamesItsStage) {
  {
    GameRun game;
    AppOptions options;
    options.autoplay = "random";
    options.seed = 7;
    EXPECT_EQ(game.Play(options), 0) << game.err.str();
  }
  GameRun game;
  AppOptions options;
  options.challenge = "no_such_challenge";  // nothing on the challenge page may be pressed
  EXPECT_EQ(game.Play(options), 3);
  EXPECT_NE(game.err.str().find("stage challenge"), std::string::npos) << game.err.str();
}

// Every save of a play-through, as the files were right after it.
struct SavedFiles {
  int checkpoint;
  std::string data, meta;
};

std::vector<SavedFiles> PlayAndKeepEverySave() {
  GameRun game;
  std::vector<SavedFiles> saves;
  auto keep = Vantor::SaveManager::OnSaveEnd.Scoped([&] {
    auto& manager = *Tessary::Services::SaveManager;
    saves.push_back({game.SavedCheckpoint(), *Engine::Files::ReadAllText(manager.GetSaveDataPath()),
                     *Engine::Files::ReadAllText(manager.GetMetaDataPath())});
  });
  EXPECT_EQ(game.Play(AppOptions{}), 0) << game.err.str();
  return saves;
}

TEST(ContinueGame, OpensTheStageOfEachCheckpointAndSavesNothingByItself) {
  std::vector<SavedFiles> saves = PlayAndKeepEverySave();
  ASSERT_EQ(saves.size(), 5u);
  using Stage = Vantor::GameDirector::Stage;
  const std::map<int, Stage> expected = {{1, Stage::ContactList}, {2, Stage::SuggestionSelection}, {3, Stage::Results}};
  for (size_t i : {size_t{0}, size_t{3}, size_t{4}}) {
    SCOPED_TRACE("checkpoint " + std::to_string(saves[i].checkpoint));
    GameRun game;
    std::filesystem::path folder = game.DataFolder() / "SaveData" / "-1";
    std::filesystem::create_directories(folder);
    Engine::Files::WriteAllText(folder / "data.json", saves[i].data);
    Engine::Files::WriteAllText(folder / "meta.json", saves[i].meta);
    game.runtime.Scenes().LoadNow("Boot");
    ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Title, Vantor::AutoplayAction::Continue); }, 30));
    ASSERT_TRUE(game.runtime.RunUntil([] { return Vantor::GameDirector::Instance() != nullptr; }, 30));
    game.runtime.RunFor(5);
    EXPECT_EQ(Vantor::GameDirector::Instance()->CurrentStage(), expected.at(saves[i].checkpoint));
    EXPECT_TRUE(game.checkpoints.empty());
    EXPECT_EQ(*Engine::Files::ReadAllText(folder / "data.json"), saves[i].data);
  }
}

TEST(QuitToTitle, LeavesOnlyTheCoreAndTheFrontEndLoaded) {
  GameRun game;
  game.runtime.Scenes().LoadNow("Boot");
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Title, Vantor::AutoplayAction::NewGame); }, 30));
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::President, Vantor::AutoplayAction::Select); }, 30));
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Challenge, Vantor::AutoplayAction::Select); }, 30));
  game.runtime.RunFor(2);
  // Clicks the game scene's control at path once the pointer reaches it (no transition blocks input).
  auto click = [&](const char* path) {
    return game.runtime.RunUntil([path] {
      Engine::Scene* scene = Engine::Scenes().GetSceneByName("Game");
      Engine::Object* target = scene ? scene->Find(path) : nullptr;
      if (!target || !target->ActiveInHierarchy()) return false;
      Engine::Rect rect = Engine::CanvasRectOf(*target);
      for (Engine::Object* hit = Engine::EventSystem::Current().Raycast(rect.Center()); hit; hit = hit->Parent())
        if (hit == target) return Engine::EventSystem::Current().Click(target);
      return false;
    }, 30);
  };
  ASSERT_TRUE(click("Game/QuitToTitle"));
  ASSERT_TRUE(click("Game/QuitDialog/Card/Leave"));
  Vantor::VantorGameManager::VantorInstance()->LoadTitleScreen();  // a second request while the first runs
  ASSERT_TRUE(game.runtime.RunUntil([&] { return !Engine::Scenes().GetSceneByName("Game"); }, 30));
  game.runtime.RunFor(1);
  EXPECT_EQ(game.LoadedSceneNames(), (std::vector<std::string>{"Core", "Frontend"}));
  // The title plays again from there (nothing was saved yet, so only a new game is offered).
  EXPECT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Title, Vantor::AutoplayAction::NewGame); }, 30));
  EXPECT_TRUE(game.runtime.RunUntil([] { return Vantor::GameDirector::Instance() != nullptr; }, 30));
}

// The executable itself, killed at moments spread over its run; each time the save on disk is whole,
// and the game continues from it to the certificate.
// Starts the game's executable playing by itself in data, with the extra arguments and environment
// (NAME=value) added to this process's; its output is dropped. Returns its process id.
pid_t StartGame(const std::filesystem::path& data, std::vector<std::string> extra, std::vector<std::string> environment) {
  std::string assets = (TestSupport::SourceDir() / "assets").string();
  std::vector<std::string> args{VANTOR_BINARY, "--assets", assets, "--data-dir", data.string(), "--headless", "--autoplay"};
  args.insert(args.end(), extra.begin(), extra.end());
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  for (auto& e : environment) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The environment that loads the save-step killer (save_step_killer.cpp) into the game; the
// sanitizers' runtime then no longer comes first, which they are told to accept.
std::vector<std::string> WithKiller(std::vector<std::string> settings) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  settings.push_back(std::string("LD_PRELOAD=") + VANTOR_SAVE_STEP_KILLER);
  settings.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0");
  return settings;
}

TEST(KilledDuringASave, ContinuesAtTheLastCheckpointWithNothingTorn) {
  TestSupport::TempDataFolder folder("vantor-killed");
  // The steps of writing saves in a whole run (each file and the folder flushed, each file renamed).
  std::filesystem::path countFile = folder.Path() / "steps.txt";
  int counted = WaitFor(StartGame(folder.Path() / "whole", {}, WithKiller({"VANTOR_STEP_COUNT_FILE=" + countFile.string()})));
  ASSERT_TRUE(WIFEXITED(counted) && WEXITSTATUS(counted) == 0) << counted;
  long steps = std::atol(Engine::Files::ReadAllText(countFile).value_or("0").c_str());
  ASSERT_GE(steps, 10) << "a whole run writes its saves in more steps than that";

  // Killed at steps spread over the whole run, just before one and just after the next in turn: in
  // the middle of a save (its files flushed, renamed in place one by one) and right after one. The
  // runs are independent, so they run side by side.
  struct Kill {
    long step;
    bool after;
    std::filesystem::path data;
    pid_t pid = 0;
  };
  constexpr int kKills = 6;
  std::vector<Kill> kills;
  for (int i = 0; i < kKills; ++i) {
    long step = 1 + i * (steps - 1) / (kKills - 1);
    kills.push_back({step, i % 2 == 1, folder.Path() / ("killed" + std::to_string(i))});
  }
  for (Kill& k : kills)
    k.pid = StartGame(k.data, {}, WithKiller({"VANTOR_KILL_AT_STEP=" + std::to_string(k.step),
                                             std::string("VANTOR_KILL_AFTER=") + (k.after ? "1" : "0")}));
  for (Kill& k : kills) {
    SCOPED_TRACE(std::string(k.after ? "after" : "before") + " step " + std::to_string(k.step));
    int status = WaitFor(k.pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed at that step: " << status;
    // Whatever the save's files hold, each is whole.
    std::filesystem::path saved = k.data / "SaveData" / "-1";
    for (const char* name : {"data.json", "meta.json"}) {
      if (!std::filesystem::exists(saved / name)) continue;
      auto json = nlohmann::json::parse(*Engine::Files::ReadAllText(saved / name), nullptr, false);
      EXPECT_FALSE(json.is_discarded()) << "torn " << name;
    }
  }
  // Each killed game continues from what it saved and plays to the end.
  for (Kill& k : kills) k.pid = StartGame(k.data, {"--continue"}, {});
  for (Kill& k : kills) {
    int status = WaitFor(k.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "continuing after a kill " << (k.after ? "after" : "before") << " step " << k.step << ": " << status;
  }
}

}  // namespace
