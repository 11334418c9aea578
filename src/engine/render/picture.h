// Pictures loaded from assets/images/ (PNG, JPEG, and SVG where the backend decodes it), cached by name.
//
// A picture drawn at another size is resampled once for that size; an SVG picture is rasterised
// again at the size it is drawn (crisp on any screen) when the backend can. Copies at other sizes
// live in one cache shared by every picture, bounded in bytes: the least recently drawn go first.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <functional>
#include <optional>

#include "engine/render/pixel_buffer.h"

namespace Engine {

// A decoded picture; its copies at other sizes come from the shared cache.
class Picture {
 public:
  Picture(std::string name, PixelBuffer pixels, std::string svgSource = {})
      : name_(std::move(name)), pixels_(std::move(pixels)), svg_(std::move(svgSource)) {}
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  const std::string& Name() const { return name_; }
  const PixelBuffer& Pixels() const { return pixels_; }
  int Width() const { return pixels_.width; }
  int Height() const { return pixels_.height; }
  // The picture at exactly w x h pixels (the original when the size matches); valid until the next call.
  const PixelBuffer& At(int w, int h) const;
  bool IsVector() const { return !svg_.empty(); }

 private:
  std::string name_;
  PixelBuffer pixels_;
  std::string svg_;  // the SVG text, for rasterising at other sizes
};

using PictureRef = std::shared_ptr<const Picture>;

class Pictures {
 public:
  // The picture at assets/images/<name> (read-only data folder), loaded once. A missing or undecodable
  // file logs one error naming the file and gives null; later requests give null without logging.
  static PictureRef Load(std::string_view name);
  // Decodes bytes into a picture without caching; null (with the reason logged) when they do not parse.
  static PictureRef FromBytes(std::string name, std::string_view bytes);
  static void ClearCache();

  // Rasterises SVG text at exactly w x h pixels (the backend installs it); without one, SVG pictures
  // are resampled from their decoded size.
  using SvgRasterizer = std::function<std::optional<PixelBuffer>(std::string_view svg, int w, int h)>;
  static void SetSvgRasterizer(SvgRasterizer rasterizer);
  // The shared cache of copies at other sizes: its bound (bytes; 96 MiB unless set), what it holds,
  // and how many copies were made since the start (a steady screen makes none).
  static void SetScaledCacheLimit(size_t bytes);
  static size_t ScaledCacheBytes();
  static uint64_t ScaledCopiesMade();

 private:
  static std::map<std::string, PictureRef, std::less<>>& Cache();
};

}  // namespace Engine
