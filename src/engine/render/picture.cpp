#include "engine/render/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <list>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <utility>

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

struct ScaledCache {
  std::list<ScaledCopy> copies;  // most recently drawn first
  size_t bytes = 0;
  size_t limit = size_t{40} << 20;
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

// The width and height of an SVG's root element (plain numbers or px), else of its viewBox.
std::optional<std::pair<int, int>> SvgSize(std::string_view svg) {
  size_t start = svg.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = svg.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view tag = svg.substr(start, end - start);
  auto attribute = [&](std::string_view name) -> std::string_view {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
      bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t');
      size_t quote = at + name.size();
      if (!wordStart || quote + 1 >= tag.size() || tag[quote] != '=' || (tag[quote + 1] != '"' && tag[quote + 1] != '\''))
        continue;
      size_t close = tag.find(tag[quote + 1], quote + 2);
      if (close == std::string_view::npos) return {};
      return tag.substr(quote + 2, close - quote - 2);
    }
    return {};
  };
  auto number = [](std::string_view text, float& out) {
    std::string value(text);
    char* rest = nullptr;
    out = std::strtof(value.c_str(), &rest);
    std::string_view unit(rest);
    return rest != value.c_str() && (unit.empty() || unit == "px") && out > 0 && out < 100000;
  };
  float w = 0, h = 0;
  if (number(attribute("width"), w) && number(attribute("height"), h))
    return std::pair{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
  float box[4] = {};
  std::string view(attribute("viewBox"));
  if (std::sscanf(view.c_str(), "%f %f %f %f", &box[0], &box[1], &box[2], &box[3]) == 4 && box[2] > 0 && box[3] > 0)
    return std::pair{static_cast<int>(std::lround(box[2])), static_cast<int>(std::lround(box[3]))};
  return std::nullopt;
}

}  // namespace

Picture::~Picture() { ReleaseDecoded(); }

void Picture::ReleaseDecoded() const {
  ScaledCache& c = Scaled();
  for (auto it = c.copies.begin(); it != c.copies.end();)
    if (it->owner == this) {
      c.bytes -= BytesOf(it->pixels);
      it = c.copies.erase(it);
    } else {
      ++it;
    }
  if (IsVector() && decoded_) {
    pixels_ = {};
    decoded_ = false;
  }
}

const PixelBuffer& Picture::Pixels() const {
  if (!decoded_) {
    std::string error;
    auto pixels = ImageCodec::DecodeBytes(svg_, &error);
    if (pixels && pixels->width == width_ && pixels->height == height_) {
      pixels_ = std::move(*pixels);
    } else if (auto drawn = Scaled().rasterizer ? Scaled().rasterizer(svg_, width_, height_) : std::nullopt;
               drawn && drawn->width == width_ && drawn->height == height_) {
      pixels_ = std::move(*drawn);
    } else {
      Log::Error("Picture " + name_ + " could not be decoded at its own size: " + error, "Pictures");
      pixels_ = PixelBuffer(width_, height_);
    }
    decoded_ = true;
  }
  return pixels_;
}

const PixelBuffer& Picture::At(int w, int h) const {
  if (decoded_ && w == pixels_.width && h == pixels_.height) return pixels_;
  ScaledCache& c = Scaled();
  for (auto it = c.copies.begin(); it != c.copies.end(); ++it)
    if (it->owner == this && it->width == w && it->height == h) {
      if (it != c.copies.begin()) c.copies.splice(c.copies.begin(), c.copies, it);
      return c.copies.front().pixels;
    }
  std::optional<PixelBuffer> made;
  if (!svg_.empty() && c.rasterizer) made = c.rasterizer(svg_, w, h);
  if (made && (made->width != w || made->height != h) && made->width > 0 && made->height > 0) {
    made = made->Resized(w, h);  // drawn at the nearest size it keeps its proportions at
  } else if (!made || made->width != w || made->height != h) {
    if (w == width_ && h == height_) return Pixels();
    made = Pixels().Resized(w, h);
  }
  ++c.made;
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
  // SVG text stays with the picture, to be rasterised at the size it is drawn.
  std::string_view head = bytes.substr(0, std::min<size_t>(bytes.size(), 512));
  if (head.find("<svg") != std::string_view::npos) {
    if (auto size = SvgSize(bytes)) return std::make_shared<Picture>(std::move(name), size->first, size->second, std::string(bytes));
    std::string error;
    auto pixels = ImageCodec::DecodeBytes(bytes, &error);
    if (!pixels) {
      Log::Error("Picture " + name + " could not be decoded: " + error, "Pictures");
      return nullptr;
    }
    return std::make_shared<Picture>(std::move(name), std::move(*pixels), std::string(bytes));
  }
  std::string error;
  auto pixels = ImageCodec::DecodeBytes(bytes, &error);
  if (!pixels) {
    Log::Error("Picture " + name + " could not be decoded: " + error, "Pictures");
    return nullptr;
  }
  return std::make_shared<Picture>(std::move(name), std::move(*pixels));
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

void Pictures::ReleaseUnused() {
  auto freed = std::erase_if(Cache(), [](const auto& entry) { return entry.second && entry.second.use_count() == 1; });
#if defined(__GLIBC__)
  if (freed > 0) malloc_trim(0);  // hand the freed pages back to the system, not only to the heap
#else
  (void)freed;
#endif
}

}  // namespace Engine
