// The engine's own string table: keys to texts, with "<key>" for anything missing or empty.
#pragma once

#include <string>
#include <vector>

namespace Halden {

class StringLookup {
 public:
  struct Entry {
    std::string Key;
    std::string Value;
  };
  std::vector<Entry> entries;

  std::string Get(const std::string& id) const;  // the first entry's value, or "<id>" when missing/empty
  // Get(id) with {0}, {1}, … replaced by args.
  std::string GetFormat(const std::string& id, const std::vector<std::string>& args) const;
  bool Contains(const std::string& id) const;
  void Add(Entry entry) { entries.push_back(std::move(entry)); }
  void Clear() { entries.clear(); }
};

// Replaces {0}, {1}, … in format by the matching argument; other text is kept as it is.
std::string FormatPlaceholders(const std::string& format, const std::vector<std::string>& args);

}  // namespace Halden
