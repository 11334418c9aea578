// Turning encoded picture files into pixels and pixels into PNG or JPEG bytes.
//
// The platform backend installs the codec (the SDL backend uses SDL_image); without one, decoding and
// JPEG encoding fail with a clear reason instead of crashing. PNG encoding needs no codec: EncodeBytes
// writes PNG through libpng directly (png_encoder.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/pixel_buffer.h"

namespace Engine {

enum class ImageFormat { Png, Jpeg };

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Decodes PNG, JPEG or (when the backend supports it) SVG bytes; nullopt with the reason in *error.
  virtual std::optional<PixelBuffer> Decode(std::string_view bytes, std::string* error) = 0;
  // Encodes the pixels; quality (1..100) applies to JPEG. nullopt with the reason in *error.
  virtual std::optional<std::string> Encode(const PixelBuffer& pixels, ImageFormat format, int quality,
                                            std::string* error) = 0;

  static ImageCodec* Current();              // the installed codec, or null
  static void Install(ImageCodec* codec);    // the backend's codec; nullptr removes it

  // Shortcuts through the installed codec that report "no image codec is installed" when there is none.
  static std::optional<PixelBuffer> DecodeBytes(std::string_view bytes, std::string* error = nullptr);
  static std::optional<std::string> EncodeBytes(const PixelBuffer& pixels, ImageFormat format,
                                                int quality = 90, std::string* error = nullptr);
};

}  // namespace Engine
