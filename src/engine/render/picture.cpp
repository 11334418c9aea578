/*
 * Loads and decodes pictures into a cache by name, and keeps resized copies of them in a second
 * cache shared by all pictures. Picture::At looks for a copy of the exact size, otherwise makes
 * one from the SVG text or by resampling, puts it at the front and trims from the back. Neither
 * cache is locked.
 */
#include "engine/render/picture.h"

#include <list>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/image_codec.h"

namespace Engine {

namespace {

// owner serves only as part of the lookup key; the cache does not keep the picture alive.
struct ScaledCopy {
  const Picture* owner;
  int width, height;
  PixelBuffer pixels;
};

// bytes must equal the sum of BytesOf over copies, so each insertion and removal adjusts it.
struct ScaledCache {
  std::list<ScaledCopy> copies;  // most recently drawn first
  size_t bytes = 0;
  size_t limit = size_t{96} << 20;
  uint64_t made = 0;
  Pictures::SvgRasterizer rasterizer;
};

ScaledCache& Scaled() {
  static ScaledCache cache;
  return cache;
}

size_t BytesOf(const PixelBuffer& p) { return p.pixels.size() * sizeof(uint32_t); }

void Trim(ScaledCache& c, size_t keepFront) {
  while (c.bytes > c.limit && c.copies.size() > keepFront) {
    c.bytes -= BytesOf(c.copies.back().pixels);
    c.copies.pop_back();
  }
}

}  // namespace

// Copies left behind could be matched by a later picture allocated at the same address.
Picture::~Picture() {
  ScaledCache& c = Scaled();
  for (auto it = c.copies.begin(); it != c.copies.end();)
    if (it->owner == this) {
      c.bytes -= BytesOf(it->pixels);
      it = c.copies.erase(it);
    } else {
      ++it;
    }
}

const PixelBuffer& Picture::At(int w, int h) const {
  if (w == pixels_.width && h == pixels_.height) return pixels_;
  ScaledCache& c = Scaled();
  for (auto it = c.copies.begin(); it != c.copies.end(); ++it)
    if (it->owner == this && it->width == w && it->height == h) {
      // Moves the list node to the front without copying pixels, which marks it as most recently
      // drawn.
      if (it != c.copies.begin()) c.copies.splice(c.copies.begin(), c.copies, it);
      return c.copies.front().pixels;
    }
  std::optional<PixelBuffer> made;
  if (!svg_.empty() && c.rasterizer) made = c.rasterizer(svg_, w, h);
  // Also covers a rasteriser that fails or returns another size, so the result has the requested
  // dimensions.
  if (!made || made->width != w || made->height != h) made = pixels_.Resized(w, h);
  ++c.made;
  // Counted before the move below, which takes the pixels out of made.
  c.bytes += BytesOf(*made);
  c.copies.push_front({this, w, h, std::move(*made)});
  Trim(c, 1);  // the copy just made stays, even when it alone is over the bound
  return c.copies.front().pixels;
}

void Pictures::SetSvgRasterizer(SvgRasterizer rasterizer) { Scaled().rasterizer = std::move(rasterizer); }

void Pictures::SetScaledCacheLimit(size_t bytes) {
  Scaled().limit = bytes;
  // Keeps nothing back, so even the newest copy may go, and with it a reference that At returned.
  Trim(Scaled(), 0);
}

size_t Pictures::ScaledCacheBytes() { return Scaled().bytes; }
uint64_t Pictures::ScaledCopiesMade() { return Scaled().made; }

std::map<std::string, PictureRef, std::less<>>& Pictures::Cache() {
  static std::map<std::string, PictureRef, std::less<>> cache;
  return cache;
}

PictureRef Pictures::FromBytes(std::string name, std::string_view bytes) {
  std::string error;
  auto pixels = ImageCodec::DecodeBytes(bytes, &error);
  if (!pixels) {
    Log::Error("Picture " + name + " could not be decoded: " + error, "Pictures");
    return nullptr;
  }
  // SVG text stays with the picture, to be rasterised again at the size it is drawn.
  std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 512));
  // Only the first 512 bytes are searched; if the tag starts later, the picture is resampled like
  // a bitmap.
  bool svg = head.find("<svg") != std::string_view::npos;
  return std::make_shared<Picture>(std::move(name), std::move(*pixels), svg ? std::string(bytes) : std::string());
}

PictureRef Pictures::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  PictureRef picture;
  Files::Path path = Files::ReadOnlyDataPath() / "images" / std::string(name);
  std::string error;
  // Any ".." is refused, even inside a name such as "a..b.png".
  if (name.empty() || name.find("..") != std::string_view::npos) {
    Log::Error("Picture name is not a file inside the images folder: '" + std::string(name) + "'", "Pictures");
  } else if (auto bytes = Files::ReadAllText(path, &error)) {
    picture = FromBytes(path.string(), *bytes);
  } else {
    Log::Error("Picture file could not be read: " + path.string() + " (" + error + ")", "Pictures");
  }
  // A null is stored too, so a failed name is neither read nor logged again until ClearCache.
  cache.emplace(std::string(name), picture);
  return picture;
}

// Pictures still held elsewhere live on, and their scaled copies stay until the last reference
// goes.
void Pictures::ClearCache() { Cache().clear(); }

}  // namespace Engine
