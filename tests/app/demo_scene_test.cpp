// The demo scene played headless as a person would: by object path, pointer and keyboard, with real fonts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "app/app_options.h"
#include "app/app_scenes.h"
#include "engine/files.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/display.h"
#include "engine/render/layout.h"
#include "engine/render/image_codec.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "source_dir.h"

namespace Vantor::App {
namespace {

using namespace Engine;

// Where the end-to-end tests keep their screenshots: $VANTOR_SCREENSHOTS, else a folder of the build
// that each run writes over.
std::filesystem::path ShotsFolder() {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  auto dir = chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_TEST_SCREENSHOTS_DIR) / "demo";
  std::filesystem::create_directories(dir);
  return dir;
}

// The parameter is language, width, height, in that order; the test bodies read the parts by index
// with std::get.
class DemoSceneTest : public testing::TestWithParam<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    auto [language, w, h] = GetParam();
    Sdl::PlatformOptions options;
    options.headless = true;
    options.width = w;
    options.height = h;
    // Built here and not as a plain member because the window size is known only once the
    // parameter has been read.
    platform = std::make_unique<Sdl::Platform>(runtime, options);
    Files::SetReadOnlyDataPath(TestSupport::SourceDir() / "assets");  // the demo's texts
    RegisterAppScenes(runtime.Scenes(), language);
    scene = runtime.Scenes().LoadNow("Demo");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies may use scene
    // without checking it.
    ASSERT_TRUE(scene);
    runtime.Step();
  }
  // The window size is reached through a static call and outlives the fixture, so a portrait case
  // would otherwise hand its 1080x1920 to the next test.
  void TearDown() override { Display::SetWindowSize(1920, 1080); }
  // A path that is not found records a non-fatal failure and returns null. The test carries on
  // after that, so callers assert the pointer before they depend on it.
  template <typename T>
  T* Find(const char* path) {
    Object* o = scene->Find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  EventSystem& Events() { return EventSystem::Current(); }

  // Members are destroyed in reverse order, so the platform goes before the runtime it was
  // constructed with. Keep this order.
  Runtime runtime;
  std::unique_ptr<Sdl::Platform> platform;
  Scene* scene = nullptr;
};

TEST_P(DemoSceneTest, PlaysWithThePointer) {
  auto* status = Find<Text>("Demo/Briefing/Body/Status");
  ASSERT_TRUE(status);
  EXPECT_TRUE(Events().Click(scene->Find("Demo/Briefing/Body/Buttons/Continue")));
  // The tuple holds a const char*, so one side is made a std::string to compare text and not
  // addresses. "Continuar" does not contain "Continue", so a status in the wrong language fails.
  EXPECT_NE(status->PlainText().find(std::get<0>(GetParam()) == std::string("es") ? "Continuar" : "Continue"), std::string::npos);
  std::string before = status->GetText();
  Events().Click(scene->Find("Demo/Briefing/Body/Buttons/Locked"));  // disabled: nothing changes
  EXPECT_EQ(status->GetText(), before);

  // Tap the link in the story, found through the text's own link rectangles.
  auto* story = Find<Text>("Demo/Briefing/Body/Story");
  auto links = story->LinkRects();
  // Fatal, because links[0] below would be out of range if the text had no link.
  ASSERT_EQ(links.size(), 1u);
  Events().Tap(links[0].rect.Center());
  EXPECT_NE(status->PlainText().find("adviser"), std::string::npos);

  auto* spanish = Find<Toggle>("Demo/Settings/Body/Languages/Spanish");
  auto* english = Find<Toggle>("Demo/Settings/Body/Languages/English");
  // English goes first so that the click on Spanish has to switch something, whichever language
  // the run started in. The final state then shows that the two toggles exclude each other.
  Events().Click(english->GetObject());
  Events().Click(spanish->GetObject());
  EXPECT_TRUE(spanish->IsOn());
  EXPECT_FALSE(english->IsOn());
}

TEST_P(DemoSceneTest, PlaysWithTheKeyboardAlone) {
  auto* name = Find<InputField>("Demo/Contacts/Body/Name");
  auto* music = Find<Slider>("Demo/Settings/Body/Music");
  ASSERT_TRUE(name && music);
  // Tab until the name field has the focus, never getting stuck.
  for (int i = 0; i < 40 && Events().Focused() != name; ++i) Events().KeyDown(Key::Tab);
  // The loop above ends either on the name field or after 40 Tabs; this check tells the two apart.
  ASSERT_EQ(Events().Focused(), name);
  // C3 AD is the UTF-8 form of the accented i. The literal is split because "a" is a hex digit
  // too: written in one piece, the escape would run on as \xADa.
  Events().TextInput("Mar\xC3\xAD" "a");
  Events().KeyDown(Key::Enter);
  EXPECT_EQ(name->GetText(), "Mar\xC3\xAD" "a");
  runtime.Step();
  // The width is part of the name because Spanish runs twice: the files end in es_1080.png and
  // es_1280.png and do not overwrite each other.
  EXPECT_TRUE(Display::SaveFramePng(ShotsFolder() / (std::string("Demo_keyboard_") + std::get<0>(GetParam()) + "_" +
                                                     std::to_string(std::get<1>(GetParam())) + ".png")));
  // Puts the focus on the slider directly, so the Left key below goes to it and no longer to the
  // name field.
  music->Select();
  Events().KeyDown(Key::Left);
  EXPECT_FLOAT_EQ(music->Value(), 60);
  EXPECT_NE(Find<Text>("Demo/Settings/Body/MusicLabel")->PlainText().find("60%"), std::string::npos);
  // The disabled and faded controls are never in the way.
  for (Selectable* s : Events().Navigable()) {
    EXPECT_NE(s->GetObject()->Name(), "Locked");
    EXPECT_NE(s->GetObject()->Name(), "Sync");
  }
}

TEST_P(DemoSceneTest, TheScreenshotShowsTheWholeScreen) {
  runtime.RunFrames(3);
  auto png = Display::CaptureFrame();
  ASSERT_TRUE(png);
  auto frame = ImageCodec::DecodeBytes(*png);
  ASSERT_TRUE(frame);
  // The decoded picture must have exactly the size asked for, so a scaled or cropped capture fails
  // here.
  EXPECT_EQ(frame->width, std::get<1>(GetParam()));
  EXPECT_EQ(frame->height, std::get<2>(GetParam()));
  // Cards are white, text is drawn: the middle of the first card has both light and dark pixels.
  int light = 0, dark = 0;
  // Every third pixel in both directions is enough. At 1920x1080, x runs from 192 to below 480 and
  // y from 270 to below 540, which is 96 by 90 or 8640 samples; 1280x720 gives 3840. The limits of
  // 100 and 10 are a small share of either, so they leave room for differences in font rendering.
  for (int y = frame->height / 4; y < frame->height / 2; y += 3)
    for (int x = frame->width / 10; x < frame->width / 4; x += 3) {
      Color c = frame->ColorAt(x, y);
      if (c.r > 0.95f && c.g > 0.95f) ++light;
      if (c.r < 0.3f && c.g < 0.3f) ++dark;
    }
  EXPECT_GT(light, 100);
  EXPECT_GT(dark, 10);
  EXPECT_TRUE(Display::SaveFramePng(ShotsFolder() / (std::string("Demo_") + std::get<0>(GetParam()) + "_" +
                                                     std::to_string(std::get<1>(GetParam())) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndOrientations, DemoSceneTest,
                         testing::Values(std::make_tuple("en", 1920, 1080), std::make_tuple("es", 1080, 1920),
                                         std::make_tuple("es", 1280, 720)));

TEST(DemoScene, LaysItselfOutAgainWhenTheWindowTurns) {
  Runtime runtime;
  Sdl::PlatformOptions options;
  options.headless = true;
  Sdl::Platform platform(runtime, options);  // 1280x720: landscape
  RegisterAppScenes(runtime.Scenes(), "en");
  Scene* scene = runtime.Scenes().LoadNow("Demo");
  runtime.Step();
  EXPECT_GT(CanvasRectOf(*scene->Find("Demo/Settings")).x, 500);  // the middle of three columns
  Display::SetWindowSize(720, 1280);
  runtime.RunFrames(2);
  ASSERT_TRUE(scene->Find("Demo/Settings"));
  EXPECT_LT(CanvasRectOf(*scene->Find("Demo/Settings")).x, 100);  // stacked under the briefing
  // Turning the window must replace the old tree, not add a second one beside it.
  EXPECT_EQ(scene->RootObjects().size(), 1u);
  // There is no fixture here, so the shared window size is put back by hand.
  Display::SetWindowSize(1920, 1080);
}

TEST(AppOptions, ParsesTheCommandLine) {
  std::string error;
  auto o = ParseArguments({"--headless", "--scene", "Gallery", "--frames", "3", "--screenshots", "/tmp/x", "--lang",
                           "es", "--size", "1080x1920"},
                          &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "Gallery");
  EXPECT_EQ(o->frames, 3);
  EXPECT_EQ(o->screenshots, "/tmp/x");
  EXPECT_EQ(o->language, "es");
  EXPECT_EQ(o->width, 1080);
  EXPECT_EQ(o->height, 1920);
  // Each entry must be refused: a value that is missing, out of range, malformed or unknown, or an
  // option that does not exist. "3x" shows that trailing characters count as an error, and
  // "--scene --headless" that an option name is not taken as a value.
  const std::vector<std::string> bad[] = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "3x"}, {"--size", "100"}, {"--size", "10x10"},
      {"--size", "x720"}, {"--lang", "fr"}, {"--scene", "--headless"}, {"--what"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    // Without this, the message left by the previous entry would satisfy the check that an error
    // was written.
    error.clear();
    EXPECT_FALSE(ParseArguments(args, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace Vantor::App
