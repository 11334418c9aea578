// The browser backend: the software-rendered frame presented on the page's canvas (at the device
// pixel ratio, re-laid out when the page resizes or the phone turns), mouse, touch and keyboard
// input from the page fed to the event system, and the frame loop driven by the browser.
#pragma once

#include <string>

#include "engine/platform/web/stb_media.h"

namespace Engine {
class Runtime;
}

namespace Engine::Web {

struct PlatformOptions {
  std::string canvasSelector = "#vantor-canvas";  // the page's canvas element
};

class Platform {
 public:
  Platform(Runtime& runtime, PlatformOptions options = {});
  ~Platform();  // removes its hooks and the page's listeners
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Hands the frame loop to the browser (one frame per animation frame); does not return.
  [[noreturn]] void RunMainLoop();

 private:
  void PollInput();
  void Present();
  void Resized();

  Runtime& runtime_;
  PlatformOptions options_;
  StbMedia media_;
  int inputHook_ = 0, renderHook_ = 0;
  int frameW_ = 0, frameH_ = 0;
  bool mustPresent_ = true;  // the canvas was resized (and so cleared) since the last frame shown
};

}  // namespace Engine::Web
