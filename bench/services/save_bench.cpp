// A remote save and load over loopback (the local save is measured in bench/saving).
#include <benchmark/benchmark.h>

#include "engine/files.h"
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "../saving/bench_save_state.h"
#include "saving/manager/activity_state_service.h"
#include "saving/manager/save_manager.h"
#include "service_harness/service_harness.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"

namespace {

using namespace Tessary;

using Bench::BenchState;
// Registered here under a name of its own; the local save benchmark registers the same shared
// class under a different one.
TESSARY_REGISTER_SERIALIZABLE(BenchState, "Bench.BenchState");

class Desktop : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};

// Remembers nothing: reads find no entry, and writes and deletes have no effect. The benchmark
// therefore neither depends on a stored login nor leaves one behind.
class Keyring : public ICredentialStore {
 public:
  std::optional<std::string> Read(const std::string&) override { return std::nullopt; }
  void Write(const std::string&, const std::string&) override {}
  void Delete(const std::string&) override {}
};

// Times the full path of the game's save code against a service started for this run. The account
// is added, the transport installed and the login completed before the loop, so none of that is
// measured.
void BM_RemoteSaveAndLoadRoundTrip(benchmark::State& state) {
  Engine::Runtime runtime;
  Bench::DataFolder folder;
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
  // The same logged-in service object is given to the manager and to the state service, so both
  // work with one session.
  SaveManager manager(drupal, std::make_shared<TessaryStateService>(config.UserStateUrl, drupal),
                      std::make_shared<BenchState>());
  runtime.RunUntilComplete(manager.Load(), 60);
  // One iteration is a save followed by a load, so the reported time is the sum of both.
  for (auto _ : state) {
    auto saved = runtime.RunUntilComplete(manager.Save(), 60);
    auto loaded = runtime.RunUntilComplete(manager.Load(), 60);
    // Checks the remote result on its own, since a save can also succeed locally, which is not
    // what is measured here.
    if (!saved.RemoteSuccess || !loaded.Success) {
      state.SkipWithError("remote save or load failed");
      // SkipWithError only marks the run as failed; leaving the loop has to be done by hand.
      break;
    }
  }
  Engine::Http::SetTransport(nullptr);
}
BENCHMARK(BM_RemoteSaveAndLoadRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace
