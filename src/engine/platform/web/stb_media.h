// Fonts through stb_truetype and pictures through stb_image (PNG, JPEG) for the browser build,
// where SDL2_ttf and SDL2_image are not available; SVG pictures through the browser's canvas
// (svg_canvas.h), at the size they are drawn.
#pragma once

namespace Engine::Web {

// While alive, fonts open with stb_truetype and pictures decode with stb_image. Only one at a time.
class StbMedia {
 public:
  StbMedia();
  ~StbMedia();
  StbMedia(const StbMedia&) = delete;
  StbMedia& operator=(const StbMedia&) = delete;
};

}  // namespace Engine::Web
