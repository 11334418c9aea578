// PNG encoding of frames and captures, straight through libpng at a fast setting.
//
// Rows go to libpng one at a time, so the frame is never copied whole. An opaque frame is written as
// RGB (less to compress); otherwise an opaque row is handed over as it is in memory (premultiplied and
// straight alpha are the same there) and any other row is converted into one row buffer through a
// lookup table, so no pixel is divided.
#pragma once

#include <optional>
#include <string>

#include "engine/render/pixel_buffer.h"

namespace Engine {

struct PngOptions {
  int compressionLevel = 1;  // zlib level 0..9: 1 is fast with a fair size on screen content
  bool upFilter = true;      // the "Up" row filter alone (cheap, good on UI pictures); false: no filter
};

// The pixels as PNG bytes (8-bit RGB when every pixel is opaque, else RGBA with straight alpha);
// nullopt with the reason in *error.
std::optional<std::string> EncodePng(const PixelBuffer& pixels, const PngOptions& options = {},
                                     std::string* error = nullptr);

}  // namespace Engine
