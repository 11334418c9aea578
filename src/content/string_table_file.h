// Reads a string table file, "strings/<language>.json":
//   {"languageCode": "en", "entries": {"Some/Key": "Its text", ...}}
// Texts may hold the rich-text tags of the text layer. Keys are case-sensitive.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_problem.h"

namespace Vantor {

struct StringTableFile {
  std::string languageCode;
  std::map<std::string, std::string> entries;

  bool Has(const std::string& key) const { return entries.count(key) != 0; }
  // The text of key, or "<key>" when it is missing or empty (as the game shows it).
  std::string Get(const std::string& key) const;
};

// Parses the table text; problems name shownPath. Never throws.
void ParseStringTable(const nlohmann::json& document, const std::string& shownPath, StringTableFile& out,
                      ContentProblems& problems);

}  // namespace Vantor
