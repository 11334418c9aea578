// Where the repository lies, for tests that read fixtures or shipped assets.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace TestSupport {

// $VANTOR_SOURCE_DIR when set (CTest sets it), else the folder the tests were built from.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("VANTOR_SOURCE_DIR"); dir && *dir) return dir;
  return VANTOR_BUILT_FROM_SOURCE_DIR;
}

}  // namespace TestSupport
