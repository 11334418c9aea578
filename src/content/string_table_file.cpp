/*
 * Fills a string table from a JSON document and looks texts up by key. Problems are collected in a
 * list, so one bad entry does not cost the others.
 */
#include "content/string_table_file.h"

#include "content/json_fields.h"

namespace Vantor {

std::string StringTableFile::Get(const std::string& key) const {
  auto it = entries.find(key);
  return it == entries.end() || it->second.empty() ? "<" + key + ">" : it->second;
}

void ParseStringTable(const nlohmann::json& document, const std::string& file, StringTableFile& out,
                      ContentProblems& problems) {
  JsonFields root(document, file, "", problems);
  if (!root.IsObject()) return;
  root.RejectUnknown({"languageCode", "entries"});
  root.String("languageCode", out.languageCode, true);
  const nlohmann::json* entries = root.Object("entries");
  if (!entries) {
    if (!root.Has("entries")) root.Report("missing object \"entries\"");
    return;
  }
  // The table is not cleared first: new entries join or overwrite those already in it, and a
  // non-string value is reported and skipped.
  for (const auto& [key, value] : entries->items()) {
    if (value.is_string()) out.entries[key] = value.get<std::string>();
    else problems.push_back({file, "entry \"" + key + "\"", "text must be a string"});
  }
}

}  // namespace Vantor
