// A fresh, empty persistent data folder for one test; the previous one is restored afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/files.h"

namespace TestSupport {

// Owns the folder for its own lifetime. Copying is deleted because a second instance would also
// remove the folder and restore the path.
class TempDataFolder {
 public:
  explicit TempDataFolder(const std::string& prefix = "vantor-test") {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    // Read before the new path is set, so the destructor can put the old one back.
    previous_ = Engine::Files::PersistentDataPath();
    Engine::Files::SetPersistentDataPath(path_);
  }
  ~TempDataFolder() {
    Engine::Files::SetPersistentDataPath(previous_);
    // The error_code overload reports failure without throwing; an exception leaving this
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace TestSupport
