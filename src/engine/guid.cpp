/*
 * Makes random GUIDs and converts them to and from hyphenated text. Parse and ToString handle the
 * 16 bytes in the same order, so parsing the printed text gives an equal GUID.
 */
#include "engine/guid.h"

#include "engine/random.h"

namespace Engine {

Guid Guid::NewGuid() {
  std::array<uint8_t, 16> b{};
  for (auto& byte : b) byte = static_cast<uint8_t>(Random::Global().Next32() & 0xff);
  // Keeps the random low half and sets the high one: 0xab becomes 0x4b.
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  // Fixes the top two bits, so 0xff becomes 0xbf.
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return Guid(b);
}

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool IsHyphenPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }
}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::array<uint8_t, 16> b{};
  size_t n = 0;
  for (size_t i = 0; i < 36;) {
    if (IsHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    // The digit groups between hyphens have even lengths, so i + 1 stays inside the 36 characters
    // and exactly 16 bytes are filled.
    int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0 || IsHyphenPosition(i + 1)) return std::nullopt;
    b[n++] = static_cast<uint8_t>(hi * 16 + lo);
    i += 2;
  }
  return Guid(b);
}

std::string Guid::ToString() const {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < 16; ++i) {
    // Bytes 4, 6, 8 and 10 begin at text positions 9, 14, 19 and 24, just after the hyphens.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[bytes_[i] >> 4]);
    out.push_back(digits[bytes_[i] & 0x0f]);
  }
  return out;
}

bool Guid::IsEmpty() const {
  for (auto byte : bytes_)
    if (byte) return false;
  return true;
}

}  // namespace Engine
