// A picture in memory: 8-bit RGBA pixels with premultiplied alpha, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace Engine {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // each pixel's bytes in memory order R, G, B, A (premultiplied)

  PixelBuffer() = default;
  PixelBuffer(int w, int h, uint32_t fill = 0);
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  Color ColorAt(int x, int y) const;  // the pixel as a straight-alpha colour
  // This picture resampled to w x h (area averaging when shrinking, bilinear when growing).
  PixelBuffer Resized(int w, int h) const;
};

// Packs 0..255 channels, already premultiplied, into a pixel.
inline uint32_t PackPixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
// The premultiplied pixel of a straight-alpha colour (scaled by an extra opacity).
uint32_t PremultipliedPixel(const Color& c, float opacity = 1);
// Converts rows of straight-alpha RGBA bytes to premultiplied pixels, and back.
PixelBuffer FromStraightRgba(const uint8_t* rgba, int width, int height, int pitchBytes);
std::vector<uint8_t> ToStraightRgba(const PixelBuffer& buffer);
// One row of premultiplied pixels as straight-alpha RGBA bytes (4 * width of them), through a lookup
// table: opaque and fully transparent pixels cost no arithmetic, no pixel costs a division.
void StraightenRow(const uint32_t* pixels, int width, uint8_t* rgba);

}  // namespace Engine
