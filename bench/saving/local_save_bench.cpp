// A local save (serialize the state, replace "data.json" and "meta.json" together) beside its
// baseline in the same run: one durable write (temporary file, flush, rename, folder flush) of the
// same state text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/files.h"
#include "engine/runtime.h"
#include "saving/manager/save_manager.h"

namespace {

using namespace Tessary;

// A game state with a realistic amount of its own data (a few dozen statistics and a transcript).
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
TESSARY_REGISTER_SERIALIZABLE(BenchState, "Bench.LocalSaveState");

class NoRemote : public IStateService {
 public:
  Engine::Task<SaveResult> Save(const std::string&, int32_t, int64_t) override {
    return Engine::Task<SaveResult>::FromResult({});
  }
  Engine::Task<LoadResult> Load() override { return Engine::Task<LoadResult>::FromResult({}); }
};

class Anonymous : public IAuthService {
 public:
  std::string UserId() const override { return "-1"; }
  std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
  int32_t ActivityId() const override { return 30; }
  bool IsLoggedIn() const override { return false; }
  bool ShowLoginPrompt() const override { return true; }
  Engine::Task<LoginResult> Login(const std::string&, const std::string&) override { return {}; }
  Engine::Task<LoginResult> Login() override { return {}; }
  void Logout() override {}
  Engine::WebRequest CreateRequest(const std::string&, const std::string&, const std::string&,
                                   const std::optional<std::string>&) override {
    return {};
  }
};

// A fresh data folder on disk (under the system's temporary folder) for one benchmark.
struct DataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("vantor-local-save-bench-" + std::to_string(std::random_device{}()));
  DataFolder() {
    std::filesystem::create_directories(path);
    Engine::Files::SetPersistentDataPath(path);
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
};

void BM_LocalSave(benchmark::State& state) {
  Engine::Runtime runtime;
  DataFolder folder;
  SaveManager manager(std::make_shared<Anonymous>(), std::make_shared<NoRemote>(), std::make_shared<BenchState>());
  runtime.RunUntilComplete(manager.Load());
  for (auto _ : state) {
    auto result = runtime.RunUntilComplete(manager.Save());
    benchmark::DoNotOptimize(result.LocalSuccess);
  }
  state.counters["bytes"] = static_cast<double>(manager.SaveState().ToString().size());
}
BENCHMARK(BM_LocalSave)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_OneDurableWriteOfTheSameBytes(benchmark::State& state) {
  DataFolder folder;
  BenchState game;
  game.Reset();
  const std::string text = Serializer::Write<BaseSaveState>(game);
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Files::WriteAllText(folder.path / "data.json", text));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_OneDurableWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
