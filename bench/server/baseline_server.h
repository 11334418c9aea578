// The yardstick for the services' state saves: a minimal Boost.Beast HTTP server on SQLite with the
// services' pragmas (WAL, synchronous=FULL), one connection under a mutex and a prepared statement,
// storing POST /state bodies with the same conditional upsert and nothing else (no login, no log).
#pragma once

#include <string>

namespace VantorBench {

// Serves 127.0.0.1:port with the given worker threads until the process ends; prints
// "listening PORT" once it accepts (port 0 picks one).
void RunBaselineServer(int port, const std::string& database, int threads);

}  // namespace VantorBench
