/*
 * Converts bytes to padded Base64 and back by packing each group of three bytes into a 24-bit
 * number that is read as four 6-bit digits. Value is the inverse of kAlphabet, and Decode rejects
 * the whole text at the first group that does not fit.
 */
#include "engine/base64.h"

#include <cstdint>

namespace Engine::Base64 {

namespace {
const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes take 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The uint8_t casts stop bytes above 127 from sign-extending over their neighbours.
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
    out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::optional<std::string> Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int a = Value(text[i]), b = Value(text[i + 1]);
    // -2 marks padding, accepted only in the last group, while -1 marks a character outside the
    // alphabet.
    int c = (last && text[i + 2] == '=') ? -2 : Value(text[i + 2]);
    int d = (last && text[i + 3] == '=') ? -2 : Value(text[i + 3]);
    // Padding in third place requires padding in fourth. "TQ==" passes and yields the single byte
    // "M".
    if (a < 0 || b < 0 || c == -1 || d == -1 || (c == -2 && d != -2)) return std::nullopt;
    uint32_t v = (a << 18) | (b << 12) | ((c < 0 ? 0 : c) << 6) | (d < 0 ? 0 : d);
    out.push_back(char(v >> 16));
    if (c >= 0) out.push_back(char((v >> 8) & 0xff));
    if (d >= 0) out.push_back(char(v & 0xff));
  }
  return out;
}

}  // namespace Engine::Base64
