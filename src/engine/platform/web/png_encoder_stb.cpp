// PNG encoding for the browser build, where there is no libpng: stb_image_write, same interface and
// the same pixel forms (RGB when every pixel is opaque, else RGBA with straight alpha).
#include <cstdint>
#include <vector>

#include "engine/render/png_encoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Engine {

namespace {
void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
}  // namespace

std::optional<std::string> EncodePng(const PixelBuffer& pixels, const PngOptions& options, std::string* error) {
  if (pixels.IsEmpty()) {
    if (error) *error = "An empty picture cannot be encoded as PNG";
    return std::nullopt;
  }
  bool opaque = true;
  for (uint32_t p : pixels.pixels)
    if ((p >> 24) != 255) {
      opaque = false;
      break;
    }
  std::vector<uint8_t> straight = ToStraightRgba(pixels);
  const int channels = opaque ? 3 : 4;
  if (opaque)  // RGBA to RGB in place
    for (size_t from = 0, to = 0; from < straight.size(); from += 4, to += 3)
      for (int c = 0; c < 3; ++c) straight[to + c] = straight[from + c];
  const int width = pixels.width, height = pixels.height;
  stbi_write_png_compression_level = options.compressionLevel;
  std::string out;
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, channels, straight.data(), width * channels)) {
    if (error) *error = "The PNG could not be encoded";
    return std::nullopt;
  }
  return out;
}

}  // namespace Engine
