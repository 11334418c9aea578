// The persistent key-value store: small named values kept in one file of the persistent data folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

class KeyValueStore {
 public:
  // The store of the current persistent data folder ("prefs.json" in it), loaded on first use.
  // Changing the persistent data folder replaces it: call Default() again rather than keeping it.
  static KeyValueStore& Default();
  explicit KeyValueStore(std::filesystem::path file);

  bool HasKey(const std::string& key);
  std::string GetString(const std::string& key, const std::string& defaultValue = "");
  int GetInt(const std::string& key, int defaultValue = 0);
  float GetFloat(const std::string& key, float defaultValue = 0);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  bool Save();  // writes the store to disk now (atomically); changes are otherwise kept in memory
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<std::string, int, float>;
  void EnsureLoaded();
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool loaded_ = false;
};

}  // namespace Engine
