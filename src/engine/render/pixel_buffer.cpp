/*
 * Converts between straight RGBA bytes, float colours and packed premultiplied pixels, and resizes
 * buffers. A packed pixel holds red in its lowest byte, then green, blue and alpha. Resizing
 * averages the premultiplied channels directly, so transparent pixels add no colour of their own
 * to their neighbours.
 */
#include "engine/render/pixel_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
uint32_t Channel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// Negative sizes become 0. The pixel count reads the members width and height, so they must be
// declared before pixels.
PixelBuffer::PixelBuffer(int w, int h, uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height, fill) {}

Color PixelBuffer::ColorAt(int x, int y) const {
  uint32_t p = At(x, y);
  float a = (p >> 24) / 255.0f;
  // Returns early because the colours are divided by alpha next. A red byte of 64 at alpha 128
  // comes back as 0.5.
  if (a <= 0) return {0, 0, 0, 0};
  return {(p & 0xFF) / 255.0f / a, ((p >> 8) & 0xFF) / 255.0f / a, ((p >> 16) & 0xFF) / 255.0f / a, a};
}

uint32_t PremultipliedPixel(const Color& c, float opacity) {
  // Clamped before the channels are scaled by it. Red 1 with alpha 0.5 and opacity 0.5 gives a =
  // 0.25, so red and alpha are both stored as 64.
  float a = std::clamp(c.a * opacity, 0.0f, 1.0f);
  return PackPixel(Channel(c.r * a), Channel(c.g * a), Channel(c.b * a), Channel(a));
}

PixelBuffer FromStraightRgba(const uint8_t* rgba, int width, int height, int pitchBytes) {
  PixelBuffer out(width, height);
  for (int y = 0; y < height; ++y) {
    // The pitch is in bytes and may exceed 4 * width when rows are padded.
    const uint8_t* row = rgba + static_cast<size_t>(y) * pitchBytes;
    for (int x = 0; x < width; ++x) {
      uint32_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2], a = row[4 * x + 3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
      out.At(x, y) = PackPixel((r * a + 127) / 255, (g * a + 127) / 255, (b * a + 127) / 255, a);
    }
  }
  return out;
}

namespace {
// straight[a][c]: the straight-alpha value of premultiplied channel c at alpha a (rounded, at most 255).
const std::array<std::array<uint8_t, 256>, 256>& StraightTable() {
  // Built once, on the first call, to spare a division per channel. For alpha 128 and channel 64
  // the entry is (64 * 255 + 64) / 128 = 128; a channel above its alpha is capped at 255.
  static const auto table = [] {
    std::array<std::array<uint8_t, 256>, 256> t{};
    for (uint32_t a = 1; a < 256; ++a)
      for (uint32_t c = 0; c < 256; ++c) t[a][c] = static_cast<uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}
}  // namespace

void StraightenRow(const uint32_t* pixels, int width, uint8_t* rgba) {
  const auto& table = StraightTable();
  for (int x = 0; x < width; ++x, rgba += 4) {
    const uint32_t p = pixels[x];
    const uint32_t a = p >> 24;
    if (a == 255) {
      // The byte order relies on a little-endian machine, where the low byte, red, comes first.
      std::memcpy(rgba, &p, 4);  // memory order R, G, B, A is already straight
      continue;
    }
    const auto& scale = table[a];  // row 0 is all zero: a transparent pixel is (0, 0, 0, 0)
    rgba[0] = scale[p & 0xFF];
    rgba[1] = scale[(p >> 8) & 0xFF];
    rgba[2] = scale[(p >> 16) & 0xFF];
    rgba[3] = static_cast<uint8_t>(a);
  }
}

std::vector<uint8_t> ToStraightRgba(const PixelBuffer& buffer) {
  std::vector<uint8_t> out(buffer.pixels.size() * 4);
  for (int y = 0; y < buffer.height; ++y)
    StraightenRow(buffer.pixels.data() + static_cast<size_t>(y) * buffer.width, buffer.width,
                  out.data() + static_cast<size_t>(y) * buffer.width * 4);
  return out;
}

PixelBuffer PixelBuffer::Resized(int w, int h) const {
  PixelBuffer out(w, h);
  if (IsEmpty() || out.IsEmpty()) return out;
  float sx = static_cast<float>(width) / w, sy = static_cast<float>(height) / h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      float total = 0;
      // Shrinking on either axis selects averaging for both. Going from 5 to 2 pixels, sx is 2.5:
      // target 0 covers sources 0 to 2 and target 1 covers 2 to 4, so the shared pixel counts
      // fully in both.
      if (sx > 1 || sy > 1) {
        // Averages every source pixel the target pixel covers.
        int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>(std::ceil((x + 1) * sx)));
        int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>(std::ceil((y + 1) * sy)));
        // Keeps float rounding in the ceil from reaching past the last column or row.
        x1 = std::min(x1, width);
        y1 = std::min(y1, height);
        for (int v = y0; v < y1; ++v)
          for (int u = x0; u < x1; ++u) {
            uint32_t p = At(u, v);
            for (int k = 0; k < 4; ++k) acc[k] += (p >> (8 * k)) & 0xFF;
            total += 1;
          }
      } else {
        // Maps pixel centres, not corners. Going from 2 to 4 pixels, target 1 lands at 0.25, a
        // blend of 75% source 0 and 25% source 1; target 0 lands at -0.25 and is clamped to the
        // edge.
        float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(width - 1));
        float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(height - 1));
        int u0 = static_cast<int>(fx), v0 = static_cast<int>(fy);
        int u1 = std::min(u0 + 1, width - 1), v1 = std::min(v0 + 1, height - 1);
        float tx = fx - u0, ty = fy - v0;
        const uint32_t q[4] = {At(u0, v0), At(u1, v0), At(u0, v1), At(u1, v1)};
        const float wgt[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
        for (int i = 0; i < 4; ++i)
          for (int k = 0; k < 4; ++k) acc[k] += wgt[i] * ((q[i] >> (8 * k)) & 0xFF);
        // The four weights already sum to 1, so the division below leaves the blend unchanged.
        total = 1;
      }
      uint32_t ch[4];
      // Adding 0.5 makes the cast round to nearest, and the cap keeps a channel from spilling into
      // the next byte.
      for (int k = 0; k < 4; ++k) ch[k] = static_cast<uint32_t>(std::min(255.0f, acc[k] / total + 0.5f));
      out.At(x, y) = PackPixel(ch[0], ch[1], ch[2], ch[3]);
    }
  }
  return out;
}

}  // namespace Engine
