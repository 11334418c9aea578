// Fonts and picture codecs through SDL2_ttf and SDL2_image, for windowed and headless runs alike.
#pragma once

namespace Engine::Sdl {

// While alive, fonts open with SDL2_ttf and pictures decode and encode with SDL2_image. Only one at a time.
class Media {
 public:
  Media();
  ~Media();
  Media(const Media&) = delete;
  Media& operator=(const Media&) = delete;
  bool Ok() const { return ok_; }  // false when SDL2_ttf could not start (text is then not drawn)

 private:
  bool ok_ = false;
  bool owns_ = false;
};

}  // namespace Engine::Sdl
