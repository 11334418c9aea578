// LocalizationLanguage: one language's table of texts by key, read from assets/strings/<code>.json
// ({"languageCode": "en", "entries": {key: text}}). Get shows a missing or empty entry as "<key>",
// so untranslated text is visible on screen and nothing fails.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "text_audio/localization_types.h"

namespace Brindle {

class LocalizationLanguage {
 public:
  LocalizationLanguage() = default;
  explicit LocalizationLanguage(LanguageCode code) : m_languageCode(std::move(code)) {}

  // Replaces the stored text when installed (nobody installs it in this game; an extension point).
  std::function<std::string(const LocalizationKey&)> OnGetPostProcessingByKey;
  // Applied in order to the text Get returns.
  std::vector<std::function<std::string(const LocalizationKey&, const std::string&)>> OnGetPostProcessingByValue;

  const LanguageCode& GetLanguageCode() const { return m_languageCode; }
  // The (key, text) pairs in the order they were added (a file's entries in key order).
  const std::vector<std::pair<std::string, std::string>>& Keys() const { return m_entries; }
  bool Contains(const std::string& key) const { return m_index.count(key) > 0; }
  // The stored text; throws std::out_of_range for a key the table does not hold.
  const std::string& operator[](const std::string& key) const;
  void Set(const std::string& key, std::string text);  // adds or replaces an entry

  // The text for display: "<" + key + ">" when missing or empty, else the stored text after the hooks.
  std::string Get(const LocalizationKey& key) const;
  std::string Get(const std::string& key) const { return Get(LocalizationKey(key)); }
  std::string Get(const char* key) const { return Get(LocalizationKey(key)); }
  // "<" + key + ">" when missing or empty, else the stored text without the hooks.
  std::string GetWithoutProcessing(const LocalizationKey& key) const;

  // A table from its file form; nullopt (with the reason) when the shape is wrong.
  static std::optional<LocalizationLanguage> FromJson(const nlohmann::json& json, std::string* error = nullptr);
  // Reads a table (relative paths inside the read-only data folder); null, with an error logged
  // naming the file, when it is missing or does not parse.
  static std::shared_ptr<LocalizationLanguage> Load(const std::filesystem::path& path);

 private:
  const std::string* Find(const std::string& key) const;
  LanguageCode m_languageCode{"en"};
  std::vector<std::pair<std::string, std::string>> m_entries;
  std::unordered_map<std::string, size_t> m_index;
};

using LanguagePtr = std::shared_ptr<LocalizationLanguage>;

}  // namespace Brindle
