// Pictures loaded from assets/images/ (PNG, JPEG, and SVG where the backend decodes it), cached by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/pixel_buffer.h"

namespace Engine {

// A decoded picture; keeps its last resampled copy so drawing at a steady size costs a plain copy.
class Picture {
 public:
  Picture(std::string name, PixelBuffer pixels) : name_(std::move(name)), pixels_(std::move(pixels)) {}
  const std::string& Name() const { return name_; }
  const PixelBuffer& Pixels() const { return pixels_; }
  int Width() const { return pixels_.width; }
  int Height() const { return pixels_.height; }
  // The picture at exactly w x h pixels (the original when the size matches).
  const PixelBuffer& At(int w, int h) const;

 private:
  std::string name_;
  PixelBuffer pixels_;
  mutable PixelBuffer scaled_;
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

 private:
  static std::map<std::string, PictureRef, std::less<>>& Cache();
};

}  // namespace Engine
