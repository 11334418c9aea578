// Pictures loaded from assets/images/ (PNG, JPEG, and SVG where the backend decodes it), cached by name.
//
// A picture drawn at another size is resampled once for that size; an SVG picture is rasterised
// at the size it is drawn (crisp on any screen) when the backend can, and never kept at full size
// unless something asks for its pixels. Copies at other sizes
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

// A picture; its copies at other sizes come from the shared cache. An SVG picture keeps only its
// text and size: it is rasterised at the size it is drawn, and at its own size only when asked for.
class Picture {
 public:
  Picture(std::string name, PixelBuffer pixels, std::string svgSource = {})
      : name_(std::move(name)), pixels_(std::move(pixels)), decoded_(true), width_(pixels_.width),
        height_(pixels_.height), svg_(std::move(svgSource)) {}
  // An SVG picture of that size, not decoded until it is drawn.
  Picture(std::string name, int width, int height, std::string svgSource)
      : name_(std::move(name)), decoded_(false), width_(width), height_(height), svg_(std::move(svgSource)) {}
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  const std::string& Name() const { return name_; }
  // The picture at its own size (an SVG is decoded on the first call and kept).
  const PixelBuffer& Pixels() const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The picture at exactly w x h pixels (the original when the size matches); valid until the next call.
  const PixelBuffer& At(int w, int h) const;
  bool IsVector() const { return !svg_.empty(); }
  // Forgets what was decoded (copies at other sizes, an SVG's pixels); they are made again when drawn.
  void ReleaseDecoded() const;

 private:
  std::string name_;
  mutable PixelBuffer pixels_;
  mutable bool decoded_;
  int width_, height_;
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
  // Frees the pictures nothing uses any more (only this cache holds them), with their copies; a later
  // Load reads the file again. The display calls it on each full repaint and about once a second.
  static void ReleaseUnused();

  // Rasterises SVG text at exactly w x h pixels (the backend installs it); without one, SVG pictures
  // are resampled from their decoded size.
  using SvgRasterizer = std::function<std::optional<PixelBuffer>(std::string_view svg, int w, int h)>;
  static void SetSvgRasterizer(SvgRasterizer rasterizer);
  // The shared cache of copies at other sizes: its bound (bytes; 40 MiB unless set), what it holds,
  // and how many copies were made since the start (a steady screen makes none).
  static void SetScaledCacheLimit(size_t bytes);
  static size_t ScaledCacheBytes();
  static uint64_t ScaledCopiesMade();

 private:
  static std::map<std::string, PictureRef, std::less<>>& Cache();
};

}  // namespace Engine
