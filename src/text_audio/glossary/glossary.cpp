/*
 * Reads a glossary from JSON and hands out its terms in key order. Load reads and parses the file,
 * picks the class from the language code and passes the parsed value to ReadJson, which checks its
 * shape and fills the entries. ReadJson reports a wrong shape as a reason string, which Load logs
 * with the file name before it returns null.
 */
#include "text_audio/glossary/glossary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace Brindle {

std::vector<std::string> Glossary::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, entry] : m_entries) keys.push_back(key);
  // Plain string order, so capitals come first: "Zoo" sorts before "apple".
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<std::pair<std::string, Glossary::Entry>> Glossary::Entries() const {
  std::vector<std::pair<std::string, Entry>> entries(m_entries.begin(), m_entries.end());
  // Compares keys only, since Entry has no ordering of its own.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

const Glossary::Entry* Glossary::Get(const std::string& key) const {
  // The pointer leads into the dictionary itself, so don't keep it across a ReadJson, which
  // replaces the contents.
  return m_entries.ContainsKey(key) ? &m_entries.at(key) : nullptr;
}

bool Glossary::ReadJson(const nlohmann::json& json, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!json.is_object()) return fail("the glossary is not a JSON object");
  if (json.contains("languageCode")) {
    if (!json["languageCode"].is_string()) return fail("\"languageCode\" is not a string");
    languageCode = Brindle::LanguageCode(json["languageCode"].get<std::string>());
  }
  if (!json.contains("entries") || !json["entries"].is_object()) return fail("\"entries\" is missing or not an object");
  // Filled aside and moved in only after the last entry passes, so a bad entry halfway leaves the
  // earlier terms in place.
  StringEntryDictionary entries;
  for (const auto& [key, value] : json["entries"].items()) {
    if (!value.is_object()) return fail("the entry \"" + key + "\" is not an object");
    Entry entry;
    // Both fields may be absent and then stay empty, but one present with the wrong type, null
    // included, rejects the whole glossary.
    if (value.contains("Terms")) {
      if (!value["Terms"].is_array()) return fail("the \"Terms\" of \"" + key + "\" are not a list");
      for (const auto& term : value["Terms"]) {
        if (!term.is_string()) return fail("a term of \"" + key + "\" is not a string");
        entry.Terms.push_back(term.get<std::string>());
      }
    }
    if (value.contains("Definition")) {
      if (!value["Definition"].is_string()) return fail("the \"Definition\" of \"" + key + "\" is not a string");
      entry.Definition = value["Definition"].get<std::string>();
    }
    entries[key] = std::move(entry);
  }
  m_entries = std::move(entries);
  return true;
}

std::shared_ptr<Glossary> Glossary::Load(const std::filesystem::path& path) {
  std::filesystem::path full = path.is_absolute() ? path : Engine::Files::ReadOnlyDataPath() / path;
  std::string error;
  auto text = Engine::Files::ReadAllText(full, &error);
  if (!text) {
    Engine::Log::Error("Cannot read the glossary " + full.string() + ": " + error, "Glossary");
    return nullptr;
  }
  // The false turns exceptions off: broken JSON comes back as a discarded value.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Engine::Log::Error("The glossary " + full.string() + " is not valid JSON", "Glossary");
    return nullptr;
  }
  // The class has to be settled before ReadJson fills the object. Only exactly "es" matches;
  // "es-MX" gives a plain Glossary.
  bool spanish = json.is_object() && json.value("languageCode", std::string()) == "es";
  std::shared_ptr<Glossary> glossary = spanish ? std::make_shared<GlossaryES>() : std::make_shared<Glossary>();
  if (!glossary->ReadJson(json, &error)) {
    Engine::Log::Error("The glossary " + full.string() + " is broken: " + error, "Glossary");
    return nullptr;
  }
  return glossary;
}

}  // namespace Brindle
