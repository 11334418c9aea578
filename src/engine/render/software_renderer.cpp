/*
 * Rasterizes shapes, pictures, text and layers into target_, a premultiplied pixel buffer. Each
 * drawing call works out its colour with the current opacity, cuts its pixel range to the current
 * clip, and blends source over destination. The clip on top of the stack is the bounds check for
 * the pixel loops, so they index the buffer directly. BeginLayer swaps a cleared buffer in as
 * target_, so the same methods draw into the layer, and EndLayer swaps the old target back and
 * blends the layer onto it.
 */
#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/font.h"
#include "engine/render/picture.h"
#include "engine/render/utf8.h"

namespace Engine {

namespace {

// Scales every channel of a premultiplied pixel by c/255.
inline uint32_t ScalePixel(uint32_t p, uint32_t c) {
  // Two channels share one multiplication, each in a 16-bit lane: 255 * 255 + 128 still fits, so
  // nothing carries into the neighbour. Adding the high byte before the shift gives a rounded
  // division by 255: 200 * 128 + 128 = 25728, plus 100 is 25828, and >> 8 gives 100. c must be
  // within 0..255.
  uint32_t rb = (p & 0x00FF00FFu) * c + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ga = ((p >> 8) & 0x00FF00FFu) * c + 0x00800080u;
  // G and A were shifted down before the product, so their results already sit in the right bytes
  // and need only the mask.
  ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ga;
}

// Source over destination, both premultiplied.
inline void Blend(uint32_t& d, uint32_t s) {
  uint32_t sa = s >> 24;
  if (sa == 255) {
    d = s;
    return;
  }
  if (s == 0) return;
  // The sum needs no clamp: a premultiplied channel of s is at most sa, and the scaled destination
  // at most 255 - sa. A source with colour above its alpha would carry into the next channel.
  d = s + ScalePixel(d, 255 - sa);
}

// Blends one colour over [x0, x1), working out the inverse alpha once. Callers clip the range to
// the row first; an empty or reversed range draws nothing.
inline void BlendSpan(uint32_t* row, int x0, int x1, uint32_t s) {
  if (x1 <= x0 || s == 0) return;
  if ((s >> 24) == 255) {
    std::fill(row + x0, row + x1, s);
    return;
  }
  uint32_t inv = 255 - (s >> 24);
  for (int x = x0; x < x1; ++x) row[x] = s + ScalePixel(row[x], inv);
}

inline uint32_t Coverage8(float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// How much of the pixel row [y, y+1) lies inside [top, bottom).
inline float Overlap(float y, float top, float bottom) {
  // With top = 2.25, row 2 gives 0.75 and row 3 gives 1; a row wholly outside comes out negative
  // and is clamped to 0.
  return std::clamp(std::min(y + 1, bottom) - std::max(y, top), 0.0f, 1.0f);
}

// Anti-aliased coverage of the pixel centred at p by a rounded box.
struct RoundedBox {
  // Centre, half extents and corner radius. The radius is cut to the shorter half extent, so an
  // oversized one gives fully round ends.
  float cx, cy, hx, hy, r;
  RoundedBox(const Rect& rect, float radius) {
    hx = std::max(rect.width * 0.5f, 0.0f);
    hy = std::max(rect.height * 0.5f, 0.0f);
    cx = rect.x + hx;
    cy = rect.y + hy;
    r = std::clamp(radius, 0.0f, std::min(hx, hy));
  }
  float Coverage(float px, float py) const {
    // d is the signed distance from the point to the outline, negative inside. A pixel centre half
    // a pixel inside a straight edge has d = -0.5 and coverage 1, one on the edge 0.5, and one
    // half a pixel outside 0.
    float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    // Along straight edges this is the exact area; around the corners a close estimate.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
  }
};

}  // namespace

void SoftwareRenderer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != target_.width || height != target_.height) target_ = PixelBuffer(width, height);
  // The bottom clip is the whole output and the bottom opacity is 1. The pops leave these entries
  // in place, so CurrentClip and Opacity can read the top without checking for an empty stack.
  clips_.assign(1, Clip{0, 0, width, height});
  opacities_.assign(1, 1.0f);
}

void SoftwareRenderer::Clear(const Color& color) {
  std::fill(target_.pixels.begin(), target_.pixels.end(), PremultipliedPixel(color));
}

void SoftwareRenderer::FillRect(const Rect& rect, const Color& color) {
  Clip c = CurrentClip();
  // Edges are rounded, not the size, so two rectangles sharing an edge at 10.4 both put it at 10
  // and leave neither a gap nor an overlap.
  int x0 = std::max(c.x0, static_cast<int>(std::lround(rect.x)));
  int x1 = std::min(c.x1, static_cast<int>(std::lround(rect.Right())));
  int y0 = std::max(c.y0, static_cast<int>(std::lround(rect.y)));
  int y1 = std::min(c.y1, static_cast<int>(std::lround(rect.Bottom())));
  uint32_t s = PremultipliedPixel(color, Opacity());
  if (s == 0) return;
  for (int y = y0; y < y1; ++y) BlendSpan(&target_.pixels[static_cast<size_t>(y) * target_.width], x0, x1, s);
}

void SoftwareRenderer::FillRoundedRect(const Rect& rect, float radius, const Color& color) {
  Shape(rect, radius, 0, color);
}

void SoftwareRenderer::StrokeRoundedRect(const Rect& rect, float radius, float thickness, const Color& color) {
  if (thickness <= 0) return;
  // Borders this thick meet in the middle and leave no hole, as 5 does in a 20 x 10 rectangle.
  // Shape takes thickness 0 as filled.
  if (thickness * 2 >= std::min(rect.width, rect.height)) thickness = 0;  // a solid shape
  Shape(rect, radius, thickness, color);
}

namespace {

// Blends colour s over the pixels of [a, b) in one row, ends partly covered, scaled by vcov.
void BlendCoveredSpan(uint32_t* row, float a, float b, float vcov, uint32_t s, int clipX0, int clipX1) {
  if (b <= a || vcov <= 0) return;
  // For a = 2.25 and b = 5.5, ia is 2 and ib is 6: pixel 2 gets 0.75, pixel 5 gets 0.5, and pixels
  // 3 and 4 get the full row coverage.
  int ia = static_cast<int>(std::floor(a)), ib = static_cast<int>(std::ceil(b));
  auto at = [&](int x, float cov) {
    if (x < clipX0 || x >= clipX1) return;
    uint32_t c8 = Coverage8(cov * vcov);
    if (c8) Blend(row[x], c8 == 255 ? s : ScalePixel(s, c8));
  };
  // Both ends fall in the same pixel, so its coverage is the span's width. The general path would
  // blend that pixel twice.
  if (ib - ia == 1) {
    at(ia, b - a);
    return;
  }
  at(ia, ia + 1 - a);
  at(ib - 1, b - (ib - 1));
  uint32_t c8 = Coverage8(vcov);
  if (c8) BlendSpan(row, std::max(ia + 1, clipX0), std::min(ib - 1, clipX1), c8 == 255 ? s : ScalePixel(s, c8));
}

}  // namespace

// Draws a filled shape when thickness is 0, else a ring. Rows level with the corners are measured
// pixel by pixel near the sides and filled as a span between; the remaining rows need spans only.
void SoftwareRenderer::Shape(const Rect& rect, float radius, float thickness, const Color& color) {
  if (rect.IsEmpty()) return;
  uint32_t s = PremultipliedPixel(color, Opacity());
  if (s == 0) return;
  RoundedBox outer(rect, radius);
  bool ring = thickness > 0;
  Rect innerRect = rect.Inflated(-thickness);
  // Taking the thickness off the radius keeps the ring equally wide around its corners; once the
  // radius reaches 0 the hole has square corners.
  RoundedBox inner(innerRect, std::max(outer.r - thickness, 0.0f));
  Clip c = CurrentClip();
  int bx0 = std::max(c.x0, static_cast<int>(std::floor(rect.x)));
  int bx1 = std::min(c.x1, static_cast<int>(std::ceil(rect.Right())));
  int by0 = std::max(c.y0, static_cast<int>(std::floor(rect.y)));
  int by1 = std::min(c.y1, static_cast<int>(std::ceil(rect.Bottom())));
  if (bx1 <= bx0 || by1 <= by0) return;
  // Rows level with the rounded corners need the exact shape near the left and right edges;
  // every other row is a few straight spans.
  float cornerBand = outer.r + 1;
  float straight = std::max(outer.r, ring ? thickness : 0.0f);
  // Between edgeX0 and edgeX1 no corner or ring side is near, so coverage depends on the row
  // alone; the extra pixel leaves room for the soft edge. The clamps keep the two in order in a
  // narrow shape, so the three column ranges never overlap.
  int edgeX0 = std::clamp(static_cast<int>(std::ceil(rect.x + straight)) + 1, bx0, bx1);
  int edgeX1 = std::clamp(static_cast<int>(std::floor(rect.Right() - straight)) - 1, edgeX0, bx1);
  for (int y = by0; y < by1; ++y) {
    uint32_t* row = &target_.pixels[static_cast<size_t>(y) * target_.width];
    float py = y + 0.5f;
    float outerV = Overlap(static_cast<float>(y), rect.y, rect.Bottom());
    float innerV = ring ? Overlap(static_cast<float>(y), innerRect.y, innerRect.Bottom()) : 0.0f;
    bool cornerRow = outer.r > 0 && (py < rect.y + cornerBand || py > rect.Bottom() - cornerBand);
    if (!cornerRow) {
      if (!ring || innerV <= 0 || innerRect.IsEmpty()) {
        BlendCoveredSpan(row, rect.x, rect.Right(), outerV, s, bx0, bx1);
      } else {
        BlendCoveredSpan(row, rect.x, innerRect.x, outerV, s, bx0, bx1);
        // Between the ring's sides only the part of the row outside the hole is painted. In a row
        // fully inside the hole this is 0 and the span draws nothing.
        BlendCoveredSpan(row, innerRect.x, innerRect.Right(), outerV - innerV, s, bx0, bx1);
        BlendCoveredSpan(row, innerRect.Right(), rect.Right(), outerV, s, bx0, bx1);
      }
      continue;
    }
    auto pixel = [&](int x) {
      float px = x + 0.5f;
      float cov = outer.Coverage(px, py);
      // The hole's coverage is taken from the outer one: a pixel fully in the outer shape and a
      // quarter in the hole keeps 0.75.
      if (ring) cov -= inner.Coverage(px, py);
      uint32_t c8 = Coverage8(cov);
      if (c8) Blend(row[x], c8 == 255 ? s : ScalePixel(s, c8));
    };
    for (int x = bx0; x < edgeX0; ++x) pixel(x);
    uint32_t c8 = Coverage8(outerV - innerV);
    if (c8) BlendSpan(row, edgeX0, edgeX1, c8 == 255 ? s : ScalePixel(s, c8));
    for (int x = std::max(edgeX1, edgeX0); x < bx1; ++x) pixel(x);
  }
}

void SoftwareRenderer::DrawPicture(const Picture& picture, const Rect& dest, const Color& tint, const Rect& source) {
  if (picture.Width() <= 0 || picture.Height() <= 0 || source.width < 0.001f || source.height < 0.001f) return;
  int dx0 = static_cast<int>(std::lround(dest.x)), dy0 = static_cast<int>(std::lround(dest.y));
  int dw = static_cast<int>(std::lround(dest.Right())) - dx0, dh = static_cast<int>(std::lround(dest.Bottom())) - dy0;
  if (dw <= 0 || dh <= 0) return;
  // The whole picture at the size that makes the source part cover dest.
  int fullW = std::min(8192, static_cast<int>(std::lround(dw / source.width)));
  int fullH = std::min(8192, static_cast<int>(std::lround(dh / source.height)));
  if (fullW <= 0 || fullH <= 0) return;
  const PixelBuffer& src = picture.At(fullW, fullH);
  // For a dest 100 pixels wide and a source from 0.5 to 0.75, the whole picture is taken at 400
  // pixels and the part starts at column 200.
  int sx0 = static_cast<int>(std::lround(source.x * fullW)), sy0 = static_cast<int>(std::lround(source.y * fullH));
  Clip c = CurrentClip();
  // The third bound in each list keeps the source column and row inside src, for example when the
  // source rectangle reaches beyond the picture.
  int x0 = std::max({c.x0, dx0, dx0 - sx0}), x1 = std::min({c.x1, dx0 + dw, dx0 - sx0 + src.width});
  int y0 = std::max({c.y0, dy0, dy0 - sy0}), y1 = std::min({c.y1, dy0 + dh, dy0 - sy0 + src.height});
  float a = std::clamp(tint.a * Opacity(), 0.0f, 1.0f);
  bool plain = tint.r >= 1 && tint.g >= 1 && tint.b >= 1 && a >= 1;
  uint32_t tr = Coverage8(tint.r * a), tg = Coverage8(tint.g * a), tb = Coverage8(tint.b * a), ta = Coverage8(a);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = &target_.pixels[static_cast<size_t>(y) * target_.width];
    const uint32_t* srow = &src.pixels[static_cast<size_t>(y - dy0 + sy0) * src.width];
    for (int x = x0; x < x1; ++x) {
      uint32_t p = srow[x - dx0 + sx0];
      if (!plain) {
        uint32_t r = (p & 0xFF) * tr / 255, g = ((p >> 8) & 0xFF) * tg / 255, b = ((p >> 16) & 0xFF) * tb / 255;
        uint32_t al = (p >> 24) * ta / 255;
        // Colour is cut to alpha to keep the pixel premultiplied, as Blend needs. A tint of 2 at
        // opacity 0.5 gives tr = 255 but ta = 128, so a full red of 255 is cut to 128.
        p = PackPixel(std::min(r, al), std::min(g, al), std::min(b, al), al);
      }
      Blend(row[x], p);
    }
  }
}

void SoftwareRenderer::DrawText(Font& font, std::string_view utf8, Vec2 origin, const Color& color) {
  uint32_t s = PremultipliedPixel(color, Opacity());
  if (s == 0) return;
  Clip c = CurrentClip();
  float pen = origin.x;
  int baseline = static_cast<int>(std::lround(origin.y));
  char32_t prev = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = Utf8::Next(utf8, pos);
    if (prev) pen += font.Kerning(prev, cp);
    prev = cp;
    const Glyph& g = font.GetGlyph(cp);
    // The pen keeps its fraction and only the glyph's position is rounded, so errors do not add
    // up: advances of 7.4 from 0 place glyphs at 0, 7 and 15. g.top counts upwards from the
    // baseline.
    int gx = static_cast<int>(std::lround(pen)) + g.left, gy = baseline - g.top;
    pen += g.advance;
    // A glyph without pixels still moves the pen, because its advance was added above.
    if (g.coverage.empty()) continue;
    int x0 = std::max(c.x0, gx), x1 = std::min(c.x1, gx + g.width);
    int y0 = std::max(c.y0, gy), y1 = std::min(c.y1, gy + g.height);
    for (int y = y0; y < y1; ++y) {
      uint32_t* row = &target_.pixels[static_cast<size_t>(y) * target_.width];
      const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - gy) * g.width;
      for (int x = x0; x < x1; ++x) {
        uint32_t k = cov[x - gx];
        if (k == 0) continue;
        Blend(row[x], k == 255 ? s : ScalePixel(s, k));
      }
    }
  }
}

void SoftwareRenderer::PushClip(const Rect& rect) {
  Clip c = CurrentClip();
  Clip n{std::max(c.x0, static_cast<int>(std::lround(rect.x))), std::max(c.y0, static_cast<int>(std::lround(rect.y))),
         std::min(c.x1, static_cast<int>(std::lround(rect.Right()))),
         std::min(c.y1, static_cast<int>(std::lround(rect.Bottom())))};
  // Clips that do not meet become an empty one, not a reversed one. It is pushed all the same, so
  // each PopClip still matches its PushClip.
  n.x1 = std::max(n.x1, n.x0);
  n.y1 = std::max(n.y1, n.y0);
  clips_.push_back(n);
}

void SoftwareRenderer::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

// Each entry holds the finished product, so two pushes of 0.5 store 0.5 and 0.25, and a pop brings
// back the earlier value without a division.
void SoftwareRenderer::PushOpacity(float opacity) { opacities_.push_back(Opacity() * std::clamp(opacity, 0.0f, 1.0f)); }

void SoftwareRenderer::PopOpacity() {
  if (opacities_.size() > 1) opacities_.pop_back();
}

void SoftwareRenderer::BeginLayer(const Rect& rect) {
  // The layer keeps what is drawn inside bounds; the clip of what lies beneath applies when the
  // layer is put back (after turning).
  Clip b{std::max(0, static_cast<int>(std::floor(rect.x))), std::max(0, static_cast<int>(std::floor(rect.y))),
         std::min(target_.width, static_cast<int>(std::ceil(rect.Right()))),
         std::min(target_.height, static_cast<int>(std::ceil(rect.Bottom())))};
  b.x1 = std::max(b.x1, b.x0);
  b.y1 = std::max(b.y1, b.y0);
  PixelBuffer layer;
  if (!spare_.empty()) {
    layer = std::move(spare_.back());
    spare_.pop_back();
  }
  if (layer.width != target_.width || layer.height != target_.height) layer = PixelBuffer(target_.width, target_.height);
  // A reused buffer still holds old pixels. Clearing the bounds is enough, since EndLayer reads
  // nothing outside them.
  for (int y = b.y0; y < b.y1; ++y) std::fill_n(&layer.pixels[static_cast<size_t>(y) * layer.width + b.x0], b.x1 - b.x0, 0u);
  // The clip depth is taken before the layer's own clip is pushed, so EndLayer can drop that clip
  // along with any left unpopped inside the layer. The opacity stack carries on: drawing in the
  // layer is already faded by it, and EndLayer applies none.
  layers_.push_back({std::move(target_), b, clips_.size()});
  target_ = std::move(layer);
  clips_.push_back(b);
}

void SoftwareRenderer::EndLayer(const LayerComposite& k) {
  if (layers_.empty()) return;
  Layer entry = std::move(layers_.back());
  layers_.pop_back();
  clips_.resize(entry.clipDepth);
  PixelBuffer layer = std::move(target_);
  // The old target and its clip depth must both be back before CurrentClip is read, as that clip
  // limits where the layer lands.
  target_ = std::move(entry.below);
  const Clip& b = entry.bounds;
  Clip c = CurrentClip();
  float rad = k.degrees * 3.14159265f / 180;
  float cs = std::cos(rad), sn = std::sin(rad);
  // The turned bounds' box on the frame.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (auto [x, y] : {std::pair{b.x0, b.y0}, std::pair{b.x1, b.y0}, std::pair{b.x0, b.y1}, std::pair{b.x1, b.y1}}) {
    float dx = x - k.pivot.x, dy = y - k.pivot.y;
    // With y pointing down this turns clockwise: at 90 degrees a point one pixel right of the
    // pivot lands one pixel below it.
    float tx = k.pivot.x + dx * cs - dy * sn, ty = k.pivot.y + dx * sn + dy * cs;
    minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
  }
  int x0 = std::max(c.x0, static_cast<int>(std::floor(minX))), x1 = std::min(c.x1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(c.y0, static_cast<int>(std::floor(minY))), y1 = std::min(c.y1, static_cast<int>(std::ceil(maxY)));
  bool turned = std::fabs(k.degrees) > 0.01f;
  float start = k.startDegrees, sweep = std::clamp(k.sweepDegrees, -360.0f, 360.0f);
  // Takes layer coordinates from before the turn, so the sector turns together with the layer's
  // content.
  auto inSector = [&](float sx, float sy) {
    if (!k.sector) return true;
    if (std::fabs(sweep) >= 360) return true;
    if (sweep == 0) return false;
    // Clockwise angle from twelve o'clock, in degrees 0..360.
    float a = std::atan2(sx - k.center.x, -(sy - k.center.y)) * 180 / 3.14159265f;
    // A negative sweep is measured from its far end: start 0 and sweep -90 cover -90 to 0, so a
    // point at -60 has rel = 30 and is kept.
    float from = sweep > 0 ? start : start + sweep;
    float rel = std::fmod(a - from + 720.0f, 360.0f);
    return rel <= std::fabs(sweep);
  };
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = &target_.pixels[static_cast<size_t>(y) * target_.width];
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float sx = px, sy = py;
      if (turned) {  // back from the frame into the layer
        float dx = px - k.pivot.x, dy = py - k.pivot.y;
        // The inverse turn finds the layer point for each frame pixel. Going the other way, from
        // layer to frame, could leave holes.
        sx = k.pivot.x + dx * cs + dy * sn;
        sy = k.pivot.y - dx * sn + dy * cs;
      }
      if (!inSector(sx, sy)) continue;
      uint32_t p;
      if (turned) {
        // Bilinear: smooth edges on a turned stamp.
        float fx = sx - 0.5f, fy = sy - 0.5f;
        // Pixel centres lie at .5, hence the half pixel taken off: sx = 10.75 gives fx = 10.25, so
        // column 10 weighs 0.75 and column 11 weighs 0.25.
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float ax = fx - ix, ay = fy - iy;
        auto at = [&](int xx, int yy) -> uint32_t {
          // Outside the bounds counts as transparent, which softens the turned edge and keeps
          // stale pixels of a reused buffer out.
          if (xx < b.x0 || yy < b.y0 || xx >= b.x1 || yy >= b.y1) return 0;
          return layer.pixels[static_cast<size_t>(yy) * layer.width + xx];
        };
        uint32_t q[4] = {at(ix, iy), at(ix + 1, iy), at(ix, iy + 1), at(ix + 1, iy + 1)};
        float w[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
        float ch[4] = {0, 0, 0, 0};
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) ch[j] += w[i] * ((q[i] >> (8 * j)) & 0xFF);
        p = PackPixel(static_cast<uint32_t>(ch[0] + 0.5f), static_cast<uint32_t>(ch[1] + 0.5f),
                      static_cast<uint32_t>(ch[2] + 0.5f), static_cast<uint32_t>(ch[3] + 0.5f));
      } else {
        if (x < b.x0 || y < b.y0 || x >= b.x1 || y >= b.y1) continue;
        p = layer.pixels[static_cast<size_t>(y) * layer.width + x];
      }
      Blend(row[x], p);
    }
  }
  spare_.push_back(std::move(layer));
}

}  // namespace Engine
