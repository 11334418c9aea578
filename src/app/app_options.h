// The vantor executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantor::App {

struct AppOptions {
  bool headless = false;        // no window; with frames > 0 or autoplay the run uses the virtual clock
  std::string scene = "Boot";   // the scene to open: "Boot" is the game from its start
  int frames = 0;               // 0: run until the window closes
  std::string screenshots;      // folder for screenshots; empty: none
  std::string language = "en";  // "en" or "es"
  int width = 1920;             // frame size in pixels
  int height = 1080;
  std::string assets;           // overrides the read-only data folder
  std::string dataDir;          // overrides the persistent data folder
  std::string config;           // the services' configuration file; empty: the built-in addresses
  std::string login;            // an account to log in as before playing (password on standard input)
  std::string autoplay;         // "", "best" or "random": plays the game by itself
  uint64_t seed = 1;            // the random choices of the autoplay run
  std::string challenge;        // the challenge the autoplay run chooses; empty: the first offered
  bool preferContinue = false;  // the autoplay run continues the saved game instead of starting anew
  double maxSeconds = 3600;     // game seconds after which an autoplay run gives up
  bool help = false;
};

// Parses the arguments after the program name; nullopt with a message in *error when they are wrong.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string* error);
// The usage text printed by --help and after an argument error.
std::string UsageText();
// The one line printed when no window can be opened, with the command that plays without one.
std::string NoDisplayText();

}  // namespace Vantor::App
