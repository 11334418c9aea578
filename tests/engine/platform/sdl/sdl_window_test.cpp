// The SDL backend with a real window (SDL's off-screen video driver, so no display is needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/app_scenes.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's off-screen video driver leaks inside the system graphics libraries it loads and unloads, where
// no suppression can name them; memory errors are still caught, leaks are checked in the other tests.
extern "C" int __lsan_is_turned_off() { return 1; }
#endif

namespace Vantor::App {
namespace {

using namespace Engine;

PixelBuffer DemoFrame(bool headless) {
  Runtime runtime;
  Sdl::PlatformOptions options;
  options.headless = headless;
  options.width = 800;
  options.height = 450;
  options.vsync = false;
  Sdl::Platform platform(runtime, options);
  if (!headless && !platform.HasWindow()) return {};
  RegisterAppScenes(runtime.Scenes(), "en");
  runtime.Scenes().LoadNow("Demo");
  runtime.RunFrames(2);
  return headless ? Display::RenderFrame() : Display::Frame();
}

class SdlWindowTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    Display::SetWindowSize(1920, 1080);
  }
};

TEST_F(SdlWindowTest, TheWindowShowsExactlyTheHeadlessPicture) {
  PixelBuffer windowed = DemoFrame(false);
  if (windowed.IsEmpty()) GTEST_SKIP() << "SDL has no off-screen video driver here";
  PixelBuffer headless = DemoFrame(true);
  ASSERT_EQ(windowed.width, 800);
  EXPECT_EQ(windowed.pixels, headless.pixels);
}

TEST_F(SdlWindowTest, WindowInputReachesTheControls) {
  Runtime runtime;
  Sdl::PlatformOptions options;
  options.width = 960;
  options.height = 540;
  options.vsync = false;
  Sdl::Platform platform(runtime, options);
  if (!platform.HasWindow()) GTEST_SKIP() << "SDL has no off-screen video driver here";
  RegisterAppScenes(runtime.Scenes(), "en");
  Scene* scene = runtime.Scenes().LoadNow("Demo");
  runtime.Step();
  // Press and release the mouse on the Continue button, in window pixels (half the canvas).
  Rect button = CanvasRectOf(*scene->Find("Demo/Briefing/Body/Buttons/Continue"));
  Vec2 at = button.Center() * Display::Scale();
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<Sint32>(at.x);
      e.motion.y = static_cast<Sint32>(at.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(at.x);
      e.button.y = static_cast<Sint32>(at.y);
    }
    SDL_PushEvent(&e);
  }
  runtime.Step();
  auto* status = scene->Find("Demo/Briefing/Body/Status")->GetComponent<Text>();
  EXPECT_NE(status->PlainText().find("Continue"), std::string::npos);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  runtime.Step();
  EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace Vantor::App
