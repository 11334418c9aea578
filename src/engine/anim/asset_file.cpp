/*
 * Resolves asset paths and parses the files as JSON, turning a failed read or parse into a log
 * line and an empty result.
 */
#include "engine/anim/asset_file.h"

#include "engine/files.h"
#include "engine/log.h"

namespace Engine::Anim {

std::filesystem::path AssetPath(const std::filesystem::path& path) {
  return path.is_absolute() ? path : Files::ReadOnlyDataPath() / path;
}

std::optional<nlohmann::json> ReadAssetJson(const std::filesystem::path& full, std::string_view kind) {
  std::string why;
  auto text = Files::ReadAllText(full, &why);
  if (!text) {
    Log::Error(std::string(kind) + " file '" + full.string() + "' cannot be read: " + why);
    return std::nullopt;
  }
  // The false turns off parse exceptions; bad text gives a discarded value instead, which is
  // tested next.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    Log::Error(std::string(kind) + " file '" + full.string() + "' is not valid JSON");
    return std::nullopt;
  }
  return json;
}

}  // namespace Engine::Anim
