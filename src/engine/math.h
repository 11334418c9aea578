// Small value types for positions, sizes, rectangles and colours.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }  // component-wise
  friend Vec2 operator/(Vec2 a, float k) { return {a.x / k, a.y / k}; }
  Vec2& operator+=(Vec2 b) { x += b.x; y += b.y; return *this; }
  Vec2& operator-=(Vec2 b) { x -= b.x; y -= b.y; return *this; }
  friend bool operator==(Vec2, Vec2) = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  Vec2 Position() const { return {x, y}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The rectangle grown by d on every side (shrunk when d is negative).
  Rect Inflated(float d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
  // The overlap of two rectangles; empty (zero size) when they do not meet.
  Rect Intersect(const Rect& o) const {
    float l = std::max(x, o.x), t = std::max(y, o.y);
    float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    if (r <= l || b <= t) return {l, t, 0, 0};
    return {l, t, r - l, b - t};
  }
  bool Overlaps(const Rect& o) const { return !Intersect(o).IsEmpty(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;  // 0..1 each
  friend bool operator==(const Color&, const Color&) = default;

  // An opaque colour from 0xRRGGBB, or a translucent one with alpha 0..1.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is required); nullopt for anything else.
  static std::optional<Color> Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t v = 0;
    for (size_t i = 1; i < text.size(); ++i) {
      char c = text[i];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    if (text.size() == 7) return Hex(v);
    return Hex(v >> 8, (v & 0xFF) / 255.0f);
  }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Component-wise product (a tint applied to a colour).
  friend Color operator*(const Color& p, const Color& q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
  // The colour t of the way from a to b.
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace Engine
