/*
 * Splits a configuration text into two optional JSON strings. Load reads the file and passes its
 * text to Parse, which takes out the two members through Member. Failures leave as
 * std::runtime_error, with the path put in front by Load.
 */
#include "services/config_file.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/files.h"

namespace Tessary {

namespace {
std::optional<std::string> Member(const nlohmann::json& json, const char* name) {
  auto it = json.find(name);
  // An explicit null counts as absent: {"api": null} gives the same result as {}.
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_object()) throw std::runtime_error(std::string("\"") + name + "\" must be a JSON object");
  return it->dump();
}
}  // namespace

ServiceConfigFile ServiceConfigFile::Parse(const std::string& text) {
  // With false the parser returns a discarded value instead of throwing its own exception type,
  // which Load's catch would not match.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error("the configuration is not a JSON object");
  ServiceConfigFile file;
  file.ApiConfig = Member(json, "api");
  file.GameConfig = Member(json, "game");
  return file;
}

ServiceConfigFile ServiceConfigFile::Load(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = Engine::Files::ReadAllText(path, &error);
  if (!text) throw std::runtime_error("Cannot read the configuration file " + path.string() + ": " + error);
  try {
    return Parse(*text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("Configuration file " + path.string() + ": " + e.what());
  }
}

}  // namespace Tessary
