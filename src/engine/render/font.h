// Fonts: metrics and glyph coverage bitmaps at one pixel size, and the registry that loads them.
//
// The registry finds the font files in assets/fonts/ (and, for the DejaVu families, in the system's
// DejaVu folder as a fallback), reads each file once and asks the backend's loader to open it at a
// size. A font that cannot be loaded logs one error naming the file and is replaced by a stand-in
// with plausible metrics that draws nothing, so layout and input keep working.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

// One rendered glyph: coverage 0..255 per pixel, placed relative to the pen on the baseline.
struct Glyph {
  int width = 0, height = 0;
  int left = 0;         // from the pen to the bitmap's left edge
  int top = 0;          // from the baseline up to the bitmap's top edge
  float advance = 0;    // how far the pen moves after this glyph
  std::vector<uint8_t> coverage;
};

// Bold and italic faces of one family.
struct FontStyle {
  bool bold = false;
  bool italic = false;
  friend bool operator==(FontStyle, FontStyle) = default;
};

class Font {
 public:
  virtual ~Font() = default;
  int PixelSize() const { return pixelSize_; }
  float Ascent() const { return ascent_; }          // baseline below the line's top
  float Descent() const { return descent_; }        // bottom of the line below the baseline (positive)
  float LineHeight() const { return lineHeight_; }  // distance between baselines
  // The glyph of cp, rendered once and cached; a character the face lacks gives its missing-glyph box.
  const Glyph& GetGlyph(char32_t cp);
  float Advance(char32_t cp) { return GetGlyph(cp).advance; }
  // Extra spacing between a pair of characters (cached).
  float Kerning(char32_t left, char32_t right);
  // The width of a plain UTF-8 run, kerning included.
  float MeasureWidth(std::string_view utf8);

 protected:
  Font(int pixelSize, float ascent, float descent, float lineHeight)
      : pixelSize_(pixelSize), ascent_(ascent), descent_(descent), lineHeight_(lineHeight) {}
  virtual Glyph RenderGlyph(char32_t cp) = 0;
  virtual float PairKerning(char32_t, char32_t) { return 0; }
  virtual bool HasKerning() const { return false; }

 private:
  int pixelSize_;
  float ascent_, descent_, lineHeight_;
  std::vector<std::unique_ptr<Glyph>> ascii_ = std::vector<std::unique_ptr<Glyph>>(128);
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> others_;
  std::unordered_map<uint64_t, float> kerning_;
};

// A font with metrics proportional to its size that draws nothing: the stand-in for a missing file.
class PlaceholderFont final : public Font {
 public:
  explicit PlaceholderFont(int pixelSize);

 protected:
  Glyph RenderGlyph(char32_t cp) override;
};

class Fonts {
 public:
  // Opens the font file's bytes at a pixel size; returns null (with the reason in *error) if it cannot.
  using Loader = std::function<std::unique_ptr<Font>(const std::shared_ptr<const std::string>& fileBytes,
                                                     int pixelSize, std::string* error)>;
  static void SetLoader(Loader loader);  // the backend's font loader; an empty one removes it
  static bool HasLoader();

  // The font of a family in a style at a pixel size (clamped to 4..512); never null.
  static Font& Get(FontStyle style, int pixelSize, std::string_view family = kDefaultFamily);
  // The file name of a family's face, e.g. "DejaVuSans-Bold.ttf".
  static std::string FileName(std::string_view family, FontStyle style);
  // Registers a family whose faces are files named <prefix>.ttf, <prefix>-Bold.ttf, <prefix>-<italic>.ttf
  // and <prefix>-Bold<italic>.ttf in assets/fonts/ (italic is "Oblique" or "Italic").
  // Built in: "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Condensed" and "DejaVu Sans Mono", also
  // known by the short names "Sans", "Serif", "Condensed" and "Mono".
  static void RegisterFamily(std::string family, std::string filePrefix, std::string italic = "Oblique");
  // The registered name a family name or short name stands for (unknown names are kept as given).
  static std::string Resolve(std::string_view family);
  // True if the last lookup of that face found and opened its file.
  static bool IsLoaded(FontStyle style, std::string_view family = kDefaultFamily);
  static void ClearCache();  // forgets every opened font (fonts handed out before become invalid)
  // Changes whenever the opened fonts are forgotten, so holders of Font pointers know to look again.
  static uint64_t Generation();

  static constexpr std::string_view kDefaultFamily = "DejaVu Sans";
  static constexpr std::string_view kSerif = "DejaVu Serif";
  static constexpr std::string_view kCondensed = "DejaVu Sans Condensed";
  static constexpr std::string_view kMono = "DejaVu Sans Mono";
};

}  // namespace Engine
