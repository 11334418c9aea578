// Drawing a full 1920x1080 screen (the demo of the controls, and the gallery) in the software renderer,
// and laying out 2 KB of rich text.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/app_scenes.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/render/image_codec.h"
#include "engine/runtime.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace {

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // Linux reports kilobytes
}

// Paints the whole frame of the named scene, in Spanish (the longer texts), after it has settled.
void DrawScreen(benchmark::State& state, const char* sceneName) {
  Engine::Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
  Engine::Runtime runtime;
  Engine::Sdl::PlatformOptions options;
  options.headless = true;
  options.width = 1920;
  options.height = 1080;
  Engine::Sdl::Platform platform(runtime, options);
  Vantor::App::RegisterAppScenes(runtime.Scenes(), "es");
  runtime.Scenes().LoadNow(sceneName);
  runtime.RunFrames(60);
  Engine::Display::RenderFrame();  // glyphs rendered once, as in a running game
  for (auto _ : state) {
    Engine::Display::InvalidateFrame();  // the whole screen is painted, not only what changed (nothing)
    benchmark::DoNotOptimize(Engine::Display::RenderFrame().pixels.data());
  }
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
void BM_DrawDemoScreen(benchmark::State& state) { DrawScreen(state, "Demo"); }
void BM_DrawGalleryScreen(benchmark::State& state) { DrawScreen(state, "Gallery"); }
BENCHMARK(BM_DrawDemoScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawGalleryScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A PNG of a 1920x1080 gallery frame: through libpng as the game writes it, and through SDL_image
// (the backend's codec) as the baseline of the same run.
void EncodeGalleryFrame(benchmark::State& state, bool baseline) {
  Engine::Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
  Engine::Runtime runtime;
  Engine::Sdl::PlatformOptions options;
  options.headless = true;
  options.width = 1920;
  options.height = 1080;
  Engine::Sdl::Platform platform(runtime, options);
  Vantor::App::RegisterAppScenes(runtime.Scenes(), "es");
  runtime.Scenes().LoadNow("Gallery");
  runtime.RunFrames(60);
  const Engine::PixelBuffer& frame = Engine::Display::RenderFrame();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    auto png = baseline ? Engine::ImageCodec::Current()->Encode(frame, Engine::ImageFormat::Png, 90, &error)
                        : Engine::ImageCodec::EncodeBytes(frame, Engine::ImageFormat::Png, 90, &error);
    if (!png) state.SkipWithError(error.c_str());
    else bytes = png->size();
  }
  state.counters["png_KiB"] = static_cast<double>(bytes) / 1024.0;
}
void BM_PngOfA1080pFrame(benchmark::State& state) { EncodeGalleryFrame(state, false); }
void BM_PngOfA1080pFrameThroughSdlImage(benchmark::State& state) { EncodeGalleryFrame(state, true); }
BENCHMARK(BM_PngOfA1080pFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PngOfA1080pFrameThroughSdlImage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

std::string TwoKilobytesOfRichText() {
  const std::string paragraph =
      "In the <b>spring</b> the president asked for <i>advice</i> on the <link=treaty>treaty</link>. "
      "<color=#2457D6>Three advisers</color> disagreed, and the <size=120%>cabinet</size> was split; "
      "the decisi\xC3\xB3n would shape a decade of <link=trade>trade</link> and diplomacy. ";
  std::string text;
  while (text.size() < 2048) text += paragraph;
  return text;
}

void BM_LayoutRichText(benchmark::State& state) {
  Engine::Sdl::Media media;
  std::string text = TwoKilobytesOfRichText();
  Engine::TextLayoutOptions options;
  options.box = {900, 0};
  // The fonts and glyph metrics are loaded once, as they are after the first frame.
  Engine::LayoutText(Engine::ParseRichText(text, 28), options);
  for (auto _ : state) {
    Engine::TextLayout layout = Engine::LayoutText(Engine::ParseRichText(text, 28), options);
    benchmark::DoNotOptimize(layout.runs.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["peak_MiB"] = PeakMemoryMiB();
}
BENCHMARK(BM_LayoutRichText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
