// The layer rule holds for the whole code base, and the check finds what breaks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "layer_check.h"
#include "source_dir.h"

namespace {

using LayerCheck::Check;
using LayerCheck::ReadTable;

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(Layers, NoFileIncludesAHeaderOfALaterLayer) {
  const auto root = TestSupport::SourceDir();
  LayerCheck::Violations found = Check(root, ReadTable(root / "cmake/layers.txt"));
  EXPECT_TRUE(found.empty()) << "includes that break the layer order of cmake/layers.txt:\n" << Joined(found);
}

TEST(Layers, TheBuildAddsTheSourceFoldersInLayerOrder) {
  const auto root = TestSupport::SourceDir();
  LayerCheck::Table table = ReadTable(root / "cmake/layers.txt");
  std::vector<std::string> expected;
  // Expects the direct children of src that have a CMakeLists.txt of their own: "src/engine" has
  // one slash and qualifies, "src/engine/platform" has two and is left out.
  for (const auto& layer : table.layers)
    for (const auto& folder : layer.folders)
      if (std::count(folder.begin(), folder.end(), '/') == 1 && folder.rfind("src/", 0) == 0 &&
          std::filesystem::exists(root / folder / "CMakeLists.txt"))
        expected.push_back(folder);
  // Comparing whole vectors catches a wrong order and a repeated folder as well as a missing one.
  EXPECT_EQ(LayerCheck::AddedSourceFolders(root / "CMakeLists.txt"), expected);
}

// A renamed target or a new folder must fail the build, not drop code silently.
TEST(Layers, TheBuildNamesItsPartsExplicitly) {
  const auto root = TestSupport::SourceDir();
  std::vector<std::string> found;
  // A name may be a file or a folder; one that is neither in this tree adds no files.
  for (const char* top : {"CMakeLists.txt", "cmake", "src", "tools", "server", "tests", "bench"}) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_regular_file(root / top)) files.push_back(root / top);
    else if (std::filesystem::is_directory(root / top))
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top))
        if (entry.path().filename() == "CMakeLists.txt" || entry.path().extension() == ".cmake") files.push_back(entry.path());
    for (const auto& file : files) {
      std::ifstream in(file);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        // Cuts off the comment so that a mention there is not reported. Without a "#", find
        // returns npos and substr keeps the whole line.
        std::string code = line.substr(0, line.find('#'));
        // The missing closing parenthesis is deliberate: "file(GLOB" also matches
        // file(GLOB_RECURSE.
        for (const char* guard : {"file(GLOB", "if(TARGET"})
          if (code.find(guard) != std::string::npos)
            found.push_back(std::filesystem::relative(file, root).string() + ":" + std::to_string(number) + ": " + guard);
      }
    }
  }
  EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST(Layers, TheCheckFindsUpwardIncludesPlatformHeadersAndLimitedLayers) {
  const auto tree = TestSupport::SourceDir() / "tests/layers/fixtures/tree";
  LayerCheck::Table table = ReadTable(tree / "layers.txt");
  // The order follows the sorted file paths and then the line numbers, so server comes before src.
  // The full list is compared, which means an extra report fails the test too.
  EXPECT_EQ(Check(tree, table), (LayerCheck::Violations{
                                    "server/main.cpp:2: includes \"util/list.h\" (util) from server",
                                    "src/engine/core.h:2: includes \"ui/screen.h\" (ui) from engine",
                                    "src/engine/core.h:3: includes <SDL.h> outside src/engine/platform",
                                }));
  EXPECT_EQ(LayerCheck::AddedSourceFolders(tree / "CMakeLists.txt"),
            (std::vector<std::string>{"src/util", "src/engine", "src/ui"}));  // out of order: the build test fails
  // A missing table has to throw. Read as an empty one, it would give Check no folders to visit,
  // and the test of the real tree would pass without looking at a file.
  EXPECT_THROW(ReadTable(tree / "no-such-table.txt"), std::runtime_error);
}

}  // namespace
