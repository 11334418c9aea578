// The vantor executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vantor::App {

struct AppOptions {
  bool headless = false;       // no window; with frames > 0 the run uses the virtual clock
  std::string scene = "Demo";  // the scene to open
  int frames = 0;              // 0: run until the window closes
  std::string screenshots;     // folder for a PNG of the last frame; empty: none
  std::string language = "en"; // "en" or "es"
  int width = 1920;            // frame size in pixels
  int height = 1080;
  std::string assets;          // overrides the read-only data folder
  std::string dataDir;         // overrides the persistent data folder
  bool help = false;
};

// Parses the arguments after the program name; nullopt with a message in *error when they are wrong.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string* error);
// The usage text printed by --help and after an argument error.
std::string UsageText();

}  // namespace Vantor::App
