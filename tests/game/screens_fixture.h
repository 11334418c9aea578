// DecisionFixture with the headless SDL backend (real fonts, pictures and PNG codec) at a chosen
// window size, and a folder for the screenshots of the screens.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/canvas.h"
#include "engine/render/layout.h"
#include "engine/scene.h"
#include "game/contracts/autoplay_hint.h"
#include "game/paper/desk_palette.h"
#include "engine/render/display.h"
#include "engine/ui/event_system.h"
#include "game/decision_fixture.h"

namespace VantorTest {

inline std::filesystem::path DecisionShotsFolder() {
  const char* chosen = std::getenv("VANTOR_SCREENSHOTS");
  std::filesystem::path dir =
      chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::path(VANTOR_DECISION_SHOTS);
  std::filesystem::create_directories(dir);
  return dir;
}

class ScreensFixture : public DecisionFixture {
 protected:
  void StartPlatform(int width, int height) {
    Engine::Sdl::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    platform = std::make_unique<Engine::Sdl::Platform>(runtime, options);
  }
  void TearDown() override {
    platform.reset();
    Engine::Display::SetWindowSize(1920, 1080);
    DecisionFixture::TearDown();
  }
  void UseLanguage(const std::string& code) {
    Brindle::LanguageManager::Instance()->ChangeLanguage(code == "es" ? spanish : english);
  }
  bool Click(Engine::Object* object) {
    bool hit = object && Engine::EventSystem::Current().Click(object);
    runtime.Step();
    return hit;
  }
  // Every control shown for the autoplay run stays clear of the corner the game scene keeps for
  // its quit button (a control there could not be pressed).
  void ExpectClearOfQuitCorner(const std::string& where) {
    Engine::Vec2 canvas = Engine::Display::CanvasSize();
    Engine::Rect corner{canvas.x - Vantor::Desk::kChromeCornerWidth, canvas.y - Vantor::Desk::kChromeCornerHeight,
                        Vantor::Desk::kChromeCornerWidth, Vantor::Desk::kChromeCornerHeight};
    for (auto* scene : runtime.Scenes().LoadedScenes())
      for (auto* hint : scene->FindComponents<Vantor::AutoplayHint>(false)) {
        if (hint->GetObject()->GetComponentInParent<Engine::Canvas>()->sortOrder > 0) continue;  // drawn above the button
        EXPECT_FALSE(Engine::CanvasRectOf(*hint->GetObject()).Overlaps(corner)) << where << ": " << hint->GetObject()->Path();
      }
  }
  // Writes the frame as <name>_<tag>.png in the screenshots folder.
  void Shot(const std::string& name, const std::string& tag) {
    ExpectClearOfQuitCorner(name);
    runtime.Step();
    ASSERT_TRUE(Engine::Display::SaveFramePng(DecisionShotsFolder() / (name + "_" + tag + ".png")));
  }

  std::unique_ptr<Engine::Sdl::Platform> platform;
};

// The screens in one language at one window size, the test's parameter (language, width, height).
class ScreensCase : public ScreensFixture, public testing::WithParamInterface<std::tuple<const char*, int, int>> {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    auto [language, w, h] = GetParam();
    StartPlatform(w, h);
    UseLanguage(language);
  }
  // "<language>_<width>x<height>", for screenshot names.
  std::string Tag() const {
    auto [language, w, h] = GetParam();
    return std::string(language) + "_" + std::to_string(w) + "x" + std::to_string(h);
  }
  bool English() const { return std::get<0>(GetParam()) == std::string("en"); }
  bool Portrait() const { return std::get<2>(GetParam()) > std::get<1>(GetParam()); }
};

}  // namespace VantorTest
