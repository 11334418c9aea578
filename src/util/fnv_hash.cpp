/*
 * Hashes UTF-8 text by way of UTF-16 and converts hashes to and from JSON numbers, throwing on a
 * value that a hash cannot hold.
 */
#include "util/fnv_hash.h"

#include <nlohmann/json.hpp>

#include "util/utf16.h"

namespace Brindle {

FNVHash::FNVHash(std::string_view utf8) : m_hash(Compute(ToUtf16(utf8))) {}

void to_json(nlohmann::json& json, const FNVHash& hash) { json = hash.Value(); }

void from_json(const nlohmann::json& json, FNVHash& hash) {
  // A JSON value built from an int is held as signed, so non-negative signed numbers pass too.
  if (!json.is_number_unsigned() && !(json.is_number_integer() && json.get<int64_t>() >= 0))
    throw nlohmann::json::type_error::create(302, "an FNVHash is stored as an unsigned number", &json);
  // Read in 64 bits so that 4294967296 is rejected below; cast straight to 32 bits it would become
  // 0.
  uint64_t value = json.get<uint64_t>();
  if (value > UINT32_MAX)
    throw nlohmann::json::out_of_range::create(406, "an FNVHash does not fit in 32 bits", &json);
  hash = FNVHash(static_cast<uint32_t>(value));
}

}  // namespace Brindle
