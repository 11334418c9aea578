// A remote save and load over loopback (the local save is measured in bench/saving).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "saving/manager/activity_state_service.h"
#include "saving/manager/save_manager.h"
#include "service_harness/service_harness.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"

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
TESSARY_REGISTER_SERIALIZABLE(BenchState, "Bench.BenchState");

class NullStateService : public IStateService {
 public:
  Engine::Task<SaveResult> Save(const std::string&, int32_t, int64_t) override {
    return Engine::Task<SaveResult>::FromResult({});
  }
  Engine::Task<LoadResult> Load() override { return Engine::Task<LoadResult>::FromResult({}); }
};

class Desktop : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};

class Keyring : public ICredentialStore {
 public:
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  void Write(const std::string&, const std::string&) override {}
  void Delete(const std::string&) override {}
};

std::filesystem::path TempFolder() {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("vantor-save-bench-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(path);
  return path;
}

void BM_RemoteSaveAndLoadRoundTrip(benchmark::State& state) {
  Engine::Runtime runtime;
  std::filesystem::path folder = TempFolder();
  Engine::Files::SetPersistentDataPath(folder);
  Vantor::Testing::ServiceHarness services;
  services.AddUser("bench", "bench password");
  auto transport = Engine::CurlTransport::Install();
  ServiceConfig config;
  config.DrupalUrl = services.DrupalUrl();
  config.UserStateUrl = services.ActivityStateUrl();
  config.ActivityId = 30;
  auto drupal = std::make_shared<TessaryDrupalService>(std::make_shared<Desktop>(),
                                                       std::make_shared<LoginResponseProvider>(), config,
                                                       std::make_shared<Keyring>());
  if (!runtime.RunUntilComplete(drupal->Login("bench", "bench password"), 60).Success) {
    state.SkipWithError("login failed");
    return;
  }
  SaveManager manager(drupal, std::make_shared<TessaryStateService>(config.UserStateUrl, drupal),
                      std::make_shared<BenchState>());
  runtime.RunUntilComplete(manager.Load(), 60);
  for (auto _ : state) {
    auto saved = runtime.RunUntilComplete(manager.Save(), 60);
    auto loaded = runtime.RunUntilComplete(manager.Load(), 60);
    if (!saved.RemoteSuccess || !loaded.Success) {
      state.SkipWithError("remote save or load failed");
      break;
    }
  }
  Engine::Http::SetTransport(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RemoteSaveAndLoadRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
