// The game from its boot scene, headless: the cold start to an interactive title, and a whole
// autoplay play-through on the virtual clock (its wall time, and the peak memory of the process).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <random>
#include <sstream>

#include "app/app_options.h"
#include "app/autoplay_run.h"
#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/http/scripted_web_transport.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay_driver.h"
#include "game/contracts/autoplay_hint.h"
#include "game/scenes/game_scenes.h"
#include "services/services.h"

namespace {

// A fresh data folder and the shipped assets for one run; offline.
struct Setting {
  Setting() {
    std::random_device rd;
    folder = std::filesystem::temp_directory_path() / ("vantor-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    Engine::Files::SetPersistentDataPath(folder);
    Engine::Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
    Engine::Http::SetTransport(std::make_shared<Engine::ScriptedWebTransport>());
  }
  ~Setting() {
    Tessary::Services::Clear();
    Engine::Http::SetTransport(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

struct Game {
  Game() : platform(runtime, Options()) {
    Vantor::GameSceneOptions options;
    options.useSystemCredentialStore = false;
    Vantor::RegisterGameScenes(runtime.Scenes(), options);
  }
  static Engine::Sdl::PlatformOptions Options() {
    Engine::Sdl::PlatformOptions o;
    o.headless = true;
    o.width = 1920;
    o.height = 1080;
    return o;
  }
  Engine::Runtime runtime;
  Engine::Sdl::Platform platform;
};

// The first frame that accepts input (the login prompt of start-up); with skipLogin, the title's
// buttons after the player skipped the prompt as soon as it showed.
bool Interactive(bool skipLogin) {
  for (const Vantor::AutoplayCandidate& c : Vantor::AutoplayDriver::Pressable()) {
    if (c.hint->stage == Vantor::AutoplayStage::Title) return true;
    if (!skipLogin) return true;
    if (c.hint->stage == Vantor::AutoplayStage::Dialog) Engine::EventSystem::Current().Click(c.hint->GetObject());
  }
  return false;
}

// Wall time from nothing (no runtime, no window) to the first interactive frame: scenes, services,
// content, fonts and the login prompt; then to the title with its buttons.
void BM_ColdStartToFirstInput(benchmark::State& state) {
  bool toTitle = state.range(0) == 1;
  state.SetLabel(toTitle ? "title, login skipped" : "first control (login prompt)");
  for (auto _ : state) {
    Setting setting;
    Game game;
    game.runtime.Scenes().LoadNow("Boot");
    if (!game.runtime.RunUntil([toTitle] { return Interactive(toTitle); }, 30))
      state.SkipWithError("nothing accepted input");
  }
}
BENCHMARK(BM_ColdStartToFirstInput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole play-through of one challenge by the autoplay run ("best"), on the virtual clock.
void BM_WholeAutoplayRun(benchmark::State& state) {
  for (auto _ : state) {
    Setting setting;
    Game game;
    Vantor::App::AppOptions options;
    options.autoplay = "best";
    options.headless = true;
    options.challenge = "cuban_missile_crisis";
    std::ostringstream out, err;
    if (Vantor::App::RunAutoplay(game.runtime, options, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_WholeAutoplayRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
