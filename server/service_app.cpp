#include "service_app.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "partner_page.h"
#include "request_util.h"
#include "routes.h"
#include "static_files.h"
#include "teacher/teacher_routes.h"

namespace VantorServices {
void AddAllRoutes(Router& router, Store& store) {
  AddAccountRoutes(router, store);
  AddStateRoutes(router, store);
  AddEventRoutes(router, store);
  AddPartnerRoutes(router, store);
  AddPartnerPageRoutes(router);
  AddPollRoutes(router, store);
}

int RunServer(const ServerOptions& options) {
  // Signals are taken by one thread only, which stops the server cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Database database(options.database, options.databaseConnections);
  Store store(database, options.sessions, options.throttle);
  Router router;
  router.AllowOrigins(options.allowedOrigins);
  AddAllRoutes(router, store);
  AddTeacherRoutes(router, store, database, options.assets);
  // For a load balancer: 200 while the database answers and can be written, 503 while it does not.
  router.Get("/health", [&database](const Request&, Response& response) {
    std::string state = database.Health();
    Json body = Json::object();
    body["status"] = state == "ok" ? "ok" : "unavailable";
    body["database"] = state;
    ReplyJson(response, state == "ok" ? 200 : 503, body);
  });
  std::optional<StaticFiles> webFiles;
  if (!options.webRoot.empty()) {
    std::vector<std::filesystem::path> own;  // a SQLite database (and its journals) is never served
    if (options.database.find("://") == std::string::npos)
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) own.emplace_back(options.database + suffix);
    webFiles.emplace(options.webRoot, own);
    router.SetFallback([&webFiles](const Request& q, Response& r) { webFiles->Serve(q, r); });
  }
  // When asked for, one line per request: method, path and status only; never headers, bodies or
  // query values.
  HttpServer::Logger logRequest;
  if (options.logRequests)
    logRequest = [](const Request& request, const Response& response) {
      Engine::Log::Info(request.method + " " + Printable(request.path) + " " + std::to_string(response.status));
    };
  HttpServer server(router, options.limits, logRequest);

  const char* host = "127.0.0.1";
  std::string error;
  int port = server.Listen(host, options.port, error);
  if (port < 0) {
    std::fprintf(stderr, "vantor-services: cannot listen on %s:%d: %s\n", host, options.port, error.c_str());
    return 1;
  }

  std::thread stopper([&server, signals] {
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
  });
  if (options.stopOnInputEnd) {
    std::thread([] {
      char buffer[256];
      while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
      }
      kill(getpid(), SIGTERM);
    }).detach();
  }
  std::printf("vantor-services listening on http://%s:%d/\n", host, port);
  std::fflush(stdout);
  server.Run();
  // Wakes the stopper if the server ended by itself.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  Engine::Log::Info("vantor-services stopped");
  return 0;
}

}  // namespace VantorServices
