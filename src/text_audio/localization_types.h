// Small value types of localization: language codes ("en", "es") and path-like text keys
// ("UI/Settings/ExitConfirm/LoggedIn"). Both compare by a 32-bit hash of their text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Brindle {

class LanguageCode {
 public:
  LanguageCode() : LanguageCode("en") {}
  LanguageCode(std::string value);
  LanguageCode(const char* value) : LanguageCode(std::string(value ? value : "")) {}
  // The code of a culture name such as "es-MX" or "en_US": its two-letter language name, lower case.
  static LanguageCode FromCulture(std::string_view cultureName);

  const std::string& ToString() const { return m_value; }
  operator const std::string&() const { return m_value; }
  int32_t GetHashCode() const { return m_hash; }
  friend bool operator==(const LanguageCode& a, const LanguageCode& b) { return a.m_hash == b.m_hash; }

 private:
  std::string m_value;
  int32_t m_hash;
};

class LocalizationKey {
 public:
  LocalizationKey() : LocalizationKey(std::string()) {}
  LocalizationKey(std::string value);
  LocalizationKey(const char* value) : LocalizationKey(std::string(value ? value : "")) {}

  static const LocalizationKey Empty;  // the key of the empty string: no localized text

  const std::string& ToString() const { return m_value; }
  operator const std::string&() const { return m_value; }
  bool IsEmpty() const { return m_value.empty(); }
  int32_t GetHashCode() const { return m_hash; }
  friend bool operator==(const LocalizationKey& a, const LocalizationKey& b) { return a.m_hash == b.m_hash; }

 private:
  std::string m_value;
  int32_t m_hash;
};

inline const LocalizationKey LocalizationKey::Empty{};

}  // namespace Brindle

template <>
struct std::hash<Brindle::LocalizationKey> {
  size_t operator()(const Brindle::LocalizationKey& k) const noexcept { return static_cast<uint32_t>(k.GetHashCode()); }
};
template <>
struct std::hash<Brindle::LanguageCode> {
  size_t operator()(const Brindle::LanguageCode& c) const noexcept { return static_cast<uint32_t>(c.GetHashCode()); }
};
