/*
 * Reads a table of source layers and reports the includes in a source tree that break it.
 * ReadTable turns the text into layers whose position is their rank, and Check walks their
 * folders, maps each file and each quoted include it can find to a layer, and asks MayUse whether
 * the pair is allowed. Angle-bracket includes skip the ranks and are tested against the platform
 * header prefixes instead. AddedSourceFolders stands apart: it pulls the src folders out of a
 * CMakeLists.txt for comparison with the table.
 */
#include "layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace LayerCheck {
namespace fs = std::filesystem;

namespace {

// The slash test keeps "src/engineering/a.h" from counting as part of "src/engine". The size
// comparison comes first so that the index into path stays in range.
bool IsUnder(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            path[folder.size()] == '/');
}

// Index of the layer a path (relative to the root) belongs to: the longest folder prefix.
std::optional<size_t> LayerOf(const Table& table, const std::string& path) {
  std::optional<size_t> best;
  // The comparison below is strict, so when two layers name the same folder the earlier one keeps
  // it.
  size_t bestLength = 0;
  for (size_t i = 0; i < table.layers.size(); ++i)
    for (const auto& folder : table.layers[i].folders)
      if (IsUnder(path, folder) && folder.size() > bestLength) {
        best = i;
        bestLength = folder.size();
      }
  return best;
}

bool MayUse(const Table& table, size_t from, size_t to) {
  if (from == to) return true;
  if (to > from) return false;
  const auto& only = table.layers[from].only;
  // No set at all means every earlier layer is allowed, whereas an empty set, from a ":" with
  // nothing after it, allows none of them.
  return !only || only->count(table.layers[to].name) > 0;
}

}  // namespace

Table ReadTable(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  Table table;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before comments and blank lines are skipped, so the number in an error matches the
    // file.
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    auto bad = [&] { return std::runtime_error(file.string() + ":" + std::to_string(number) + ": cannot be read"); };
    if (kind == "layer") {
      Layer layer;
      if (!(words >> layer.name)) throw bad();
      bool limited = false;
      for (std::string word; words >> word;) {
        // The colon has to stand as a word of its own. Words before it are folders, words after it
        // are names of permitted layers.
        if (word == ":") {
          limited = true;
          layer.only.emplace();
        } else if (limited) {
          layer.only->insert(word);
        } else {
          layer.folders.push_back(word);
        }
      }
      if (layer.folders.empty()) throw bad();
      table.layers.push_back(std::move(layer));
    } else if (kind == "platform-folder") {
      if (!(words >> table.platformFolder)) throw bad();
    } else if (kind == "platform-header") {
      std::string prefix;
      if (!(words >> prefix)) throw bad();
      table.platformHeaders.push_back(prefix);
    } else {
      throw bad();
    }
  }
  return table;
}

Violations Check(const fs::path& root, const Table& table) {
  // Captures the opening delimiter and the target. Lines are matched as plain text, so an include
  // inside an inactive #if branch is checked too.
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const std::vector<std::string> roots = {"src", "tools", "server"};
  std::set<std::string> folders;
  for (const auto& layer : table.layers) folders.insert(layer.folders.begin(), layer.folders.end());
  Violations found;
  std::vector<fs::path> files;
  for (const auto& folder : folders) {
    // A folder named in the table may be absent from the tree; iterating over it would throw.
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc"))
        files.push_back(entry.path());
    }
  }
  // Nested table folders such as src/engine and src/engine/platform yield the same file twice, and
  // unique removes just neighbouring duplicates, so the sort must come first. It also gives the
  // report a fixed order.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  for (const auto& file : files) {
    std::string path = fs::relative(file, root).generic_string();
    std::optional<size_t> from = LayerOf(table, path);
    if (!from) continue;
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      std::string target = match[2];
      std::string where = path + ":" + std::to_string(number) + ": includes ";
      if (match[1] == "<") {
        for (const auto& prefix : table.platformHeaders)
          if (target.rfind(prefix, 0) == 0 && !IsUnder(path, table.platformFolder))
            found.push_back(where + "<" + target + "> outside " + table.platformFolder);
        continue;
      }
      std::optional<std::string> resolved;
      // Canonical paths resolve "..", so "../ui/b.h" included from src/engine becomes src/ui/b.h
      // and can be matched to a layer.
      if (fs::exists(file.parent_path() / target))
        resolved = fs::relative(fs::weakly_canonical(file.parent_path() / target), fs::weakly_canonical(root)).generic_string();
      for (size_t i = 0; !resolved && i < roots.size(); ++i)
        if (fs::exists(root / roots[i] / target)) resolved = roots[i] + "/" + target;
      if (!resolved) continue;
      std::optional<size_t> to = LayerOf(table, *resolved);
      // A header that was found but lies in no layer's folder is let through.
      if (to && !MayUse(table, *from, *to))
        found.push_back(where + "\"" + target + "\" (" + table.layers[*to].name + ") from " + table.layers[*from].name);
    }
  }
  return found;
}

std::vector<std::string> AddedSourceFolders(const fs::path& cmakeLists) {
  static const std::regex added(R"(^\s*add_subdirectory\(\s*(src/[A-Za-z0-9_/]+)\s*\))");
  // A file that cannot be opened gives an empty list, not an error.
  std::ifstream in(cmakeLists);
  std::vector<std::string> folders;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, added)) folders.push_back(match[1]);
  }
  return folders;
}

}  // namespace LayerCheck
