// The ARIA mirror's work at the end of a frame on a busy 1920x1080 screen (40 buttons, 40 texts with
// a glossary link each, a slider and two text fields): a frame with nothing to send (nothing drawn,
// the safety net's listing every MirrorList::kSafetyFrames frames included; goal: 0.1 ms or less),
// a frame that drew but changed nothing of the tree (listed all the same), the accessibility tree
// alone, and the first screen (every element new).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/web/aria_diff.h"
#include "engine/platform/web/aria_entries.h"
#include "engine/platform/web/aria_list.h"
#include "engine/render/canvas.h"
#include "engine/runtime.h"
#include "engine/ui/widgets.h"

namespace {

using namespace Engine;

struct BusyScreen {
  BusyScreen() : platform(runtime, Options()) {
    Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
    Object* screen = runtime.Scenes().ActiveScene()->CreateRoot("Screen");
    screen->AddComponent<Canvas>();
    for (int i = 0; i < 40; ++i) {
      float x = 40.0f + (i % 4) * 460, y = 40.0f + (i / 4) * 100;
      Widgets::MakeButton(screen, "Button" + std::to_string(i), "Choice " + std::to_string(i))
          ->GetObject()->Transform().Place({0, 0}, {200, 80}, {x, y});
      Widgets::Label(screen, "Text" + std::to_string(i), "Read about the <link=u2>U-2 plane</link> first.", 20)
          ->GetObject()->Transform().Place({0, 0}, {240, 80}, {x + 210, y});
    }
    Widgets::MakeSlider(screen, "Music", 0, 100, 80)->GetObject()->Transform().Place({0, 0}, {300, 40}, {40, 1040});
    Widgets::MakeInputField(screen, "User", "User name")->GetObject()->Transform().Place({0, 0}, {300, 40}, {400, 1040});
    Widgets::MakeInputField(screen, "Password", "Password", true)->GetObject()->Transform().Place({0, 0}, {300, 40}, {800, 1040});
    runtime.Step();
  }
  static Sdl::PlatformOptions Options() {
    Sdl::PlatformOptions options;
    options.headless = true;
    options.width = 1920;
    options.height = 1080;
    return options;
  }
  Runtime runtime;
  Sdl::Platform platform;
  Web::MirrorKeys keys;
};

void BM_MirrorFrameWithNothingToSend(benchmark::State& state) {
  BusyScreen busy;
  Web::MirrorList list;
  list.EndFrame(true);
  for (auto _ : state) benchmark::DoNotOptimize(list.EndFrame(false));
  state.counters["elements"] = static_cast<double>(list.Entries().size());
}
BENCHMARK(BM_MirrorFrameWithNothingToSend)->Unit(benchmark::kMicrosecond);

void BM_MirrorFrameThatDrewNothingOfTheTree(benchmark::State& state) {
  BusyScreen busy;
  Web::MirrorList list;
  list.EndFrame(true);
  for (auto _ : state) benchmark::DoNotOptimize(list.EndFrame(true));
}
BENCHMARK(BM_MirrorFrameThatDrewNothingOfTheTree)->Unit(benchmark::kMicrosecond);

// The engine's accessibility tree alone, for comparison: what the mirror adds is the rest.
void BM_AccessibilityTreeAlone(benchmark::State& state) {
  BusyScreen busy;
  for (auto _ : state) benchmark::DoNotOptimize(Accessibility::Tree());
}
BENCHMARK(BM_AccessibilityTreeAlone)->Unit(benchmark::kMicrosecond);

void BM_MirrorFirstScreen(benchmark::State& state) {
  BusyScreen busy;
  size_t bytes = 0;
  for (auto _ : state) {
    auto next = Web::MirrorEntries(Accessibility::Tree(), busy.keys);
    std::string update = Web::MirrorUpdate({}, next);
    bytes = update.size();
    benchmark::DoNotOptimize(update);
  }
  state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MirrorFirstScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
