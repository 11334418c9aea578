// A local save (serialize the state, replace "data.json" and "meta.json" together) beside its
// baseline, measured in turns: one durable write (temporary file, flush, rename, folder flush) of
// the same state text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "engine/files.h"
#include "engine/runtime.h"
#include "bench_save_state.h"
#include "saving/manager/save_manager.h"

namespace {

using namespace Tessary;

using Bench::BenchState;
using Bench::DataFolder;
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

// Alternates a local save and one durable write of the same bytes in every iteration, so both meet
// the same disk load; the counters give each one's mean and their ratio.
void BM_LocalSaveBesideOneDurableWrite(benchmark::State& state) {
  Engine::Runtime runtime;
  DataFolder folder;
  SaveManager manager(std::make_shared<Anonymous>(), std::make_shared<NoRemote>(), std::make_shared<BenchState>());
  runtime.RunUntilComplete(manager.Load());
  const std::string text = Serializer::Write<BaseSaveState>(manager.SaveState());
  double saveSeconds = 0, writeSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    auto result = runtime.RunUntilComplete(manager.Save());
    auto saved = std::chrono::steady_clock::now();
    bool written = Engine::Files::WriteAllText(folder.path / "baseline.json", text);
    auto end = std::chrono::steady_clock::now();
    if (!result.LocalSuccess || !written) state.SkipWithError("a write failed");
    saveSeconds += std::chrono::duration<double>(saved - start).count();
    writeSeconds += std::chrono::duration<double>(end - saved).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["save_us"] = saveSeconds / n * 1e6;
  state.counters["durable_write_us"] = writeSeconds / n * 1e6;
  state.counters["ratio"] = saveSeconds / writeSeconds;
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LocalSaveBesideOneDurableWrite)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace
