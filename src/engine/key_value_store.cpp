/*
 * Holds string, int and float values in a map in memory and mirrors them to a file with one JSON
 * object. The getters, setters and Save go through EnsureLoaded first, which reads the file once
 * at most. Setters and deletions change only the map; Save writes the whole map back. Nothing is
 * converted between types: asking for another type than the stored one gives the default.
 */
#include "engine/key_value_store.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace Engine {

KeyValueStore& KeyValueStore::Default() {
  static std::unique_ptr<KeyValueStore> store;
  auto file = Files::PersistentDataPath() / "prefs.json";
  // A changed folder destroys the old store with its unsaved values, and references from earlier
  // calls end with it.
  if (!store || store->File() != file) store = std::make_unique<KeyValueStore>(file);
  return *store;
}

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {}

void KeyValueStore::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing or damaged file is not tried again and the store starts
  // empty.
  loaded_ = true;
  if (!Files::IsFile(file_)) return;
  auto text = Files::ReadAllText(file_);
  // The false turns exceptions off: bad JSON or empty text gives a discarded value, which is not
  // an object.
  auto doc = nlohmann::json::parse(text.value_or(""), nullptr, false);
  if (!doc.is_object()) {
    // Moving the file keeps its content from being overwritten by the next Save.
    auto aside = file_;
    aside += ".damaged";
    Files::Rename(file_, aside);
    Log::Warning("The key-value store " + file_.string() + " could not be read; it was moved aside");
    return;
  }
  for (auto& [key, value] : doc.items()) {
    // The integer test must precede is_number, which also holds for integers. Entries of other
    // types are skipped.
    if (value.is_string()) values_[key] = value.get<std::string>();
    else if (value.is_number_integer()) values_[key] = value.get<int>();
    else if (value.is_number()) values_[key] = value.get<float>();
  }
}

bool KeyValueStore::HasKey(const std::string& key) {
  EnsureLoaded();
  return values_.count(key) > 0;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}
int KeyValueStore::GetInt(const std::string& key, int defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}
float KeyValueStore::GetFloat(const std::string& key, float defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  values_[key] = value;
}
void KeyValueStore::SetInt(const std::string& key, int value) {
  EnsureLoaded();
  values_[key] = value;
}
void KeyValueStore::SetFloat(const std::string& key, float value) {
  EnsureLoaded();
  values_[key] = value;
}
void KeyValueStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  values_.erase(key);
}
void KeyValueStore::DeleteAll() {
  // Counts as loaded without reading, so a later call cannot bring the file's old values back.
  loaded_ = true;
  values_.clear();
}

bool KeyValueStore::Save() {
  EnsureLoaded();
  nlohmann::json doc = nlohmann::json::object();
  for (auto& entry : values_) std::visit([&](auto& v) { doc[entry.first] = v; }, entry.second);
  std::string error;
  // The replace handler writes invalid UTF-8 as a replacement character, where dump would
  // otherwise throw.
  if (!Files::CreateDirectories(file_.parent_path(), &error) ||
      !Files::WriteAllText(file_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error)) {
    Log::Error("The key-value store could not be saved: " + error);
    return false;
  }
  return true;
}

}  // namespace Engine
