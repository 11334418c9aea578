// The file layer: the persistent and read-only data folders, and whole-file atomic reads and writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Files {

using Path = std::filesystem::path;

// The player's own data folder: $XDG_DATA_HOME/vantor, else ~/.local/share/vantor, unless overridden.
Path PersistentDataPath();
void SetPersistentDataPath(const Path& path);
// The installed, read-only data (the game's assets): $VANTOR_ASSETS, else ./assets, unless overridden.
Path ReadOnlyDataPath();
void SetReadOnlyDataPath(const Path& path);

// Whole file as bytes; nullopt (with the reason in *error) when it cannot be read.
std::optional<std::string> ReadAllText(const Path& path, std::string* error = nullptr);
// Replaces the file whole: writes a temporary file beside it, flushes it to disk and renames it over
// the old one, so a crash at any point leaves either the old or the new content. Creates no folders.
bool WriteAllText(const Path& path, std::string_view text, std::string* error = nullptr);

bool Exists(const Path& path);           // a file or folder is there
bool IsFile(const Path& path);           // a regular file is there
bool IsDirectory(const Path& path);      // a folder is there
bool CreateDirectories(const Path& path, std::string* error = nullptr);  // with missing parents
bool Delete(const Path& path, std::string* error = nullptr);             // a file; true if it is gone
bool Rename(const Path& from, const Path& to, std::string* error = nullptr);
// Regular files directly inside folder (optionally only those ending in extension, e.g. ".json"),
// sorted by name; empty when the folder does not exist.
std::vector<Path> ListFiles(const Path& folder, std::string_view extension = {});

}  // namespace Engine::Files
