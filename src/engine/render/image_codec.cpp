/*
 * Sends decoding and JPEG encoding to one process-wide codec, and PNG encoding straight to
 * EncodePng. Both shortcuts collect the reason in a local string and copy it out only on failure,
 * so the caller may pass a null error.
 */
#include "engine/render/image_codec.h"

#include "engine/render/png_encoder.h"

namespace Engine {

namespace {
// Not owned: the codec must stay alive until another one, or null, is installed.
ImageCodec* installed = nullptr;
constexpr const char* kNoCodec = "no image codec is installed";
}  // namespace

ImageCodec* ImageCodec::Current() { return installed; }
void ImageCodec::Install(ImageCodec* codec) { installed = codec; }

std::optional<PixelBuffer> ImageCodec::DecodeBytes(std::string_view bytes, std::string* error) {
  std::string reason;
  std::optional<PixelBuffer> out;
  if (!installed) reason = kNoCodec;
  else out = installed->Decode(bytes, &reason);
  if (!out && error) *error = reason;
  return out;
}

std::optional<std::string> ImageCodec::EncodeBytes(const PixelBuffer& pixels, ImageFormat format, int quality,
                                                   std::string* error) {
  std::string reason;
  std::optional<std::string> out;
  // Checked first, so no encoder is handed an empty picture.
  if (pixels.IsEmpty()) reason = "the picture is empty";
  else if (format == ImageFormat::Png) out = EncodePng(pixels, PngOptions{}, &reason);  // needs no backend
  else if (!installed) reason = kNoCodec;
  else out = installed->Encode(pixels, format, quality, &reason);
  if (!out && error) *error = reason;
  return out;
}

}  // namespace Engine
