// vantor-services under many clients at once: 1,000 simultaneous connections (from eight loopback
// addresses, so the per-address cap is not what is measured), and the answer time of a plain request
// while 200 slow clients trickle their headers.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "service_harness/service_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

int Connect(int port, const std::string& from) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  // Binding before connecting fixes the source address the service sees. The port is left at zero,
  // so the system picks a free one.
  bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Opens count connections at once, sends one request on each, and counts the complete answers
// that arrive within the deadline.
int AnsweredOfSimultaneous(int port, int count, std::chrono::seconds deadline) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) fds.push_back(Connect(port, "127.0.0." + std::to_string(20 + i % 8)));
  // "Connection: close" asks the server to close after answering, and that close is how the loop
  // below knows an answer is complete.
  const std::string request = "GET /polls/pollResults/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
  // would end the process.
  for (int fd : fds)
    if (fd >= 0) send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::vector<std::string> answers(fds.size());
  std::vector<bool> done(fds.size(), false);
  int answered = 0, open = 0;
  // Failed connections count as done from the start, so they lower the result but don't hold up
  // the loop until the deadline.
  for (size_t i = 0; i < fds.size(); ++i)
    if (fds[i] >= 0) ++open; else done[i] = true;
  auto end = Clock::now() + deadline;
  while (open > 0 && Clock::now() < end) {
    std::vector<pollfd> waiting;
    // Finished connections are left out of the poll set, so its positions shift each round; this
    // maps a position back to the index in fds.
    std::vector<size_t> which;
    for (size_t i = 0; i < fds.size(); ++i)
      if (!done[i]) {
        waiting.push_back({fds[i], POLLIN, 0});
        which.push_back(i);
      }
    // The 100 ms limit lets the loop look at the deadline again even when nothing arrives.
    if (poll(waiting.data(), waiting.size(), 100) <= 0) continue;
    for (size_t k = 0; k < waiting.size(); ++k) {
      if (!(waiting[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      size_t i = which[k];
      char buffer[4096];
      ssize_t n = recv(fds[i], buffer, sizeof buffer, 0);
      if (n > 0) {
        answers[i].append(buffer, static_cast<size_t>(n));
        continue;
      }
      // Zero bytes means the server closed and a negative count means an error; either way this
      // connection is finished, and what arrived is judged by its status line.
      done[i] = true;
      --open;
      if (answers[i].rfind("HTTP/1.1 200", 0) == 0) ++answered;
    }
  }
  for (int fd : fds)
    if (fd >= 0) close(fd);
  return answered;
}

// Raises the soft limit to the hard one, which a process may do without privileges; each
// connection needs a descriptor of its own.
void RaiseOpenFileLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void BM_ThousandSimultaneousConnections(benchmark::State& state) {
  RaiseOpenFileLimit();
  Vantor::Testing::ServiceHarness services;
  int answered = 0;
  for (auto _ : state) answered = AnsweredOfSimultaneous(services.Port(), 1000, std::chrono::seconds(20));
  state.counters["answered"] = answered;
}
BENCHMARK(BM_ThousandSimultaneousConnections)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainRequestWhileSlowClientsTrickle(benchmark::State& state) {
  RaiseOpenFileLimit();
  Vantor::Testing::ServiceHarness services;
  std::vector<int> slow;
  for (int i = 0; i < 200; ++i) {
    int fd = Connect(services.Port(), "127.0.0." + std::to_string(40 + i % 4));
    send(fd, "POST /state/activityState HTTP/1.1\r\nHost: x\r\n", 46, MSG_NOSIGNAL);
    slow.push_back(fd);
  }
  for (auto _ : state) {
    int answered = AnsweredOfSimultaneous(services.Port(), 1, std::chrono::seconds(5));
    if (answered != 1) state.SkipWithError("the plain request was not answered");
  }
  for (int fd : slow) close(fd);
}
BENCHMARK(BM_PlainRequestWhileSlowClientsTrickle)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
