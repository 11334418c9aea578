// The vantor executable: parses the command line, starts the engine with the SDL backend and opens a scene.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/app_scenes.h"
#include "app/autoplay_run.h"
#include "app/login_before_play.h"
#include "debug/debug_console.h"
#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl_mixer/sdl_mixer_output.h"
#include "engine/platform/speech/espeak_synthesizer.h"
#include "engine/speech.h"
#include "engine/render/display.h"
#include "engine/runtime.h"
#include "game/scenes/game_scenes.h"
#include "services/config_file.h"
#include "services/services.h"

namespace {
// A desktop session to open a window in: X11 or Wayland, or a video driver chosen explicitly.
bool HasDisplay() {
  // A variable that is set but empty counts as missing.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace Vantor::App;
  std::string error;
  auto options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::cerr << "vantor: " << error << "\n" << UsageText();
    return 2;
  }
  if (options->help) {
    std::cout << UsageText();
    return 0;
  }
  if (!options->assets.empty()) Engine::Files::SetReadOnlyDataPath(options->assets);
  if (!options->dataDir.empty()) Engine::Files::SetPersistentDataPath(options->dataDir);
  Vantor::GameSceneOptions gameOptions;
  gameOptions.language = options->language;
  gameOptions.useSystemCredentialStore = !options->headless;
  if (!options->config.empty()) {
    try {
      gameOptions.config = Tessary::ServiceConfigFile::Load(options->config);
    } catch (const std::exception& e) {
      std::cerr << "vantor: " << e.what() << "\n";
      return 2;
    }
  }
  bool autoplay = !options->autoplay.empty();
  if (!options->headless && !HasDisplay()) {
    std::cerr << NoDisplayText();
    return 1;
  }

  Engine::Runtime::Options runtimeOptions;
  runtimeOptions.virtualClock = options->headless && (options->frames > 0 || autoplay);
  Engine::Runtime runtime(runtimeOptions);
  Engine::Sdl::PlatformOptions platformOptions;
  platformOptions.headless = options->headless;
  platformOptions.width = options->width;
  platformOptions.height = options->height;
  Engine::Sdl::Platform platform(runtime, platformOptions);
  if (!options->headless && !platform.HasWindow()) {
    std::cerr << NoDisplayText();
    return 1;
  }
  if (!options->headless) Engine::SdlMixer::Install();  // headless runs keep the silent output
  auto http = Engine::CurlTransport::Install();
  if (!options->login.empty() && !LogInBeforePlay(runtime, *options, gameOptions, std::cin, std::cerr)) return 1;
  // Self-voicing speaks through espeak-ng once the player turns it on.
  if (!options->headless) Engine::Speech::SetSynthesizer(Engine::Speak::EspeakSynthesizer::Create());

  RegisterAppScenes(runtime.Scenes(), options->language);
  Vantor::RegisterGameScenes(runtime.Scenes(), gameOptions);
  if (!runtime.Scenes().IsRegistered(options->scene)) {
    std::cerr << "vantor: no scene is called '" << options->scene << "'\n";
    return 1;
  }
  if (autoplay) {
    int code = RunAutoplay(runtime, *options, std::cout, std::cerr);
    Tessary::Services::Clear();
    Engine::Http::SetTransport(nullptr);
    if (!options->headless) Engine::SdlMixer::Uninstall();
    return code;
  }
  Brindle::Debugging::BuildDebugConsole(nullptr);  // development builds: back-quote opens it
  runtime.Scenes().LoadNow(options->scene);
  if (options->frames > 0) runtime.RunFrames(options->frames);
  else runtime.Run();

  if (!options->screenshots.empty()) {
    std::filesystem::path dir = options->screenshots;
    if (!Engine::Files::CreateDirectories(dir, &error)) {
      std::cerr << "vantor: cannot create " << dir.string() << ": " << error << "\n";
      return 1;
    }
    std::string name = options->scene + "_" + options->language + "_" + std::to_string(options->width) + "x" +
                       std::to_string(options->height) + ".png";
    if (!Engine::Display::SaveFramePng(dir / name)) return 1;
    std::cout << (dir / name).string() << "\n";
  }
  Tessary::Services::Clear();
  Engine::Http::SetTransport(nullptr);
  if (!options->headless) Engine::SdlMixer::Uninstall();
  Engine::Speech::SetSynthesizer(nullptr);
  return 0;
}
