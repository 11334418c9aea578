// The shared bounds of the HTTP server that no single connection sees: connections per client
// address and in all, and the memory that the bodies still being received hold together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace VantorServices {

// Counts open connections per client address and in all. A connection waiting for a request's
// headers (a new one, or one kept alive between requests) is on its address's waiting list: when
// the address is at its cap, a new connection closes the oldest waiting one instead of being refused,
// so one client's slow or idle connections never lock out the others behind the same address.
class ConnectionCounter {
 public:
  // Connections of the unlimited addresses (trusted proxies, which carry every client) count only
  // towards the total.
  ConnectionCounter(int perAddress, int total, std::vector<std::string> unlimited = {})
      : perAddress_(perAddress), total_(total), unlimited_(std::move(unlimited)) {}
  // Whether a new connection from address may be served (counted then); may close a waiting one.
  bool TryAdd(const std::string& address);
  void Remove(const std::string& address);
  // The connection id of address waits for headers; close ends it (called at most once, any thread).
  void MarkWaiting(const std::string& address, uint64_t id, std::function<void()> close);
  void MarkBusy(const std::string& address, uint64_t id);  // its headers arrived, or it is closing

 private:
  struct Waiting {
    uint64_t id;
    std::function<void()> close;
  };
  struct PerAddress {
    int open = 0;
    std::deque<Waiting> waiting;  // oldest first
  };
  std::mutex mutex_;
  std::map<std::string, PerAddress> byAddress_;
  int open_ = 0;
  int perAddress_;
  int total_;
  std::vector<std::string> unlimited_;
};

// The bytes that all unfinished request bodies may hold together; a body that would pass it is
// refused at once rather than read.
class BodyBudget {
 public:
  explicit BodyBudget(size_t total) : total_(total) {}
  bool TryReserve(size_t bytes);
  void Release(size_t bytes);

 private:
  std::mutex mutex_;
  size_t used_ = 0;
  size_t total_;
};

}  // namespace VantorServices
