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

#include "engine/log.h"
#include "engine/render/layout.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/autoplay/autoplay_screenshots.h"
#include "game/results/certificate_ui.h"
#include "ui/ui_directory.h"
#include "game/contracts/autoplay_hint.h"
#include "game/director/game_director.h"
#include "game/vantor_game_manager.h"
#include "game_run.h"
#include "run_program.h"

namespace {

using VantorTest::GameRun;
using Vantor::App::AppOptions;

std::filesystem::path ShotsFolder(const std::string& name) {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  auto dir = (chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_TEST_SCREENSHOTS_DIR)) / name;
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
  // The certificate shows the play time the completion saved.
  auto* certificate = dynamic_cast<Vantor::CertificateUI*>(Tessary::UIDirectory::Instance()->Get("Certificate"));
  ASSERT_NE(certificate, nullptr);
  EXPECT_EQ(certificate->playtimeField->GetText(),
            Vantor::CertificateUI::GetTimeInMinutesSeconds(saved["timePlayed"].get<double>()));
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

// One random play-through: the controls pressed, in order, and the score saved at the end.
struct RandomPlay {
  std::vector<std::string> presses;
  int score = -1;
};

RandomPlay PlayRandomly(uint64_t seed) {
  GameRun game;
  AppOptions options;
  options.autoplay = "random";
  options.seed = seed;
  Engine::LogCapture log;
  EXPECT_EQ(game.Play(options), 0) << game.err.str();
  RandomPlay play;
  for (const auto& entry : log.Matching(Engine::LogLevel::Info, "Autoplay presses ")) play.presses.push_back(entry.message);
  auto saved = nlohmann::json::parse(*Engine::Files::ReadAllText(Tessary::Services::SaveManager->GetSaveDataPath()));
  play.score = saved["score"].get<int>();
  return play;
}

TEST(AutoplayRunEnds, ASeedReplaysTheSamePlayThroughAndSeedsVaryTheRecommendation) {
  RandomPlay first = PlayRandomly(7), again = PlayRandomly(7);
  ASSERT_FALSE(first.presses.empty());
  EXPECT_EQ(again.presses, first.presses);
  EXPECT_EQ(again.score, first.score);
  // Some seed recommends another suggestion than the one shown first.
  auto choosesAnother = [](const RandomPlay& play) {
    for (const std::string& press : play.presses)
      if (press.find("suggestions/select/") != std::string::npos) return true;
    return false;
  };
  bool another = false;
  for (uint64_t seed = 1; seed <= 8 && !another; ++seed) another = choosesAnother(PlayRandomly(seed));
  EXPECT_TRUE(another);
}

TEST(AutoplayRunEnds, AStuckRunNamesItsStage) {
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

// Clicks the control of the scene at path once the pointer reaches it (no transition blocks input
// and nothing covers it).
bool ClickInScene(GameRun& game, const char* sceneName, const char* path) {
  return game.runtime.RunUntil([sceneName, path] {
    Engine::Scene* scene = Engine::Scenes().GetSceneByName(sceneName);
    Engine::Object* target = scene ? scene->Find(path) : nullptr;
    if (!target || !target->ActiveInHierarchy()) return false;
    Engine::Rect rect = Engine::CanvasRectOf(*target);
    for (Engine::Object* hit = Engine::EventSystem::Current().Raycast(rect.Center()); hit; hit = hit->Parent())
      if (hit == target) return Engine::EventSystem::Current().Click(target);
    return false;
  }, 30);
}

bool ClickInGame(GameRun& game, const char* path) { return ClickInScene(game, "Game", path); }

bool ShownInGame(const char* path) {
  Engine::Scene* scene = Engine::Scenes().GetSceneByName("Game");
  Engine::Object* target = scene ? scene->Find(path) : nullptr;
  return target && target->ActiveInHierarchy();
}

Tessary::UIRoot* TheSettingsPanel() { return Tessary::UIDirectory::Instance()->Get("Settings"); }

constexpr const char* kMenuButton = "InGameMenu/Menu/MenuButton";
constexpr const char* kMenuCard = "InGameMenu/Menu/Panel/Card";

// Starts a new game and waits for the president page.
void StartNewGame(GameRun& game) {
  game.runtime.Scenes().LoadNow("Boot");
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Title, Vantor::AutoplayAction::NewGame); }, 30));
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::President, Vantor::AutoplayAction::Select); }, 30));
}

TEST(QuitToTitle, LeavesOnlyTheCoreAndTheFrontEndLoaded) {
  GameRun game;
  StartNewGame(game);
  ASSERT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Challenge, Vantor::AutoplayAction::Select); }, 30));
  game.runtime.RunFor(2);
  ASSERT_TRUE(ClickInGame(game, kMenuButton));
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/Panel/Card/TitleScreen"));
  ASSERT_TRUE(ShownInGame("InGameMenu/Menu/QuitDialog")) << "no quit question";
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/QuitDialog/Card/Leave"));
  Vantor::VantorGameManager::VantorInstance()->LoadTitleScreen();  // a second request while the first runs
  ASSERT_TRUE(game.runtime.RunUntil([&] { return !Engine::Scenes().GetSceneByName("Game"); }, 30));
  game.runtime.RunFor(1);
  EXPECT_EQ(game.LoadedSceneNames(), (std::vector<std::string>{"Core", "Frontend"}));
  // The title's settings still open after a game.
  ASSERT_TRUE(ClickInScene(game, "Frontend", "Frontend/Titlescreen/Menu/Settings"));
  EXPECT_TRUE(TheSettingsPanel()->IsOpen());
  TheSettingsPanel()->Close();
  // The title plays again from there (nothing was saved yet, so only a new game is offered).
  EXPECT_TRUE(game.runtime.RunUntil([] { return Press(Vantor::AutoplayStage::Title, Vantor::AutoplayAction::NewGame); }, 30));
  EXPECT_TRUE(game.runtime.RunUntil([] { return Vantor::GameDirector::Instance() != nullptr; }, 30));
}

class InGameMenu : public testing::TestWithParam<PlayCase> {};

TEST_P(InGameMenu, OpensOnEveryGameScreenWithResumeSettingsAndTheWayToTheTitle) {
  const PlayCase& c = GetParam();
  GameRun game(c.width, c.height, c.language);
  Vantor::AutoplayScreenshots shots(ShotsFolder(std::string("menu_") + c.language + "_" + std::to_string(c.width) + "x" +
                                                std::to_string(c.height)));
  StartNewGame(game);
  // The button and Resume.
  ASSERT_TRUE(ClickInGame(game, kMenuButton));
  EXPECT_TRUE(ShownInGame(kMenuCard));
  game.runtime.RunFor(1);
  shots.Take("menu_challenge");
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/Panel/Card/Resume"));
  EXPECT_FALSE(ShownInGame(kMenuCard));
  // Escape (the phone's back key) opens it, and closes it again.
  Engine::EventSystem::Current().KeyDown(Engine::Key::Escape);
  EXPECT_TRUE(ShownInGame(kMenuCard));
  game.runtime.RunFor(1);
  Engine::EventSystem::Current().KeyDown(Engine::Key::Escape);
  EXPECT_FALSE(ShownInGame(kMenuCard));
  // Settings, from a game.
  ASSERT_TRUE(ClickInGame(game, kMenuButton));
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/Panel/Card/Settings"));
  EXPECT_FALSE(ShownInGame(kMenuCard));
  EXPECT_TRUE(TheSettingsPanel()->IsOpen());
  game.runtime.RunFor(1);
  shots.Take("menu_settings");
  TheSettingsPanel()->Close();

  // Over an interview too: its way out leads to the title.
  for (auto [stage, action] : std::vector<std::pair<const char*, const char*>>{
           {Vantor::AutoplayStage::Challenge, Vantor::AutoplayAction::Select},
           {Vantor::AutoplayStage::Introduction, Vantor::AutoplayAction::Proceed},
           {Vantor::AutoplayStage::Briefing, Vantor::AutoplayAction::Proceed},
           {Vantor::AutoplayStage::Briefing, Vantor::AutoplayAction::Proceed},
           {Vantor::AutoplayStage::Briefing, Vantor::AutoplayAction::Proceed},
           {Vantor::AutoplayStage::ContactList, Vantor::AutoplayAction::Select},
           {Vantor::AutoplayStage::ContactList, Vantor::AutoplayAction::Confirm}}) {
    ASSERT_TRUE(game.runtime.RunUntil([stage = stage, action = action] { return Press(stage, action); }, 30)) << stage;
    game.runtime.RunFor(1);
  }
  ASSERT_TRUE(game.runtime.RunUntil([] { return Engine::Scenes().GetSceneByName("TEST_Interview") != nullptr; }, 30));
  game.runtime.RunFor(3);
  shots.Take("interview_with_menu_button");
  ASSERT_TRUE(ClickInGame(game, kMenuButton));
  game.runtime.RunFor(1);
  shots.Take("menu_interview");
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/Panel/Card/TitleScreen"));
  game.runtime.RunFor(1);
  shots.Take("menu_quit_question");
  ASSERT_TRUE(ClickInGame(game, "InGameMenu/Menu/QuitDialog/Card/Leave"));
  ASSERT_TRUE(game.runtime.RunUntil([&] { return !Engine::Scenes().GetSceneByName("Game"); }, 30));
  EXPECT_EQ(Engine::Scenes().GetSceneByName("TEST_Interview"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, InGameMenu,
                         testing::Values(PlayCase{"", "en", 1920, 1080}, PlayCase{"", "es", 1920, 1080},
                                         PlayCase{"", "en", 1080, 1920}, PlayCase{"", "es", 1080, 1920}),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                           return std::string(info.param.language) + (info.param.height > info.param.width ? "_portrait" : "_landscape");
                         });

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

// A damaged save whose first contact the content cannot play: it is set aside (never deleted), the
// title offers no continue, and the player who would continue plays a new game to the certificate.
TEST(DamagedSave, AnUnplayableInterviewIsSetAsideAndTheGameStartsAfresh) {
  GameRun game;
  std::filesystem::path folder = game.DataFolder() / "SaveData" / "-1";
  std::filesystem::create_directories(folder);
  Engine::Files::WriteAllText(folder / "data.json",
                              *Engine::Files::ReadAllText(TestSupport::SourceDir() / "tests/app/fixtures/save_stuck_at_contacts.json"));
  Engine::Files::WriteAllText(folder / "meta.json", R"({"serialNumber":3,"updated":"2026-12-01T10:00:00.000Z"})");
  AppOptions options;
  options.preferContinue = true;
  ASSERT_EQ(game.Play(options), 0) << game.err.str();
  bool keptAside = false;
  for (const auto& file : Engine::Files::ListFiles(folder))
    keptAside |= file.filename().string().rfind("data.json.damaged-", 0) == 0;
  EXPECT_TRUE(keptAside);
  EXPECT_EQ(game.SavedCheckpoint(), 3);
  EXPECT_EQ(std::count(game.checkpoints.begin(), game.checkpoints.end(), 1), 3);  // a whole new play-through
}

// A missing or wrong assets folder stops the program at once with one line naming it, for the game
// and the gallery alike.
TEST(AssetsFolder, AMissingOrWrongOneIsNamedAndExitsOne) {
  TestSupport::TempDataFolder data("vantor-assets");
  std::filesystem::create_directories(data.Path() / "empty");
  for (const std::string& folder : {(data.Path() / "missing").string(), (data.Path() / "empty").string()})
    for (const std::vector<std::string>& extra : {std::vector<std::string>{"--autoplay", "best"},
                                                 std::vector<std::string>{"--scene", "Gallery", "--frames", "2"}}) {
      SCOPED_TRACE(folder + " " + extra[1]);
      std::vector<std::string> args{"--headless", "--assets", folder, "--data-dir", data.Path().string()};
      args.insert(args.end(), extra.begin(), extra.end());
      TestSupport::ProgramResult result = TestSupport::RunProgram(VANTOR_BINARY, args);
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find(folder), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}
