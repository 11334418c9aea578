#include "engine/platform/web/stb_media.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/platform/web/svg_canvas.h"
#include "engine/render/font.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture.h"
#include "engine/render/png_encoder.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>  // implemented with the PNG encoder

namespace Engine::Web {

namespace {

// One face at one pixel size (the em square spans pixelSize pixels, as with point sizes on the desktop).
class StbFont final : public Font {
 public:
  static std::unique_ptr<Font> Open(const std::shared_ptr<const std::string>& bytes, int pixelSize, std::string* error) {
    stbtt_fontinfo info;
    auto data = reinterpret_cast<const unsigned char*>(bytes->data());
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
      if (error) *error = "not a TrueType font";
      return nullptr;
    }
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Whole pixels, rounded up as the desktop's font library does, so lines stand as far apart as there.
    return std::unique_ptr<Font>(new StbFont(bytes, info, pixelSize, scale, std::ceil(ascent * scale),
                                             -std::ceil(descent * scale), std::ceil((ascent - descent + gap) * scale)));
  }

 protected:
  Glyph RenderGlyph(char32_t cp) override {
    Glyph glyph;
    int index = stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));  // 0: the face's missing-glyph box
    if (index == 0 && cp >= 0x20) ReportMissing(cp);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_, index, &advance, &bearing);
    glyph.advance = std::round(advance * scale_);  // whole pixels, as the desktop's hinted advances
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_, index, scale_, scale_, &x0, &y0, &x1, &y1);
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    glyph.left = x0;
    glyph.top = -y0;
    if (glyph.width > 0 && glyph.height > 0) {
      glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
      stbtt_MakeGlyphBitmap(&info_, glyph.coverage.data(), glyph.width, glyph.height, glyph.width, scale_, scale_, index);
    }
    return glyph;
  }
  float PairKerning(char32_t left, char32_t right) override {
    return std::round(stbtt_GetCodepointKernAdvance(&info_, static_cast<int>(left), static_cast<int>(right)) * scale_);
  }
  bool HasKerning() const override { return info_.kern != 0 || info_.gpos != 0; }

 private:
  // A character the face lacks (the bundle's fonts carry only the characters the game's texts use).
  static void ReportMissing(char32_t cp) {
    static std::set<char32_t> reported;
    if (!reported.insert(cp).second) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    Log::Warning(std::string("A font of the bundle has no glyph for ") + code + "; a box is drawn instead", "Fonts");
  }
  StbFont(std::shared_ptr<const std::string> bytes, const stbtt_fontinfo& info, int pixelSize, float scale, float ascent,
          float descent, float lineHeight)
      : Font(pixelSize, ascent, descent, lineHeight),
        bytes_(std::move(bytes)), info_(info), scale_(scale) {}
  std::shared_ptr<const std::string> bytes_;  // stb reads the face from these bytes while it lives
  stbtt_fontinfo info_;
  float scale_;
};

// An SVG picture drawn by the browser's canvas; what it left out of the picture goes to the log.
std::optional<PixelBuffer> Rasterise(std::string_view svg, int w, int h, std::string* error) {
  std::string note;
  std::optional<PixelBuffer> pixels = RasteriseSvg(svg, w, h, error, &note);
  if (!note.empty()) Log::Warning("SVG picture: " + note, "Pictures");
  return pixels;
}

class StbImageCodec final : public ImageCodec {
 public:
  std::optional<PixelBuffer> Decode(std::string_view bytes, std::string* error) override {
    if (LooksLikeSvg(bytes)) return Rasterise(bytes, 0, 0, error);
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!rgba) {
      if (error) *error = std::string("the picture could not be decoded: ") + stbi_failure_reason();
      return std::nullopt;
    }
    PixelBuffer pixels = FromStraightRgba(rgba, w, h, w * 4);
    stbi_image_free(rgba);
    return pixels;
  }
  std::optional<std::string> Encode(const PixelBuffer& pixels, ImageFormat format, int quality, std::string* error) override {
    if (format == ImageFormat::Png) return EncodePng(pixels, {}, error);
    std::vector<uint8_t> rgba = ToStraightRgba(pixels);
    std::string out;
    auto append = [](void* context, void* data, int size) {
      static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (pixels.IsEmpty() || !stbi_write_jpg_to_func(append, &out, pixels.width, pixels.height, 4, rgba.data(), quality)) {
      if (error) *error = "the picture could not be encoded as JPEG";
      return std::nullopt;
    }
    return out;
  }
};

StbImageCodec codec;

}  // namespace

StbMedia::StbMedia() {
  Fonts::SetLoader(StbFont::Open);
  ImageCodec::Install(&codec);
  // SVG pictures are drawn again at the size they are shown.
  Pictures::SetSvgRasterizer([](std::string_view svg, int w, int h) -> std::optional<PixelBuffer> {
    std::string error;
    std::optional<PixelBuffer> pixels = Rasterise(svg, w, h, &error);
    if (!pixels) Log::Warning("SVG picture not drawn at " + std::to_string(w) + " x " + std::to_string(h) + ": " + error, "Pictures");
    return pixels;
  });
}

StbMedia::~StbMedia() {
  Fonts::SetLoader(nullptr);
  ImageCodec::Install(nullptr);
  Pictures::SetSvgRasterizer({});
  Fonts::ClearCache();
}

}  // namespace Engine::Web
