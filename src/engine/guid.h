// 128-bit GUIDs, written as 36-character lower-case hyphenated text.
#pragma once

#include <array>
#include <compare>
#include <cstring>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Guid {
 public:
  Guid() = default;                          // the all-zero GUID
  explicit Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

  static Guid NewGuid();                      // a random version-4 GUID from the engine's random source
  static std::optional<Guid> Parse(std::string_view text);  // accepts 36-character hyphenated text, any case
  static Guid Empty() { return Guid(); }

  std::string ToString() const;               // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case
  bool IsEmpty() const;
  const std::array<uint8_t, 16>& Bytes() const { return bytes_; }

  friend bool operator==(const Guid&, const Guid&) = default;
  // Byte by byte, as unsigned values (written out: libc++ 14 has no <=> for std::array).
  friend std::strong_ordering operator<=>(const Guid& a, const Guid& b) {
    return std::memcmp(a.bytes_.data(), b.bytes_.data(), a.bytes_.size()) <=> 0;
  }

 private:
  std::array<uint8_t, 16> bytes_{};
};

}  // namespace Engine
