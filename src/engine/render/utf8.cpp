/*
 * Decodes and encodes UTF-8 one code point at a time. Next always moves forward by at least one
 * byte, even on invalid input, so the loops in Length, OffsetOf and Sanitize end. They all step
 * through it and so agree on what counts as one character.
 */
#include "engine/render/utf8.h"

namespace Engine::Utf8 {

// pos must be below text.size(), because the first byte is read unchecked.
char32_t Next(std::string_view text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text costs one byte.
  if (extra < 0 || pos + static_cast<size_t>(extra) >= text.size()) {
    ++pos;
    return kReplacement;
  }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = byte(pos + k);
    if ((d & 0xC0) != 0x80) {
      // Stops at the byte that broke the sequence so it is decoded next: C3 41 gives kReplacement,
      // then 'A'.
      pos += k;
      return kReplacement;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  pos += extra + 1;
  // Rejects overlong forms, such as C0 80 for 0, and surrogates.
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t Length(std::string_view text) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
  return n;
}

size_t OffsetOf(std::string_view text, size_t index) {
  size_t pos = 0;
  for (size_t n = 0; n < index && pos < text.size(); ++n) Next(text, pos);
  return pos;
}

std::string Sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) Append(out, Next(text, pos));
  return out;
}

}  // namespace Engine::Utf8
