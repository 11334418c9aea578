// The browser's SVG pictures for the browser test (svg_canvas.test.mjs): an SVG text rasterised at a
// size through the engine's web backend, handed back as straight RGBA with its size or the reason.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "engine/platform/web/svg_canvas.h"

namespace {
std::vector<uint8_t> pixels;
int width = 0, height = 0;
std::string message;
}  // namespace

extern "C" {

// Rasterises svg (length bytes) at w x h (0 x 0: natural size); the pixels, or null with the reason.
EMSCRIPTEN_KEEPALIVE const uint8_t* vantor_svg_probe(const char* svg, int length, int w, int h) {
  std::string error, note;
  auto picture = Engine::Web::RasteriseSvg(std::string_view(svg, static_cast<size_t>(length)), w, h, &error, &note);
  message = picture ? note : error;
  if (!picture) return nullptr;
  width = picture->width;
  height = picture->height;
  pixels = Engine::ToStraightRgba(*picture);
  return pixels.data();
}
EMSCRIPTEN_KEEPALIVE int vantor_svg_probe_width() { return width; }
EMSCRIPTEN_KEEPALIVE int vantor_svg_probe_height() { return height; }
EMSCRIPTEN_KEEPALIVE const char* vantor_svg_probe_message() { return message.c_str(); }
}

int main() {}
