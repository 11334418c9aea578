// The file layer: the persistent and read-only data folders, and whole-file atomic reads and writes.
//
// Durability: WriteAllText is on disk when it returns (it survives a power cut); WriteAllTextUnsynced
// survives the process being killed at once, and SyncFile makes it survive a power cut later; a
// writer of several files uses WriteDurable for each and one SyncFolder for all of them.
#pragma once

#include <filesystem>
#include <functional>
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

// Whole file as bytes, read with one sized read; nullopt (with the reason in *error) when it cannot be
// read, a folder or anything else that is not a regular file included. Never throws.
std::optional<std::string> ReadAllText(const Path& path, std::string* error = nullptr);
// Replaces the file whole: writes a temporary file beside it, flushes it to disk and renames it over
// the old one, so a crash at any point leaves either the old or the new content. Creates no folders.
bool WriteAllText(const Path& path, std::string_view text, std::string* error = nullptr);
// The same replacement without flushing to disk: the old or the new content survives the process
// being killed at any point; SyncFile later makes the new content survive a power cut too.
bool WriteAllTextUnsynced(const Path& path, std::string_view text, std::string* error = nullptr);
// Flushes a file and then its folder to disk; false (with the reason) when the file cannot be opened.
bool SyncFile(const Path& path, std::string* error = nullptr);
// Creates or truncates the file in place, writes the text and flushes the file (not its folder) to
// disk. For files that a later rename publishes; SyncFolder then makes the renames durable.
bool WriteDurable(const Path& path, std::string_view text, std::string* error = nullptr);
// Flushes a folder's entries (creations, renames, deletions) to disk.
bool SyncFolder(const Path& folder, std::string* error = nullptr);

bool Exists(const Path& path);           // a file or folder is there
bool IsFile(const Path& path);           // a regular file is there
bool IsDirectory(const Path& path);      // a folder is there
bool CreateDirectories(const Path& path, std::string* error = nullptr);  // with missing parents
bool Delete(const Path& path, std::string* error = nullptr);             // a file; true if it is gone
bool Rename(const Path& from, const Path& to, std::string* error = nullptr);  // replaces to; no folder sync
// Called after every change this layer made to a file: a whole-file write (any of the three kinds),
// a delete, a rename (once for each of its two paths); never for a failed operation. The browser
// build copies its data folder to the browser's storage from it; natively none is set. Setting one
// replaces the previous; an empty function removes it.
using AfterWriteHook = std::function<void(const Path& changed)>;
void SetAfterWriteHook(AfterWriteHook hook);

// Regular files directly inside folder (optionally only those ending in extension, e.g. ".json"),
// sorted by name; empty when the folder does not exist.
std::vector<Path> ListFiles(const Path& folder, std::string_view extension = {});

}  // namespace Engine::Files
