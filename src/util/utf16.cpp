/*
 * Decodes one UTF-8 sequence per turn of the loop: the lead byte sets the length and the smallest
 * code allowed, continuation bytes add six bits each, and the checked code is written as one or
 * two units.
 */
#include "util/utf16.h"

#include <cstdint>

namespace Brindle {

std::u16string ToUtf16(std::string_view utf8) {
  constexpr char16_t Replacement = 0xFFFD;
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  auto byte = [&](size_t at) { return static_cast<uint8_t>(utf8[at]); };
  auto isContinuation = [&](size_t at) { return at < n && (byte(at) & 0xC0) == 0x80; };
  while (i < n) {
    uint8_t lead = byte(i);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    uint32_t code = 0, minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07, minimum = 0x10000;
    }
    int taken = 1;
    bool valid = length > 0;
    for (; valid && taken < length; ++taken) {
      if (!isContinuation(i + taken)) {
        valid = false;
        break;
      }
      code = (code << 6) | (byte(i + taken) & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80 (code 0, minimum 0x800), and surrogate codes.
    if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(Replacement);
      // For E2 82 41, taken stops at 2, so 41 is decoded next as "A".
      i += taken;  // skip the lead and the continuation bytes that belonged to it
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

}  // namespace Brindle
