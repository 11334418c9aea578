/*
 * Caches rendered glyphs and pair kerning per font, and hands out fonts by family, style and size
 * from one process-wide registry. Fonts::Get turns a request into a file name and then a
 * name-plus-size key; on a miss the file's bytes go to the installed loader, and the result, or a
 * placeholder, is stored under that key. Failures are remembered as well, so a face is not tried
 * again at a cached size until ClearCache drops everything and raises the generation. Lookups
 * write to these caches without a lock, so calls from several threads must not overlap.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/render/utf8.h"

namespace Engine {

// ---- Font ----

const Glyph& Font::GetGlyph(char32_t cp) {
  std::unique_ptr<Glyph>* slot;
  if (cp < 128) slot = &ascii_[cp];
  else slot = &others_[cp];
  // A null slot means "not rendered yet". The glyph lives on the heap, so the returned reference
  // holds for the font's lifetime, even as others_ grows.
  if (!*slot) *slot = std::make_unique<Glyph>(RenderGlyph(cp));
  return **slot;
}

float Font::Kerning(char32_t left, char32_t right) {
  if (!HasKerning()) return 0;
  // The left character fills the upper 32 bits and the right one the lower, so "AV" and "VA" are
  // separate entries. A result of 0 is cached as well.
  uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto it = kerning_.find(key);
  if (it != kerning_.end()) return it->second;
  return kerning_[key] = PairKerning(left, right);
}

float Font::MeasureWidth(std::string_view utf8) {
  float w = 0;
  char32_t prev = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = Utf8::Next(utf8, pos);
    // A prev of 0 means there is no left neighbour yet, so the first character gets no kerning.
    // Measuring also renders uncached glyphs, because Advance goes through GetGlyph.
    if (prev) w += Kerning(prev, cp);
    w += Advance(cp);
    prev = cp;
  }
  return w;
}

// At size 20 this gives an ascent of 19 (18.6), a descent of 5 (4.8) and a line height of 23
// (23.4).
PlaceholderFont::PlaceholderFont(int pixelSize)
    : Font(pixelSize, std::round(pixelSize * 0.93f), std::round(pixelSize * 0.24f), std::round(pixelSize * 1.17f)) {}

// Width, height and coverage stay empty, so only the pen moves: at size 20 by 6 for a space and by
// 12 for other characters.
Glyph PlaceholderFont::RenderGlyph(char32_t cp) {
  Glyph g;
  g.advance = std::round(PixelSize() * (cp == ' ' ? 0.32f : 0.6f));
  return g;
}

// ---- Fonts ----

namespace {

// tried with null bytes records a failed read. The bytes are shared so that one buffer can serve
// the face at several sizes.
struct FaceFile {
  bool tried = false;
  std::shared_ptr<const std::string> bytes;  // null when the file could not be read
  std::string path;
};

struct FamilyFiles {
  std::string prefix;
  std::string italic;
};

struct Registry {
  Fonts::Loader loader;
  std::map<std::string, FamilyFiles, std::less<>> families{
      {std::string(Fonts::kDefaultFamily), {"DejaVuSans", "Oblique"}},
      {std::string(Fonts::kSerif), {"DejaVuSerif", "Italic"}},
      {std::string(Fonts::kCondensed), {"DejaVuSansCondensed", "Oblique"}},
      {std::string(Fonts::kMono), {"DejaVuSansMono", "Oblique"}},
  };
  std::map<std::string, std::string, std::less<>> aliases{
      {"Sans", std::string(Fonts::kDefaultFamily)}, {"Serif", std::string(Fonts::kSerif)},
      {"Condensed", std::string(Fonts::kCondensed)}, {"Sans Condensed", std::string(Fonts::kCondensed)},
      {"Mono", std::string(Fonts::kMono)},           {"Sans Mono", std::string(Fonts::kMono)},
  };
  std::map<std::string, FaceFile> files;                     // by file name
  std::map<std::string, std::unique_ptr<Font>> fonts;        // by file name + size
  std::map<std::string, bool> loaded;                        // by file name: opened successfully
  std::map<std::string, bool> reported;                      // by file name: failure logged
  uint64_t generation = 0;
};

// Built on first use, so it is ready even when called from another static initialiser.
Registry& Reg() {
  static Registry r;
  return r;
}

constexpr const char* kSystemDejaVu = "/usr/share/fonts/truetype/dejavu";

FaceFile& ReadFace(const std::string& fileName, bool systemFallback) {
  FaceFile& face = Reg().files[fileName];
  if (face.tried) return face;
  // Set before reading, so that a failure counts as an attempt too. If both places fail, path
  // still names the one in the data folder, which is what the error reports.
  face.tried = true;
  Files::Path primary = Files::ReadOnlyDataPath() / "fonts" / fileName;
  face.path = primary.string();
  std::string error;
  if (auto bytes = Files::ReadAllText(primary, &error)) {
    face.bytes = std::make_shared<const std::string>(std::move(*bytes));
    return face;
  }
  if (systemFallback) {
    Files::Path system = Files::Path(kSystemDejaVu) / fileName;
    if (auto bytes = Files::ReadAllText(system)) {
      face.path = system.string();
      face.bytes = std::make_shared<const std::string>(std::move(*bytes));
    }
  }
  return face;
}

// The first failure of a file name is the one logged; later ones, even for another reason, stay
// silent until ClearCache.
void ReportOnce(const std::string& fileName, const std::string& message) {
  auto& reported = Reg().reported[fileName];
  if (reported) return;
  reported = true;
  Log::Error(message, "Fonts");
}

}  // namespace

void Fonts::SetLoader(Loader loader) {
  Reg().loader = std::move(loader);
  // Fonts from the previous loader, and placeholders made while there was none, must not be served
  // any more.
  ClearCache();
}

bool Fonts::HasLoader() { return static_cast<bool>(Reg().loader); }

std::string Fonts::Resolve(std::string_view family) {
  auto& aliases = Reg().aliases;
  auto it = aliases.find(family);
  return it != aliases.end() ? it->second : std::string(family);
}

std::string Fonts::FileName(std::string_view family, FontStyle style) {
  auto& families = Reg().families;
  auto it = families.find(Resolve(family));
  // An unregistered family serves as its own file prefix: "Foo" in bold italic gives
  // "Foo-BoldOblique.ttf".
  std::string prefix = it != families.end() ? it->second.prefix : std::string(family);
  std::string italic = it != families.end() ? it->second.italic : "Oblique";
  std::string suffix = style.bold && style.italic ? "-Bold" + italic : style.bold ? "-Bold" : style.italic ? "-" + italic : "";
  return prefix + suffix + ".ttf";
}

void Fonts::RegisterFamily(std::string family, std::string filePrefix, std::string italic) {
  Reg().families[std::move(family)] = {std::move(filePrefix), std::move(italic)};
}

bool Fonts::IsLoaded(FontStyle style, std::string_view family) {
  auto& loaded = Reg().loaded;
  // Reads what Get last recorded and opens nothing itself, so a face that was not requested gives
  // false.
  auto it = loaded.find(FileName(family, style));
  return it != loaded.end() && it->second;
}

Font& Fonts::Get(FontStyle style, int pixelSize, std::string_view family) {
  // Clamped before the key is built, so sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  Registry& reg = Reg();
  std::string fileName = FileName(family, style);
  std::string key = fileName + "@" + std::to_string(pixelSize);
  auto it = reg.fonts.find(key);
  if (it != reg.fonts.end()) return *it->second;

  std::unique_ptr<Font> font;
  if (!reg.loader) {
    ReportOnce(fileName, "No font loader is installed; text in " + fileName + " is laid out but not drawn");
  } else {
    // Only file names that begin with "DejaVu" may fall back to the system folder.
    FaceFile& face = ReadFace(fileName, fileName.rfind("DejaVu", 0) == 0);
    if (!face.bytes) {
      ReportOnce(fileName, "Font file not found: " + face.path);
    } else {
      std::string error;
      font = reg.loader(face.bytes, pixelSize, &error);
      if (!font) ReportOnce(fileName, "Font file could not be opened: " + face.path + " (" + error + ")");
    }
  }
  // One flag serves all sizes of a file, so the latest size opened decides it.
  reg.loaded[fileName] = font != nullptr;
  if (!font) font = std::make_unique<PlaceholderFont>(pixelSize);
  return *(reg.fonts[key] = std::move(font));
}

uint64_t Fonts::Generation() { return Reg().generation; }

void Fonts::ClearCache() {
  Registry& reg = Reg();
  // Tells holders that their Font pointers are about to dangle. The loader, families and aliases
  // are kept.
  ++reg.generation;
  reg.fonts.clear();
  reg.files.clear();
  reg.loaded.clear();
  reg.reported.clear();
}

}  // namespace Engine
