/*
 * Connects the engine's fonts and pictures to SDL2_ttf and SDL2_image for as long as a Media
 * object lives. Its constructor starts the libraries and installs an image codec, a font loader
 * and an SVG rasterizer, which the engine then calls as needed; the destructor takes them out
 * again before it stops the libraries. Glyphs come out as trimmed 8-bit coverage, while images
 * pass as straight RGBA between SDL surfaces and the engine's PixelBuffer. A process-wide flag
 * lets one Media at a time own this setup.
 */
#include "engine/platform/sdl/sdl_media.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/render/font.h"
#include "engine/render/image_codec.h"
#include "engine/render/picture.h"

namespace Engine::Sdl {

namespace {

// Whether every table a TrueType or OpenType file lists lies inside the file; a cut-off download or
// copy would otherwise open and then draw nothing for the glyphs past the cut.
bool TablesComplete(const std::string& b, std::string* why) {
  // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is
  // signed; the bytes 0x01 0x02 read as 258.
  auto be16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1])); };
  auto be32 = [&](size_t at) { return be16(at) << 16 | be16(at + 2); };
  if (b.size() < 12) {
    *why = "the file is too short to be a font";
    return false;
  }
  if (b.compare(0, 4, "ttcf") == 0) return true;  // a collection: the loader checks its faces
  // A 12-byte header with the table count at byte 4 comes before the 16-byte records, so ten
  // tables need 12 + 160 = 172 bytes for the directory alone.
  uint32_t tables = be16(4);
  if (12 + 16ull * tables > b.size()) {
    *why = "the table directory is cut off";
    return false;
  }
  for (uint32_t i = 0; i < tables; ++i) {
    size_t record = 12 + 16ull * i;
    // Offset and length are added in 64 bits: 0xFFFFFFF0 plus 0x20 gives 0x100000010, which is
    // past the end, where a 32-bit sum would wrap to 0x10 and pass.
    uint64_t end = static_cast<uint64_t>(be32(record + 8)) + be32(record + 12);
    if (end > b.size()) {
      *why = "the table '" + b.substr(record, 4) + "' ends past the end of the file (" + std::to_string(b.size()) +
             " bytes): the file is truncated";
      return false;
    }
  }
  return true;
}

// One DejaVu (or other TrueType) face at one pixel size.
class TtfFont final : public Font {
 public:
  static std::unique_ptr<Font> Open(const std::shared_ptr<const std::string>& bytes, int size, std::string* error) {
    if (std::string why; !TablesComplete(*bytes, &why)) {
      if (error) *error = why;
      return nullptr;
    }
    // The stream does not copy the bytes, which is why the font keeps a share of them. The 1 below
    // hands the stream to SDL2_ttf, which closes it even when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) {
      if (error) *error = TTF_GetError();
      return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(font, 1);
    return std::unique_ptr<Font>(new TtfFont(font, bytes, size));
  }
  ~TtfFont() override { TTF_CloseFont(font_); }

 protected:
  Glyph RenderGlyph(char32_t cp) override {
    char32_t shown = cp;
    if (!TTF_GlyphIsProvided32(font_, shown)) shown = TTF_GlyphIsProvided32(font_, 0xFFFD) ? 0xFFFD : U'?';
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, shown, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = static_cast<float>(advance);
    if (cp == ' ' || cp == '\t') return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, shown, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb && SDL_LockSurface(argb) == 0) {
      // The glyph is rendered in white, so the alpha byte alone tells how much of a pixel it
      // covers; in ARGB8888 that is the top 8 bits.
      auto alpha = [&](int x, int y) {
        return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >> 24);
      };
      // Trim the empty border so drawing touches only inked pixels.
      int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
      for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
          if (alpha(x, y)) {
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          }
      // The bounds start inverted, so a glyph without an inked pixel still has x1 = -1 here and
      // keeps only its advance.
      if (x1 >= x0) {
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        // With minx -2 and x0 0, left is -2; with minx 3 the surface starts at the pen, and x0 3
        // gives left 3.
        g.left = std::min(minx, 0) + x0;  // the surface starts at the pen, or left of it for overhangs
        g.top = TTF_FontAscent(font_) - y0;
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
          for (int x = 0; x < g.width; ++x) g.coverage[static_cast<size_t>(y) * g.width + x] = alpha(x0 + x, y0 + y);
      }
      SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return g;
  }
  float PairKerning(char32_t a, char32_t b) override {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font_, a, b));
  }
  bool HasKerning() const override { return true; }

 private:
  // SDL2_ttf reports the descent as a negative number for a face that reaches below the baseline,
  // so -5 is passed to Font as 5.
  TtfFont(TTF_Font* font, std::shared_ptr<const std::string> bytes, int size)
      : Font(size, static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
             static_cast<float>(TTF_FontLineSkip(font))),
        font_(font),
        bytes_(std::move(bytes)) {}
  TTF_Font* font_;
  std::shared_ptr<const std::string> bytes_;  // SDL2_ttf reads the face from this memory
};

// A write-only SDL_RWops that appends to a string.
struct StringSink {
  // Keeps out as a bare pointer, so the string must outlive the stream. Closing frees only the
  // stream, and the string keeps what was written.
  static SDL_RWops* Make(std::string* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
      static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
      return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
      SDL_FreeRW(c);
      return 0;
    };
    return rw;
  }
};

class SdlImageCodec final : public ImageCodec {
 public:
  std::optional<PixelBuffer> Decode(std::string_view bytes, std::string* error) override {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
      if (error) *error = IMG_GetError();
      return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
      if (error) *error = SDL_GetError();
      return std::nullopt;
    }
    SDL_LockSurface(rgba);
    PixelBuffer out = FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
  }

  std::optional<std::string> Encode(const PixelBuffer& pixels, ImageFormat format, int quality,
                                    std::string* error) override {
    std::vector<uint8_t> rgba = ToStraightRgba(pixels);
    // The surface uses the vector's memory without copying it, so rgba must stay alive and
    // unresized until SDL_FreeSurface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), pixels.width, pixels.height, 32, pixels.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
      if (error) *error = SDL_GetError();
      return std::nullopt;
    }
    std::string out;
    SDL_RWops* rw = StringSink::Make(&out);
    int rc = -1;
    if (format == ImageFormat::Png) {
      rc = IMG_SavePNG_RW(s, rw, 1);
    } else {
      // JPEG has no alpha: flatten onto RGB first.
      SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
      // The 1 makes the encoder close rw; when the conversion failed the encoder never runs, so
      // the branch below closes it. The clamp turns a quality of 0 into 1 and 250 into 100.
      rc = rgb ? IMG_SaveJPG_RW(rgb, rw, 1, std::clamp(quality, 1, 100)) : -1;
      if (rgb) SDL_FreeSurface(rgb);
      else if (rw) SDL_RWclose(rw);
    }
    SDL_FreeSurface(s);
    if (rc != 0 || out.empty()) {
      if (error) *error = std::string("encoding failed: ") + IMG_GetError();
      return std::nullopt;
    }
    return out;
  }
};

SdlImageCodec codec;
bool active = false;

}  // namespace

Media::Media() {
  // A second Media returns without setting owns_, so its destructor leaves the first one's setup
  // alone.
  if (active) {
    Log::Error("Only one Sdl::Media may be alive at a time", "SDL");
    return;
  }
  active = true;
  owns_ = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // The codec is installed before TTF_Init, so images still work when fonts cannot start; ok_ is
  // then not set, and the destructor skips the font steps.
  ImageCodec::Install(&codec);
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL2_ttf could not start: ") + TTF_GetError(), "SDL");
    return;
  }
  Fonts::SetLoader(&TtfFont::Open);
  // SVG pictures are rasterised again at the size they are drawn.
  Pictures::SetSvgRasterizer([](std::string_view svg, int w, int h) -> std::optional<PixelBuffer> {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    // IMG_LoadSizedSVG_RW leaves the stream open, unlike the loaders that take a close flag, so it
    // is closed here whether or not loading worked.
    if (rw) SDL_RWclose(rw);
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return std::nullopt;
    PixelBuffer out = FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
    SDL_FreeSurface(rgba);
    return out;
  });
  ok_ = true;
}

Media::~Media() {
  if (!owns_) return;
  if (ok_) {
    Fonts::SetLoader({});  // closes every font before SDL2_ttf stops
    Pictures::SetSvgRasterizer({});
    TTF_Quit();
  }
  // Another codec may have been installed since, and that one must stay in place.
  if (ImageCodec::Current() == &codec) ImageCodec::Install(nullptr);
  IMG_Quit();
  active = false;
}

}  // namespace Engine::Sdl
