// The layer rule, checked on a source tree: which includes reach a layer a file may not use.
// The table's format is described at the top of cmake/layers.txt.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace LayerCheck {

struct Layer {
  std::string name;
  std::vector<std::string> folders;    // relative to the tree's root, "src/engine"
  std::optional<std::set<std::string>> only;  // the earlier layers it may use, when limited
};

struct Table {
  std::vector<Layer> layers;                 // lowest first
  std::string platformFolder;                // where platform headers may be included
  std::vector<std::string> platformHeaders;  // prefixes of <...> includes, "SDL", "curl/"
};

// Reads the table; throws std::runtime_error naming the line that cannot be read.
Table ReadTable(const std::filesystem::path& file);

// One include that breaks the rule, as "src/engine/a.h:3: includes \"ui/b.h\" (ui) from engine".
using Violations = std::vector<std::string>;

// Every include in the .h, .hpp, .cpp and .cc files under root's folders of the table that breaks
// the rule. A quoted include is looked up next to the file, then under src/, tools/ and server/;
// one found nowhere (a generated or outside header) is not judged.
Violations Check(const std::filesystem::path& root, const Table& table);

// The source folders a CMakeLists.txt adds with add_subdirectory(src/...), in its order.
std::vector<std::string> AddedSourceFolders(const std::filesystem::path& cmakeLists);

}  // namespace LayerCheck
