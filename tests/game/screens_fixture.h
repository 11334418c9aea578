// DecisionFixture with the headless SDL backend (real fonts, pictures and PNG codec) at a chosen
// window size, and a folder for the screenshots of the screens.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_platform.h"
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
  // Writes the frame as <name>_<tag>.png in the screenshots folder.
  void Shot(const std::string& name, const std::string& tag) {
    runtime.Step();
    ASSERT_TRUE(Engine::Display::SaveFramePng(DecisionShotsFolder() / (name + "_" + tag + ".png")));
  }

  std::unique_ptr<Engine::Sdl::Platform> platform;
};

}  // namespace VantorTest
