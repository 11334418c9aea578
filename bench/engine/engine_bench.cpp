// The engine's frame budget at 1920x1080 in the software renderer: the gallery repainted whole, an
// idle frame, one button's hover, a 200-control screen laid out after a resize, and a full-screen SVG
// room rasterised once and then drawn from the cache.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_scenes.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/canvas.h"
#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/render/picture.h"
#include "engine/runtime.h"
#include "engine/ui/canvas_layout.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/widgets.h"

namespace {

using namespace Engine;

// The gallery in Spanish (the longer texts), settled, with its first frame painted.
struct Gallery {
  // The assets path is set first because the scene registration and loading below come after it
  // and the gallery draws on those assets. Everything here runs before a benchmark's loop starts,
  // so start-up, loading and settling stay out of the measured times.
  Gallery() {
    Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
    Sdl::PlatformOptions options;
    options.headless = true;
    options.width = 1920;
    options.height = 1080;
    platform = std::make_unique<Sdl::Platform>(runtime, options);
    Vantor::App::RegisterAppScenes(runtime.Scenes(), "es");
    runtime.Scenes().LoadNow("Gallery");
    runtime.RunFrames(90);
    // This paint leaves a finished frame behind, so the first timed RenderFrame does not also
    // carry the cost of the very first drawing.
    Display::RenderFrame();
  }
  // Must stay declared before platform: the platform is built on this runtime, and members are
  // destroyed in reverse order, so the platform goes first while the runtime still exists.
  Runtime runtime;
  std::unique_ptr<Sdl::Platform> platform;
};

void BM_GalleryFullScreenChange(benchmark::State& state) {
  Gallery g;
  uint64_t copies = Pictures::ScaledCopiesMade();
  for (auto _ : state) {
    Display::InvalidateFrame();  // everything changed: the whole frame is painted
    benchmark::DoNotOptimize(Display::RenderFrame().pixels.data());
  }
  // Pictures are drawn from the copies made for the first frame: none is made again.
  state.counters["pictures_rasterised"] = static_cast<double>(Pictures::ScaledCopiesMade() - copies);
}
BENCHMARK(BM_GalleryFullScreenChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GalleryIdleFrame(benchmark::State& state) {
  Gallery g;
  for (auto _ : state) {
    g.runtime.Step();  // the frame loop and the render stage, with nothing changing on screen
    benchmark::DoNotOptimize(Display::RenderFrame().pixels.data());
  }
  // Read once after the loop, so the counter describes the last frame painted and is not an
  // average over the iterations.
  state.counters["painted_share"] = Display::LastRepaint().pixelShare;
}
BENCHMARK(BM_GalleryIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GalleryHoverChange(benchmark::State& state) {
  Gallery g;
  Object* button = g.runtime.Scenes().ActiveScene()->Find("Gallery/Controls/Body/Buttons/Primary");
  // Both points are worked out once, before timing, so the button must keep its place during the
  // loop. The point (4, 4) lies close to the canvas corner and serves as the position away from
  // the button.
  Vec2 on = CanvasRectOf(*button).Center(), off = {4, 4};
  bool inside = false;
  for (auto _ : state) {
    // Flipping on each pass makes every iteration a real change: the first enters the button, the
    // second leaves it, and so on. Repeating one point would measure a frame without a hover
    // change.
    inside = !inside;
    EventSystem::Current().PointerMove(inside ? on : off);  // the button lights up, or goes back
    benchmark::DoNotOptimize(Display::RenderFrame().pixels.data());
  }
  state.counters["painted_share"] = Display::LastRepaint().pixelShare;
}
BENCHMARK(BM_GalleryHoverChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LayoutOf200ControlsAfterResize(benchmark::State& state) {
  Files::SetReadOnlyDataPath(VANTOR_BENCH_ASSETS_DIR);
  Runtime runtime;
  // No Sdl::Platform is created here, so the window size is given to Display directly instead of
  // through platform options.
  Sdl::Media media;
  Display::SetWindowSize(1920, 1080);
  Object* root = runtime.Scenes().ActiveScene()->CreateRoot("Screen");
  root->AddComponent<Canvas>();
  Object* grid = Object::Create("Grid", root);
  auto* layout = grid->AddComponent<GridLayout>();
  layout->cellHeight = 64;
  layout->spacingX = layout->spacingY = 8;
  for (int i = 0; i < 200; ++i) Widgets::MakeButton(grid, "B" + std::to_string(i), "Button " + std::to_string(i));
  // The layout callback picks the columns from the canvas shape: wider than tall gives 10 columns,
  // so 200 buttons fill 20 rows; otherwise 5 columns and 40 rows. It holds raw pointers to the
  // grid and its layout, which must outlive it.
  root->AddComponent<CanvasLayout>()->SetLayout([grid, layout](Vec2 canvas) {
    layout->columns = canvas.x > canvas.y ? 10 : 5;
    grid->Transform().Stretch(48, 48, 48, 48);
  });
  // The first layout of the new screen happens in these frames, outside the timing.
  runtime.RunFrames(3);
  bool portrait = false;
  for (auto _ : state) {
    portrait = !portrait;
    Display::SetWindowSize(portrait ? 1080 : 1920, portrait ? 1920 : 1080);  // the screen lays itself out again
    // The loop never steps the runtime, so the grid is arranged by an explicit call. Index 199
    // below is the last of the 200 buttons.
    layout->Arrange();
    benchmark::DoNotOptimize(CanvasRectOf(*grid->Child(199)));
  }
}
BENCHMARK(BM_LayoutOf200ControlsAfterResize)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A room in the shared style: back wall, window with panes, shelves of books, a desk, a lamp.
std::string SvgRoom() {
  // The shapes use viewBox units of 1920x1080 although the nominal size is 192x108. Drawn at
  // 1920x1080, one unit is one pixel.
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='192' height='108' viewBox='0 0 1920 1080'>";
  s += "<rect width='1920' height='1080' fill='#F3EBDD'/><rect y='760' width='1920' height='320' fill='#8C6B4A'/>";
  s += "<rect x='1200' y='120' width='520' height='460' fill='#23395B'/>";
  // Panes start at x 1220, 1390 and 1560 and at y 140 and 360. The last ends at (1710, 560),
  // inside the window's edge at (1720, 580).
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      s += "<rect x='" + std::to_string(1220 + i * 170) + "' y='" + std::to_string(140 + j * 220) +
           "' width='150' height='200' fill='#5B7BA6'/>";
  for (int shelf = 0; shelf < 3; ++shelf) {
    s += "<rect x='120' y='" + std::to_string(200 + shelf * 180) + "' width='760' height='16' fill='#6B4F35'/>";
    // Books are 110 high and start 110 above their shelf, so they stand on it: for shelf 0, 90 +
    // 110 = 200. The last one starts at 130 + 23 * 31 = 843 and ends at 869, before the shelf's
    // end at 880. Every third book, beginning with the first, gets the second colour.
    for (int b = 0; b < 24; ++b)
      s += "<rect x='" + std::to_string(130 + b * 31) + "' y='" + std::to_string(90 + shelf * 180) +
           "' width='26' height='110' rx='3' fill='" + (b % 3 ? "#8C2F39" : "#3E7C59") + "'/>";
  }
  s += "<path d='M200 760 L1720 760 L1800 1000 L120 1000 Z' fill='#6B4F35'/>";
  s += "<ellipse cx='1500' cy='700' rx='120' ry='40' fill='#B08D57'/><path d='M1440 700 L1500 520 L1560 700 Z' fill='#E8D3A2'/>";
  s += "<circle cx='960' cy='300' r='90' fill='#FBF8F2' stroke='#1B2A41' stroke-width='8'/>";
  s += "</svg>";
  return s;
}

void BM_RasteriseFullScreenSvgRoom(benchmark::State& state) {
  Sdl::Media media;
  // Built once outside the loop, so joining the SVG text is not counted as rasterising.
  std::string svg = SvgRoom();
  for (auto _ : state) {
    PictureRef room = Pictures::FromBytes("room.svg", svg);  // a fresh picture: nothing cached
    benchmark::DoNotOptimize(room->At(1920, 1080).pixels.data());
  }
}
BENCHMARK(BM_RasteriseFullScreenSvgRoom)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DrawCachedSvgRoom(benchmark::State& state) {
  Sdl::Media media;
  PictureRef room = Pictures::FromBytes("room.svg", SvgRoom());
  room->At(1920, 1080);
  // Taken after the untimed At call above has made the 1920x1080 copy, so the difference reported
  // below counts only copies made inside the loop. Zero means each timed call reused the existing
  // one.
  uint64_t before = Pictures::ScaledCopiesMade();
  for (auto _ : state) benchmark::DoNotOptimize(room->At(1920, 1080).pixels.data());
  state.counters["rasterised_again"] = static_cast<double>(Pictures::ScaledCopiesMade() - before);
}
BENCHMARK(BM_DrawCachedSvgRoom)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
