// The SDL2 backend: a window presenting the software-rendered frame (accelerated when the machine
// has it), or a headless run with no display at all; input fed to the event system; fonts and
// pictures through SDL2_ttf and SDL2_image.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_media.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace Engine {
class Runtime;
}

namespace Engine::Sdl {

struct PlatformOptions {
  bool headless = false;       // no window: frames are painted only when captured
  int width = 1280;            // the window (or headless frame) size in pixels
  int height = 720;
  std::string title = "Vantor";
  bool vsync = true;
};

class Platform {
 public:
  Platform(Runtime& runtime, PlatformOptions options = {});
  ~Platform();  // removes its hooks, closes the window
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool HasWindow() const { return window_ != nullptr; }
  bool MediaReady() const { return media_.Ok(); }

 private:
  void PollInput();
  void Present();
  void Handle(const SDL_Event& event);
  void Resized();

  Runtime& runtime_;
  PlatformOptions options_;
  Media media_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  int inputHook_ = 0, renderHook_ = 0;
  std::map<long long, int> fingers_;  // SDL finger ids to pointer ids
  int nextFinger_ = 1;
};

}  // namespace Engine::Sdl
