#include "saving/save_paths.h"

#include <cstdio>

#include "util/fnv_hash.h"

namespace Tessary::SavePaths {

namespace {

// Bytes taken by the UTF-8 character at text[i]: 1 for ASCII and for a byte that starts no valid
// sequence, else the length of the whole sequence.
size_t CharacterLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 1;
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  return length;
}

bool IsAllowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

Engine::Files::Path SaveFolderPath() { return Engine::Files::PersistentDataPath() / SAVE_FOLDER_NAME; }

std::string SanitizeUserId(std::string_view userId) {
  std::string name;
  name.reserve(userId.size());
  for (size_t i = 0; i < userId.size();) {
    const size_t length = CharacterLength(userId, i);
    name += (length == 1 && IsAllowed(userId[i])) ? userId[i] : '_';
    i += length;
  }
  if (name.empty()) return "_";  // the id must never name the save folder itself
  if (name.size() > MAX_FOLDER_NAME_LENGTH) {
    char hash[16];
    std::snprintf(hash, sizeof hash, "_%08x", Brindle::FNVHash(userId).Value());
    name.resize(MAX_FOLDER_NAME_LENGTH - 9);
    name += hash;
  }
  return name;
}

Engine::Files::Path UserFolderPath(std::string_view userId) { return SaveFolderPath() / SanitizeUserId(userId); }
Engine::Files::Path SaveDataPath(std::string_view userId) { return UserFolderPath(userId) / DATA_FILE_NAME; }
Engine::Files::Path MetaDataPath(std::string_view userId) { return UserFolderPath(userId) / META_FILE_NAME; }

}  // namespace Tessary::SavePaths
