// Analytics costs: recording one event into a journal that already holds 200, and one upload pass
// of 10 journals to the reference services over loopback.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "analytics/analytics_manager.h"
#include "analytics/client_event_json.h"
#include "engine/files.h"
#include "engine/runtime.h"

#ifdef VANTOR_BENCH_WITH_SERVICES
#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "service_harness/service_harness.h"
#endif

namespace {
using namespace Tessary;

struct LinuxPlatform : IPlatformProvider {
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};
struct NoPage : IBrowserInfoProvider {
  std::optional<std::string> GetUserAgent() const override { return std::nullopt; }
  std::optional<std::string> GetURLParams() const override { return std::nullopt; }
  std::optional<std::string> GetCookies() const override { return std::nullopt; }
  std::optional<std::string> GetAPIConfig() const override { return std::nullopt; }
  std::optional<std::string> GetGameConfig() const override { return std::nullopt; }
};
// An events client that takes every batch at once (the push benchmark never uploads).
struct AcceptingService : IUserEventService {
  bool IsLoggedIn() const override { return false; }
  std::string UserId() const override { return "-1"; }
  Engine::Task<SendEventsResult> SendEvents(const ClientEventBatch&) override {
    return Engine::Task<SendEventsResult>::FromResult(SendEventsResult{true, 202, std::nullopt});
  }
};

// A fresh data folder (under the system's temporary folder, on disk) for one benchmark.
struct DataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("vantor-analytics-bench-" + std::to_string(::getpid()));
  DataFolder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    Engine::Files::SetPersistentDataPath(path);
  }
  ~DataFolder() { std::filesystem::remove_all(path); }
};

std::shared_ptr<IDeviceInfoProvider> DeviceInfo() {
  return std::make_shared<DeviceInfoProvider>(std::make_shared<NoPage>(), std::make_shared<LinuxPlatform>());
}

const Engine::Guid kPlaythrough = Engine::Guid::NewGuid();

void PushTypical(AnalyticsManager& manager, int i) {
  manager.PushEvent("ahaMomentFound", "game", true, kPlaythrough,
                    {EventAttribute::Create("ahaMoment", "finding-" + std::to_string(i % 12)),
                     EventAttribute::Create("ahaMomentNodeId", std::to_string(1000 + i))});
}

// One PushEvent on a journal of 200 to 209 events (refilled, untimed, every 10 pushes).
void BM_PushEventIntoJournalOf200(benchmark::State& state) {
  Engine::Runtime runtime;
  DataFolder folder;
  AnalyticsManager manager(std::make_shared<AcceptingService>(), DeviceInfo(), "org.example.vantor");
  int i = 0;
  for (auto _ : state) {
    size_t held = manager.CurrentJournal().Batch.EventCount();
    if (held < 200 || held >= 210) {
      state.PauseTiming();
      manager.RegenerateSession();
      for (int k = 0; k < 200; ++k) PushTypical(manager, k);
      state.ResumeTiming();
    }
    PushTypical(manager, i++);
  }
}
BENCHMARK(BM_PushEventIntoJournalOf200)->Unit(benchmark::kMicrosecond)->Iterations(300);

#ifdef VANTOR_BENCH_WITH_SERVICES
// One upload pass of 10 journals of 20 events each to the reference services over loopback.
void BM_UploadPassOf10JournalsOverLoopback(benchmark::State& state) {
  Engine::Runtime runtime;
  DataFolder folder;
  Vantor::Testing::ServiceHarness services;
  auto transport = Engine::CurlTransport::Install();
  auto client = std::make_shared<TessaryUserEventService>(services.UserEventUrl());
  AnalyticsManager manager(client, DeviceInfo(), "org.example.vantor");
  runtime.RunUntil([&] { return !manager.IsSending(); });
  for (auto _ : state) {
    state.PauseTiming();
    for (int j = 0; j < 10; ++j) {
      for (int k = 0; k < 20; ++k) PushTypical(manager, k);
      manager.RegenerateSession();
    }
    state.ResumeTiming();
    SendEventsResult result = runtime.RunUntilComplete(manager.SendEvents(), 600);
    if (!result.Success) state.SkipWithError("the upload pass failed");
  }
  Engine::Http::SetTransport(nullptr);
}
BENCHMARK(BM_UploadPassOf10JournalsOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(20);

// The baseline of the pass: the same ten bodies POSTed one after the other through the same transport,
// with the same headers, and nothing else (no journal files, no reading, no serializing).
void BM_TenRawPostsOfTheSameBodiesOverLoopback(benchmark::State& state) {
  Engine::Runtime runtime;
  DataFolder folder;
  Vantor::Testing::ServiceHarness services;
  auto transport = Engine::CurlTransport::Install();
  auto client = std::make_shared<TessaryUserEventService>(services.UserEventUrl());
  std::vector<Engine::WebRequest> requests;
  {
    AnalyticsManager manager(client, DeviceInfo(), "org.example.vantor");
    runtime.RunUntil([&] { return !manager.IsSending(); });
    for (int j = 0; j < 10; ++j) {
      for (int k = 0; k < 20; ++k) PushTypical(manager, k);
      Engine::WebRequest request = client->CreateRequest(
          "POST", client->BaseUri(), "clientUserEvents",
          EventJson::WriteBatch(manager.CurrentJournal().Batch, {ClientEventSerializationContext::DestinationEnum::Server}));
      request.SetHeader(TessaryUserEventService::JOURNAL_ID_HEADER, Engine::Guid::NewGuid().ToString());
      requests.push_back(std::move(request));
      manager.RegenerateSession();
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& request : requests) request.SetHeader(TessaryUserEventService::JOURNAL_ID_HEADER, Engine::Guid::NewGuid().ToString());
    state.ResumeTiming();
    for (const auto& request : requests) {
      Engine::WebResponse response = runtime.RunUntilComplete(Engine::Http::Send(request), 600);
      if (!response.IsSuccess()) state.SkipWithError("a raw POST failed");
    }
  }
  Engine::Http::SetTransport(nullptr);
}
BENCHMARK(BM_TenRawPostsOfTheSameBodiesOverLoopback)->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

}  // namespace
