// What the saving benchmarks share: a game state with a realistic amount of its own data, and a
// fresh data folder on disk for one benchmark.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "saving/base_save_state.h"

namespace Tessary::Bench {

// A few dozen statistics and a transcript.
class BenchState : public BaseSaveState {
 public:
  std::vector<std::string> transcript;

 protected:
  void OnSerialize(Serializer& s) override { s.Field("transcript", transcript); }
  void OnReset() override {
    transcript.assign(60, "Interview/Line/SomeContact/Node_0042");
    for (int i = 0; i < 30; ++i) Stats.SetInt("stat" + std::to_string(i), i);
  }
};

// A folder under the system's temporary folder, made the persistent data folder; removed at the end.
struct DataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("vantor-save-bench-" + std::to_string(std::random_device{}()));
  DataFolder() {
    std::filesystem::create_directories(path);
    Engine::Files::SetPersistentDataPath(path);
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
};

}  // namespace Tessary::Bench
