/*
 * Encodes a premultiplied picture as PNG bytes in a string through libpng. EncodePng sets up the
 * libpng structs, decides once whether the whole picture is opaque, and lets WriteImage send the
 * rows. Output comes back through WriteBytes and failures through OnError, which both reach the
 * same Sink. A failure jumps back into WriteImage, which returns false, and EncodePng then frees
 * the structs and reports the stored message.
 */
#include "engine/render/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

// The message is a fixed array, so OnError can fill it without allocating just before it jumps;
// longer text is cut to 255 characters.
struct Sink {
  std::string* out;
  char message[256];
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<Sink*>(png_get_io_ptr(png))->out->append(reinterpret_cast<const char*>(data), length);
}
void Flush(png_structp) {}

// libpng requires that this handler not return, so it jumps to the setjmp in WriteImage. The text
// is copied first because it may sit in a stack frame that the jump discards.
void OnError(png_structp png, png_const_charp message) {
  Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// ANDs the pixels together, so an alpha bit survives only if each pixel has it: a single alpha of
// 254 clears bit 24 and the test fails.
bool IsOpaqueRow(const uint32_t* row, int width) {
  uint32_t all = 0xFF000000u;
  for (int x = 0; x < width; ++x) all &= row[x];
  return (all & 0xFF000000u) == 0xFF000000u;
}

// An opaque frame is written as RGB: a quarter less for zlib to compress.
void ToRgbRow(const uint32_t* row, int width, uint8_t* rgb) {
  for (int x = 0; x < width; ++x, rgb += 3) {
    const uint32_t p = row[x];
    rgb[0] = static_cast<uint8_t>(p);
    rgb[1] = static_cast<uint8_t>(p >> 8);
    rgb[2] = static_cast<uint8_t>(p >> 16);
  }
}

// Everything between setjmp and a libpng error is plain data, so the jump skips no destructor.
bool WriteImage(png_structp png, png_infop info, const PixelBuffer& pixels, const PngOptions& options, bool opaque,
                uint8_t* rowBuffer) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, options.compressionLevel);
  png_set_compression_mem_level(png, 9);  // the most memory zlib may use: a little faster
  png_set_filter(png, PNG_FILTER_TYPE_BASE, options.upFilter ? PNG_FILTER_UP : PNG_FILTER_NONE);
  // The settings above must be in place before the header goes out here.
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    const uint32_t* row = pixels.pixels.data() + static_cast<size_t>(y) * pixels.width;
    if (opaque) ToRgbRow(row, pixels.width, rowBuffer);
    else if (IsOpaqueRow(row, pixels.width)) {
      png_write_row(png, reinterpret_cast<png_const_bytep>(row));  // already straight RGBA bytes
      continue;
    } else StraightenRow(row, pixels.width, rowBuffer);
    png_write_row(png, rowBuffer);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const PixelBuffer& pixels, const PngOptions& options, std::string* error) {
  static_assert(sizeof(uint32_t) == 4);
  // The size check matters as much as the empty one: the row pointers below are computed from
  // width and height alone.
  if (pixels.IsEmpty() || pixels.pixels.size() != static_cast<size_t>(pixels.width) * pixels.height) {
    if (error) *error = "the picture is empty";
    return std::nullopt;
  }
  std::string out;
  out.reserve(static_cast<size_t>(pixels.width) * pixels.height / 8);  // a screen compresses to about this
  Sink sink{&out, {0}};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    if (error) *error = "libpng could not start";
    return std::nullopt;
  }
  png_set_write_fn(png, &sink, WriteBytes, Flush);
  std::vector<uint8_t> rowBuffer(static_cast<size_t>(pixels.width) * 4);
  // Rows lie back to back without padding, so the whole picture can be tested as one long row.
  const bool opaque = IsOpaqueRow(pixels.pixels.data(), static_cast<int>(pixels.pixels.size()));
  const bool ok = WriteImage(png, info, pixels, options, opaque, rowBuffer.data());
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    if (error) *error = std::string("PNG encoding failed: ") + sink.message;
    return std::nullopt;
  }
  return out;
}

}  // namespace Engine
