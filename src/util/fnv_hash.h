// FNVHash: the 32-bit FNV-1 hash of a string over its UTF-16 code units (multiply by the prime, then
// XOR the whole 16-bit unit). A hash equals another hash, a string with the same hash, and an unsigned
// number with the same value; it is written to JSON as that unsigned number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Brindle {

class FNVHash {
 public:
  static constexpr uint32_t PRIME = 16777619u;
  static constexpr uint32_t OFFSET = 2166136261u;

  constexpr FNVHash() = default;                          // the hash of the empty string
  constexpr explicit FNVHash(uint32_t hash) : m_hash(hash) {}
  explicit FNVHash(std::string_view utf8);                // hashes the UTF-16 form of UTF-8 text
  explicit FNVHash(const char* utf8) : FNVHash(std::string_view(utf8 ? utf8 : "")) {}
  constexpr explicit FNVHash(std::u16string_view units) : m_hash(Compute(units)) {}

  static const FNVHash Null;  // the hash of the empty string (OFFSET)

  static constexpr uint32_t Compute(std::u16string_view units) {  // the hash value of UTF-16 code units
    uint32_t h = OFFSET;
    for (char16_t unit : units) {
      h *= PRIME;
      h ^= static_cast<uint32_t>(unit);
    }
    return h;
  }

  constexpr uint32_t Value() const { return m_hash; }  // the 32-bit hash
  constexpr explicit operator uint32_t() const { return m_hash; }
  constexpr explicit operator int32_t() const { return static_cast<int32_t>(m_hash); }  // same bits
  std::string ToString() const { return std::to_string(m_hash); }  // the decimal unsigned value

  // Equal to a hash, a number or a string with the same 32-bit value.
  friend constexpr bool operator==(FNVHash a, FNVHash b) { return a.m_hash == b.m_hash; }
  friend constexpr bool operator==(FNVHash a, uint32_t value) { return a.m_hash == value; }
  friend bool operator==(FNVHash a, std::string_view utf8) { return a == FNVHash(utf8); }
  friend bool operator==(FNVHash a, const char* utf8) { return a == FNVHash(utf8); }

 private:
  uint32_t m_hash = OFFSET;
};

inline constexpr FNVHash FNVHash::Null{};

void to_json(nlohmann::json& json, const FNVHash& hash);    // as the unsigned number
void from_json(const nlohmann::json& json, FNVHash& hash);  // from an unsigned 32-bit number

}  // namespace Brindle

template <>
struct std::hash<Brindle::FNVHash> {
  size_t operator()(Brindle::FNVHash hash) const noexcept { return hash.Value(); }
};
