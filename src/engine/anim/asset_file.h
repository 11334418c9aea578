// Reading the JSON asset files of the animation module (animators, timelines).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::Anim {

// Where an asset named by a path relative to the read-only data folder lies (absolute paths stay).
std::filesystem::path AssetPath(const std::filesystem::path& path);

// The file's JSON, or nullopt after an error line "<Kind> file '<path>' cannot be read: …" or
// "… is not valid JSON" (kind is e.g. "Animator").
std::optional<nlohmann::json> ReadAssetJson(const std::filesystem::path& full, std::string_view kind);

}  // namespace Engine::Anim
