// State saves per second at 1 and 8 clients and the server's CPU time per save: vantor-services on
// SQLite beside a minimal Boost.Beast + SQLite server (baseline_server.h) with the same pragmas and
// threads, in the same run, rounds interleaved, medians of 5. Prints the ratios.
//
//   build/bench/server/save_bench
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "baseline_server.h"
#include "service_harness/service_harness.h"

extern char** environ;

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr int kSavesPerRound = 800;

// The same worker threads as vantor-services by default.
int DefaultThreads() { return std::max(2, static_cast<int>(std::thread::hardware_concurrency())); }

// CPU seconds the process has used so far (user and system).
double CpuSeconds(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The process whose command line holds text.
int FindProcess(const std::string& text) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream file(entry.path() / "cmdline");
    std::string line((std::istreambuf_iterator<char>(file)), {});
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (line.find(text) != std::string::npos && line.find("vantor-services") != std::string::npos)
      return std::stoi(entry.path().filename());
  }
  return -1;
}

// The baseline in a process of its own, so that its CPU time is its own.
struct Baseline {
  int pid = -1;
  int port = 0;
  explicit Baseline(const std::string& database) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string threads = std::to_string(DefaultThreads());
    std::vector<char*> argv{const_cast<char*>("save_bench"), const_cast<char*>("--baseline"),
                            const_cast<char*>(database.c_str()), threads.data(), nullptr};
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start the baseline");
    close(out[1]);
    char buffer[64] = {};
    ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    if (n <= 0 || std::sscanf(buffer, "listening %d", &port) != 1) throw std::runtime_error("the baseline did not start");
  }
  ~Baseline() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
};

struct Target {
  const char* name;
  int port;
  int pid;
  std::vector<std::string> tokens;  // per client; empty: no login
  std::vector<int> uids;
};

struct Figures {
  double savesPerSecond = 0;
  double cpuMsPerSave = 0;
};

// kSavesPerRound saves spread over the clients, each on a kept-alive connection with rising serials.
Figures Round(const Target& target, int clients, std::vector<int64_t>& serials) {
  std::atomic<int> failed{0};
  double cpuBefore = CpuSeconds(target.pid);
  auto started = Clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c)
    threads.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", target.port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      httplib::Headers headers;
      if (!target.tokens.empty()) headers.emplace("Authorization", "Bearer " + target.tokens[static_cast<size_t>(c)]);
      for (int i = 0; i < kSavesPerRound / clients; ++i) {
        Json body{{"userId", target.uids[static_cast<size_t>(c)]}, {"activityId", 30}, {"stateFormat", 3},
                  {"serialNumber", ++serials[static_cast<size_t>(c)]}, {"updated", nullptr},
                  {"state", std::string(2000, 's')}};
        auto reply = client.Post("/state/activityState", headers, body.dump(), "application/json");
        if (!reply || reply->status != 200) ++failed;
      }
    });
  for (auto& thread : threads) thread.join();
  double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  int saves = kSavesPerRound / clients * clients;
  if (failed) std::fprintf(stderr, "%s: %d saves failed\n", target.name, failed.load());
  return {saves / seconds, (CpuSeconds(target.pid) - cpuBefore) * 1000.0 / saves};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--baseline") {
    VantorBench::RunBaselineServer(0, argv[2], std::stoi(argv[3]));
    return 0;
  }
  Vantor::Testing::ServiceHarness services{std::vector<std::string>{}};
  Baseline baseline((services.Folder() / "baseline.db").string());
  Target vantor{"vantor-services", services.Port(), FindProcess(services.DatabaseLocation()), {}, {}};
  Target bare{"baseline", baseline.port, baseline.pid, {}, {}};
  for (int c = 0; c < 8; ++c) {
    std::string name = "saver" + std::to_string(c);
    vantor.uids.push_back(services.AddUser(name, "pw"));
    httplib::Client client("127.0.0.1", services.Port());
    auto login = client.Post("/services/rest/service_user/login",
                             Json{{"username", name}, {"password", "pw"}}.dump(), "application/json");
    vantor.tokens.push_back(Json::parse(login->body)["sessid"].get<std::string>());
    bare.uids.push_back(c + 1);
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%-8s %-16s %12s %14s\n", "clients", "server", "saves/s", "CPU ms/save");
  std::vector<int64_t> vantorSerials(8, 0), bareSerials(8, 0);  // each client's last serial, on both servers
  for (int clients : {1, 8}) {
    std::vector<double> vRate, vCpu, bRate, bCpu;
    for (int round = 0; round < kRounds; ++round) {
      Figures b = Round(bare, clients, bareSerials);
      Figures v = Round(vantor, clients, vantorSerials);
      std::fprintf(stderr, "round %d, %d clients: baseline %.0f/s, vantor-services %.0f/s\n", round + 1, clients,
                   b.savesPerSecond, v.savesPerSecond);
      bRate.push_back(b.savesPerSecond), bCpu.push_back(b.cpuMsPerSave);
      vRate.push_back(v.savesPerSecond), vCpu.push_back(v.cpuMsPerSave);
    }
    std::printf("%-8d %-16s %12.0f %14.3f\n", clients, "baseline", Median(bRate), Median(bCpu));
    std::printf("%-8d %-16s %12.0f %14.3f\n", clients, "vantor-services", Median(vRate), Median(vCpu));
    std::printf("%-8d ratio of saves/s: %.2fx (goal >= 0.6x); CPU per save %.3f ms (goal <= 0.4 ms)\n", clients,
                Median(vRate) / Median(bRate), Median(vCpu));
  }
  return 0;
}
