// Where local saves live: "SaveData" in the persistent data folder, one folder per user id inside
// it, holding "data.json" (the state) and "meta.json" (its LocalSaveMetadata).
#pragma once

#include <string>
#include <string_view>

#include "engine/files.h"

namespace Tessary::SavePaths {

inline constexpr const char* SAVE_FOLDER_NAME = "SaveData";
inline constexpr const char* DATA_FILE_NAME = "data.json";
inline constexpr const char* META_FILE_NAME = "meta.json";
inline constexpr size_t MAX_FOLDER_NAME_LENGTH = 255;  // bytes in one file name on common file systems

// The save folder: PersistentDataPath()/"SaveData".
Engine::Files::Path SaveFolderPath();
// The folder name for a user id: every character other than an ASCII letter, digit, "-" or "_"
// becomes "_" (one per character, so a multi-byte UTF-8 character gives one "_"); an empty id gives
// "_"; a name longer than 255 bytes is cut and ends in a hash of the whole id, so it stays unique.
// The result always names exactly one folder inside the save folder.
std::string SanitizeUserId(std::string_view userId);
Engine::Files::Path UserFolderPath(std::string_view userId);  // save folder / sanitized id
Engine::Files::Path SaveDataPath(std::string_view userId);    // user folder / "data.json"
Engine::Files::Path MetaDataPath(std::string_view userId);    // user folder / "meta.json"

}  // namespace Tessary::SavePaths
