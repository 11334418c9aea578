// The reference services as one HTTP server on a loopback port.
#pragma once

#include <cstddef>
#include <filesystem>

namespace VantorServices {

struct ServerOptions {
  int port = 8080;                                   // 0: any free port (the chosen one is printed)
  std::filesystem::path database = "vantor-services.db";
  size_t maxBodyBytes = 8 * 1024 * 1024;             // larger bodies are refused with 413
  bool stopOnInputEnd = false;                       // stop when standard input closes (its parent died)
};

// Serves on 127.0.0.1 until SIGINT or SIGTERM. Prints "vantor-services listening on
// http://127.0.0.1:PORT/" to standard output once it accepts connections. Returns the exit code.
int RunServer(const ServerOptions& options);

}  // namespace VantorServices
