#include "app/app_options.h"

#include <charconv>

namespace Vantor::App {

namespace {

bool ParseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
  return "usage: vantor [--headless] [--scene NAME] [--frames N] [--screenshots DIR] [--lang en|es]\n"
         "              [--size WxH] [--assets DIR] [--data-dir DIR]\n"
         "  --headless         run without a display\n"
         "  --scene NAME       the scene to open (default Demo)\n"
         "  --frames N         run N frames, then exit (headless runs use the virtual clock)\n"
         "  --screenshots DIR  write a PNG of the last frame into DIR\n"
         "  --lang en|es       the language of the texts\n"
         "  --size WxH         the window or frame size in pixels (default 1920x1080)\n";
}

std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string* error) {
  AppOptions o;
  auto fail = [&](std::string message) -> std::optional<AppOptions> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (a == "--frames") {
      if (!value(v) || !ParseInt(v, o.frames) || o.frames < 1) return fail("--frames needs a whole number of at least 1");
    } else if (a == "--screenshots") {
      if (!value(o.screenshots)) return fail("--screenshots needs a folder");
    } else if (a == "--lang") {
      if (!value(o.language) || (o.language != "en" && o.language != "es")) return fail("--lang must be en or es");
    } else if (a == "--size") {
      size_t x = std::string::npos;
      if (value(v)) x = v.find('x');
      if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) || !ParseInt(v.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
        return fail("--size must be WIDTHxHEIGHT, each 64 to 8192 pixels");
    } else if (a == "--assets") {
      if (!value(o.assets)) return fail("--assets needs a folder");
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else {
      return fail("unknown argument: " + a);
    }
  }
  return o;
}

}  // namespace Vantor::App
