/*
 * Passes SVG text to the page's canvas code and turns the returned pixels into a PixelBuffer,
 * freeing both of the page's allocations.
 */
#include "engine/platform/web/svg_canvas.h"

#include <cstdint>
#include <cstdlib>

extern "C" {
// svg_canvas.js: straight RGBA pixels (malloc'd) or null; size in/out; *note a malloc'd text or null.
uint8_t* vantor_svg_rasterise(const char* text, int length, int* size, char** note);
}

namespace Engine::Web {

bool LooksLikeSvg(std::string_view bytes) {
  size_t at = bytes.find("<svg");
  // A tag at offset 40, after an XML declaration, counts; one at 600 does not.
  return at != std::string_view::npos && at < 512;
}

std::optional<PixelBuffer> RasteriseSvg(std::string_view svg, int width, int height, std::string* error,
                                        std::string* note) {
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    if (error) *error = "the picture's size must be positive (or 0 x 0 for its natural size)";
    return std::nullopt;
  }
  // 0 x 0 comes back as the natural size, so the buffer and its row stride must use these values,
  // not width and height.
  int size[2] = {width, height};
  char* message = nullptr;
  uint8_t* rgba = vantor_svg_rasterise(svg.data(), static_cast<int>(svg.size()), size, &message);
  // Copied before the free: the reason for failure when rgba is null, otherwise the note.
  std::string text = message ? message : "";
  std::free(message);
  if (!rgba) {
    if (error) *error = text.empty() ? "the SVG picture could not be drawn" : text;
    return std::nullopt;
  }
  if (note) *note = text;
  PixelBuffer pixels = FromStraightRgba(rgba, size[0], size[1], size[0] * 4);
  std::free(rgba);
  return pixels;
}

}  // namespace Engine::Web
