#include "app/app_options.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace Vantor::App {

namespace {

// Succeeds only when the number uses up the whole text: "720" passes, while "720x2", "+720" and an
// empty text fail. On "720x2" out has already been set to 720, so callers must not use it after
// false.
bool ParseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A value that is itself an option name means the value was left out.
const CLI::Validator NotAnOption(
    [](const std::string& value) { return value.rfind("--", 0) == 0 ? "needs a value" : std::string(); }, "");

// The parser with every option bound to o.
void Describe(CLI::App& app, AppOptions& o, std::string& size) {
  app.add_flag("--headless", o.headless, "run without a display");
  app.add_option("--scene", o.scene, "the scene to open (default Boot: the game; also Gallery, Demo)")
      ->check(NotAnOption)
      ->check([](const std::string& s) { return s.empty() ? std::string("needs a scene name") : std::string(); });
  app.add_option("--frames", o.frames, "run N frames, then exit (headless runs use the virtual clock)")
      ->check(CLI::PositiveNumber);
  app.add_option("--screenshots", o.screenshots, "write screenshots into DIR")->check(NotAnOption);
  app.add_option("--lang", o.language, "the language of the texts")->check(CLI::IsMember({"en", "es"}));
  app.add_option("--size", size, "the window or frame size in pixels (default 1920x1080)");
  app.add_option("--assets", o.assets, "the folder of the game's assets (default ./assets)")->check(NotAnOption);
  app.add_option("--data-dir", o.dataDir, "the folder of saves and journals")->check(NotAnOption);
  app.add_option("--config", o.config, "the services' configuration file")->check(NotAnOption)->check(CLI::ExistingFile);
  app.add_option("--login", o.login, "log in as NAME first (password on standard input; needs --config)")->check(NotAnOption);
  app.add_option("--autoplay", o.autoplay, "play by itself: best or random (default best)")
      ->check(CLI::IsMember({"best", "random"}));
  app.add_option("--seed", o.seed, "the seed of the random autoplay choices");
  app.add_option("--challenge", o.challenge, "the challenge the autoplay run chooses")->check(NotAnOption);
  app.add_flag("--continue", o.preferContinue, "the autoplay run continues the saved game");
  app.add_option("--max-seconds", o.maxSeconds, "game seconds after which an autoplay run gives up")
      ->check(CLI::PositiveNumber);
}

}  // namespace

std::string UsageText() {
  // Only gives Describe something to bind to; nothing is parsed here.
  AppOptions o;
  std::string size;
  CLI::App app("Vantor: advise the president.", "vantor");
  Describe(app, o, size);
  return app.help();
}

std::string NoDisplayText() {
  return "vantor: no display to open a window on; play without one with: "
         "vantor --headless --autoplay best --screenshots shots\n";
}

std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string* error) {
  AppOptions o;
  std::string size;
  CLI::App app("Vantor: advise the president.", "vantor");
  app.set_help_flag("-h,--help", "print this help");
  Describe(app, o, size);
  // "--autoplay" may stand alone: it then means "best".
  std::vector<std::string> given;
  // "--autoplay --seed 7" becomes "--autoplay best --seed 7", and a last "--autoplay" gains "best"
  // too.
  for (size_t i = 0; i < args.size(); ++i) {
    given.push_back(args[i]);
    if (args[i] == "--autoplay" && (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)) given.push_back("best");
  }
  std::vector<std::string> reversed(given.rbegin(), given.rend());  // CLI11 takes them last first
  // CallForHelp is itself a ParseError in CLI11, so it must be caught first, or --help would end
  // as an argument error.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    o.help = true;
    return o;
  } catch (const CLI::ParseError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (!size.empty()) {
    // "1280x720" splits at index 4 into 1280 and 720. Without --size the struct's defaults stay.
    size_t x = size.find('x');
    if (x == std::string::npos || !ParseInt(size.substr(0, x), o.width) || !ParseInt(size.substr(x + 1), o.height) ||
        o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192) {
      if (error) *error = "--size must be WIDTHxHEIGHT, each 64 to 8192 pixels";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace Vantor::App
