// State saves, state loads and event uploads with 64 concurrent clients: one instance on SQLite, one
// instance on PostgreSQL, and three instances on one PostgreSQL (clients spread over them, as a load
// balancer would). Reports requests per second and the 95th-percentile latency.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "service_harness/service_harness.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
using Vantor::Testing::PostgresServer;
using Vantor::Testing::ServiceHarness;

constexpr int kClients = 64;
// With 64 clients this makes 64 * 40 = 2,560 requests in one run.
constexpr int kRequestsEach = 40;

enum class Setup { SqliteOne, PostgresOne, PostgresThree };
enum class Work { Save, Load, Events };

// Members are destroyed in reverse order, so the service instances stop before the PostgreSQL
// server they use. For SQLite the postgres pointer stays null.
struct Deployment {
  std::unique_ptr<PostgresServer> postgres;
  std::vector<std::unique_ptr<ServiceHarness>> instances;
};

Deployment Deploy(Setup setup) {
  Deployment d;
  if (setup == Setup::SqliteOne) {
    d.instances.push_back(std::make_unique<ServiceHarness>(std::string(), std::vector<std::string>{}));
    return d;
  }
  d.postgres = std::make_unique<PostgresServer>();
  int count = setup == Setup::PostgresThree ? 3 : 1;
  // All instances get the same database address, so an account or session made through one can be
  // found by the others.
  for (int i = 0; i < count; ++i)
    d.instances.push_back(std::make_unique<ServiceHarness>(d.postgres->Uri(), std::vector<std::string>{"--db-connections", "16"}));
  return d;
}

// Returns the session token from the answer, or an empty string when there was no answer or its
// status was not 200.
std::string Login(int port, const std::string& name) {
  httplib::Client client("127.0.0.1", port);
  Json body{{"__serializerVersion", 2}, {"username", name}, {"password", "pw"}, {"sessid", nullptr}};
  auto reply = client.Post("/services/rest/service_user/login", body.dump(), "application/json");
  return reply && reply->status == 200 ? Json::parse(reply->body)["sessid"].get<std::string>() : "";
}

void Run(benchmark::State& state, Setup setup, Work work) {
  // A machine without PostgreSQL skips these runs and reports the reason, while the SQLite runs go
  // ahead.
  if (setup != Setup::SqliteOne && PostgresServer::Unavailable()) {
    state.SkipWithError(PostgresServer::Unavailable()->c_str());
    return;
  }
  Deployment d = Deploy(setup);
  // One account per client, each with its own state.
  std::vector<int> uids;
  std::vector<std::string> tokens;
  for (int c = 0; c < kClients; ++c) {
    std::string name = "bench" + std::to_string(c);
    // Accounts are all added through the first instance, but client c logs in at instance c modulo
    // the count: with three instances, client 4 uses instance 1. Its timed requests later go to
    // that same instance.
    uids.push_back(d.instances[0]->AddUser(name, "pw"));
    tokens.push_back(Login(d.instances[static_cast<size_t>(c) % d.instances.size()]->Port(), name));
  }
  // One saved state is 65,536 identical characters, so the size of a save is the same for each
  // client and request.
  std::string state64k(64 * 1024, 's');
  Json events = Json::array();
  for (int e = 0; e < 20; ++e)
    events.push_back({{"clientTimestamp", "2026-12-24T10:00:00.000Z"}, {"eventCategory", "game"}, {"eventName", "bench"}});
  // Serialized once, before the timing, and then only read, so the client threads can share it
  // without a lock.
  std::string batch = Json{{"dimensions", {{"appName", "vantor"}, {"appVersion", "1"}, {"sessionId", "s"}}},
                           {"orderedEvents", events}, {"unorderedEvents", Json::array()}}
                          .dump();
  for (auto _ : state) {
    // Each thread appends only to its own list, so no lock is needed, and the lists are merged
    // only after the threads are joined. The failure count is shared, which is why it is atomic.
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failed{0};
    auto started = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
      clients.emplace_back([&, c] {
        // One client object for each thread, kept alive, so its connection can be reused instead
        // of opened again for each of the 40 requests.
        httplib::Client client("127.0.0.1", d.instances[static_cast<size_t>(c) % d.instances.size()]->Port());
        client.set_keep_alive(true);
        httplib::Headers auth{{"Authorization", "Bearer " + tokens[c]}};
        // Each client runs in a new thread, so its counter starts at zero and its saves carry the
        // numbers 1 to 40 in rising order.
        static thread_local int64_t serial = 0;
        for (int r = 0; r < kRequestsEach; ++r) {
          // Taken before the request is built, so the latency of a save includes making its JSON
          // body.
          auto begin = Clock::now();
          auto send = [&]() {
            if (work == Work::Save) {
              Json body{{"userId", uids[c]}, {"activityId", 30}, {"stateFormat", 3}, {"serialNumber", ++serial},
                        {"updated", nullptr}, {"state", state64k}};
              return client.Post("/state/activityState", auth, body.dump(), "application/json");
            }
            if (work == Work::Load)
              return client.Get("/state/activityState/user/" + std::to_string(uids[c]) + "/activity/30", auth);
            return client.Post("/events/clientUserEvents", auth, batch, "application/json");
          };
          httplib::Result reply = send();
          // A load run saves nothing beforehand, so 404 is an expected answer there; for a save or
          // an upload it counts as a failure.
          if (!reply || (reply->status != 200 && !(work == Work::Load && reply->status == 404))) ++failed;
          latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
      });
    for (auto& client : clients) client.join();
    // Runs from before the first thread starts until the last one is joined, so thread start-up is
    // included.
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
    // With 2,560 sorted latencies the index is 2560 * 95 / 100 = 2432. Failed requests are in the
    // list too.
    state.counters["p95_ms"] = all[all.size() * 95 / 100];
    state.counters["failed"] = failed.load();
    // Hands over the time measured here, as UseManualTime requires, so deployment and logins are
    // left out.
    state.SetIterationTime(seconds);
  }
}

// Defines and registers one benchmark from a setup and a kind of work: (SqliteOne, Save) becomes
// BM_Save_SqliteOne. It runs a single iteration, because one iteration is already the whole load
// of all clients.
#define VANTOR_STORAGE_BENCH(setup, work)                                                             \
  void BM_##work##_##setup(benchmark::State& state) { Run(state, Setup::setup, Work::work); }        \
  BENCHMARK(BM_##work##_##setup)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

VANTOR_STORAGE_BENCH(SqliteOne, Save)
VANTOR_STORAGE_BENCH(PostgresOne, Save)
VANTOR_STORAGE_BENCH(PostgresThree, Save)
VANTOR_STORAGE_BENCH(SqliteOne, Load)
VANTOR_STORAGE_BENCH(PostgresOne, Load)
VANTOR_STORAGE_BENCH(PostgresThree, Load)
VANTOR_STORAGE_BENCH(SqliteOne, Events)
VANTOR_STORAGE_BENCH(PostgresOne, Events)
VANTOR_STORAGE_BENCH(PostgresThree, Events)

}  // namespace
