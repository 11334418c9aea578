// The reference services as one HTTP server on a loopback port.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "http_server.h"
#include "store.h"

namespace VantorServices {

struct ServerOptions {
  int port = 8080;                                   // 0: any free port (the chosen one is printed)
  std::string database = "vantor-services.db";       // a SQLite file, or a postgresql:// URI
  int databaseConnections = 8;                       // PostgreSQL connections per instance
  ServerLimits limits;                               // bodies, deadlines, connections
  SessionPolicy sessions;                            // expiry of logins
  LoginThrottle throttle;                            // failed logins before a wait
  bool logRequests = false;                          // a log line per request (method, path, status)
  bool stopOnInputEnd = false;                       // stop when standard input closes (its parent died)
  std::vector<std::string> allowedOrigins;           // other sites' pages that may post here (a partner's)
  std::string webRoot;                               // a folder of static files served beside the API; empty: none
  std::string assets = "assets";                     // the game's content, named by the class report
};

// Serves on 127.0.0.1 until SIGINT or SIGTERM. Prints "vantor-services listening on
// http://127.0.0.1:PORT/" to standard output once it accepts connections. Returns the exit code.
int RunServer(const ServerOptions& options);

}  // namespace VantorServices
