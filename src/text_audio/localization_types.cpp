/*
 * Builds language codes and text keys, hashing each text once on construction.
 */
#include "text_audio/localization_types.h"

#include <cctype>

#include "util/fnv_hash.h"

namespace Brindle {

// m_value is declared before m_hash, so the hash reads the text already moved in.
LanguageCode::LanguageCode(std::string value)
    : m_value(std::move(value)), m_hash(static_cast<int32_t>(FNVHash(m_value))) {}

LanguageCode LanguageCode::FromCulture(std::string_view cultureName) {
  std::string code;
  // Copying stops at the first separator: "es-MX" gives "es".
  for (char c : cultureName) {
    if (c == '-' || c == '_') break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return LanguageCode(code);
}

LocalizationKey::LocalizationKey(std::string value)
    : m_value(std::move(value)), m_hash(static_cast<int32_t>(FNVHash(m_value))) {}

}  // namespace Brindle
