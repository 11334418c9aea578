/*
 * Loads a string table from JSON and looks texts up by key. Load reads and parses the file, then
 * FromJson checks its shape and fills the table through Set. m_entries keeps the pairs in
 * insertion order and m_index maps each key to its position there, so the two must change
 * together.
 */
#include "text_audio/localization_language.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace Brindle {

// The result points into m_entries; adding a key can move the entries and leave the pointer
// dangling.
const std::string* LocalizationLanguage::Find(const std::string& key) const {
  auto it = m_index.find(key);
  return it == m_index.end() ? nullptr : &m_entries[it->second].second;
}

const std::string& LocalizationLanguage::operator[](const std::string& key) const {
  if (auto* text = Find(key)) return *text;
  throw std::out_of_range("The given key '" + key + "' was not present in the dictionary.");
}

void LocalizationLanguage::Set(const std::string& key, std::string text) {
  if (auto it = m_index.find(key); it != m_index.end()) {
    // Replacing in place keeps the entry's position, so its number in m_index stays right.
    m_entries[it->second].second = std::move(text);
    return;
  }
  // The size before the append is the new entry's position: the first key gets 0, the second 1.
  m_index[key] = m_entries.size();
  m_entries.emplace_back(key, std::move(text));
}

std::string LocalizationLanguage::GetWithoutProcessing(const LocalizationKey& key) const {
  const std::string* text = Find(key.ToString());
  if (!text || text->empty()) return "<" + key.ToString() + ">";
  return *text;
}

std::string LocalizationLanguage::Get(const LocalizationKey& key) const {
  const std::string* stored = Find(key.ToString());
  if (!stored || stored->empty()) return "<" + key.ToString() + ">";
  // Missing and empty entries have already returned, so the by-key hook cannot supply a text for
  // them.
  std::string text = OnGetPostProcessingByKey ? OnGetPostProcessingByKey(key) : *stored;
  // Each hook receives the previous hook's result, so their order matters.
  for (auto& process : OnGetPostProcessingByValue)
    if (process) text = process(key, text);
  return text;
}

std::optional<LocalizationLanguage> LocalizationLanguage::FromJson(const nlohmann::json& json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LocalizationLanguage> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!json.is_object()) return fail("a string table must be an object");
  auto code = json.find("languageCode");
  if (code == json.end() || !code->is_string()) return fail("\"languageCode\" must be a string");
  auto entries = json.find("entries");
  if (entries == json.end() || !entries->is_object()) return fail("\"entries\" must be an object of texts");
  LocalizationLanguage language(LanguageCode(code->get<std::string>()));
  for (auto& [key, text] : entries->items()) {
    // One entry that is not a string rejects the whole table; no partly filled one is returned.
    if (!text.is_string()) return fail("the entry \"" + key + "\" is not a text");
    language.Set(key, text.get<std::string>());
  }
  return language;
}

std::shared_ptr<LocalizationLanguage> LocalizationLanguage::Load(const std::filesystem::path& path) {
  auto full = path.is_absolute() ? path : Engine::Files::ReadOnlyDataPath() / path;
  std::string why;
  auto text = Engine::Files::ReadAllText(full, &why);
  if (!text) {
    Engine::Log::Error("String table '" + full.string() + "' cannot be read: " + why);
    return nullptr;
  }
  // The false argument turns parse exceptions off, so bad JSON comes back as a discarded value.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Engine::Log::Error("String table '" + full.string() + "' is not valid JSON");
    return nullptr;
  }
  auto language = FromJson(json, &why);
  if (!language) {
    Engine::Log::Error("String table '" + full.string() + "' is not a valid table: " + why);
    return nullptr;
  }
  return std::make_shared<LocalizationLanguage>(std::move(*language));
}

}  // namespace Brindle
