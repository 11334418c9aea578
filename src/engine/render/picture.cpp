#include "engine/render/picture.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/image_codec.h"

namespace Engine {

const PixelBuffer& Picture::At(int w, int h) const {
  if (w == pixels_.width && h == pixels_.height) return pixels_;
  if (scaled_.width != w || scaled_.height != h) scaled_ = pixels_.Resized(w, h);
  return scaled_;
}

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
  return std::make_shared<Picture>(std::move(name), std::move(*pixels));
}

PictureRef Pictures::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  PictureRef picture;
  Files::Path path = Files::ReadOnlyDataPath() / "images" / std::string(name);
  std::string error;
  if (name.empty() || name.find("..") != std::string_view::npos) {
    Log::Error("Picture name is not a file inside the images folder: '" + std::string(name) + "'", "Pictures");
  } else if (auto bytes = Files::ReadAllText(path, &error)) {
    picture = FromBytes(path.string(), *bytes);
  } else {
    Log::Error("Picture file could not be read: " + path.string() + " (" + error + ")", "Pictures");
  }
  cache.emplace(std::string(name), picture);
  return picture;
}

void Pictures::ClearCache() { Cache().clear(); }

}  // namespace Engine
