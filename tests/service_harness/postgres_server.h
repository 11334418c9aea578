// A private PostgreSQL server for tests: a fresh cluster in a temporary folder, on a free loopback
// port, made with Debian's postgresql package (run as the "postgres" user when the tests run as root).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vantor::Testing {

class PostgresServer {
 public:
  // Why no private server can be made here (the package is missing), or nullopt.
  static std::optional<std::string> Unavailable();

  PostgresServer();   // makes the cluster and starts it; throws with the server's log if it cannot
  ~PostgresServer();  // stops it and removes its folder
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  std::string Uri() const;  // "postgresql://vantor@127.0.0.1:PORT/postgres"
  void Stop();              // a fast shutdown, as a restart would begin
  void Start();             // on the same port and data

 private:
  void PgCtl(const std::string& action) const;
  std::filesystem::path folder_;
  int port_ = 0;
  bool running_ = false;
};

}  // namespace Vantor::Testing
