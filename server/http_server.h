// The HTTP/1.1 server under the reference services, with the limits that keep one client from
// starving the others: a deadline for each request's headers and for its body, a body limit on the
// bytes read (chunked or not) and on their unpacked size, connection caps per client address and
// in all, a bound on the memory of all bodies being received, a worker pool that slow clients cannot
// occupy (reads and writes are asynchronous), and a pool of its own for password checks.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "router.h"

namespace VantorServices {

struct ServerLimits {
  size_t maxBodyBytes = 8u << 20;                        // read and unpacked
  size_t maxHeaderBytes = 16u << 10;
  std::chrono::milliseconds headerDeadline{10'000};     // the whole request line and headers
  std::chrono::milliseconds bodyDeadline{30'000};       // the whole body
  std::chrono::milliseconds keepAliveIdle{5'000};       // waiting for a connection's next request
  int maxConnectionsPerAddress = 256;
  int maxConnections = 8192;
  size_t maxPendingBodyBytes = 128u << 20;              // all unfinished bodies together; past it 503
  int threads = 0;                                      // 0: one per core, at least 2
  int hashThreads = 0;                                  // password checks; 0: half the cores, at least 1
  size_t maxQueuedPasswordChecks = 1024;                // waiting for a hashing thread; past it 503
  int backlog = 4096;
  // Peers (a load balancer's addresses) whose "X-Forwarded-For" names the client: the last address
  // there is taken as the request's client address. Anyone else's header is ignored. Their
  // connections, which carry every client, are held to the total cap only.
  std::vector<std::string> trustedProxies;
};

class HttpServer {
 public:
  // Called once per answered request (method, path and status are what a log line may show).
  using Logger = std::function<void(const Request&, const Response&)>;

  HttpServer(const Router& router, ServerLimits limits, Logger logger);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds host:port (0 picks a free port); the bound port, or -1 with the reason in error.
  int Listen(const std::string& host, int port, std::string& error);
  // Serves until Stop(); the calling thread is one of the workers.
  void Run();
  // Safe from any thread, also before Run().
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace VantorServices
