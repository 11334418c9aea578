#include "service_app.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/log.h"
#include "request_util.h"
#include "routes.h"
#include "store.h"

namespace VantorServices {
namespace {

// A request path made safe for a log line (control characters would forge lines).
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  return out;
}

std::string DefaultMessage(int status) {
  switch (status) {
    case 400: return "The request is malformed.";
    case 404: return "There is nothing at this address.";
    case 405: return "This method is not allowed here.";
    case 413: return "The request body is too large.";
    case 414: return "The request address is too long.";
    case 431: return "The request headers are too large.";
    default: return status >= 500 ? "The server failed to handle the request." : "The request was refused.";
  }
}

void Configure(httplib::Server& server, Store& store, const ServerOptions& options) {
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  server.set_tcp_nodelay(true);  // answers go out at once, not after the client's delayed ACK
  server.set_payload_max_length(options.maxBodyBytes);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_timeout(1);  // idle connections hold a worker thread, also while stopping
  server.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ReplyMessage(response, response.status, DefaultMessage(response.status));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
    std::string what = "unknown error";
    try {
      if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    Engine::Log::Error("Request " + request.method + " " + Printable(request.path) + " failed: " + what);
    ReplyMessage(response, 500, DefaultMessage(500));
  });
  // One line per request: method, path and status only; never headers, bodies or query values.
  server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
    Engine::Log::Info(request.method + " " + Printable(request.path) + " " + std::to_string(response.status));
  });
  AddAccountRoutes(server, store);
  AddStateRoutes(server, store);
  AddEventRoutes(server, store);
  AddPartnerRoutes(server, store);
  AddPollRoutes(server, store);
}

}  // namespace

int RunServer(const ServerOptions& options) {
  // Signals are taken by one thread only, which stops the server cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Database database(options.database);
  Store store(database);
  httplib::Server server;
  Configure(server, store, options);

  const char* host = "127.0.0.1";
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(host);
    if (port <= 0) port = -1;
  } else if (!server.bind_to_port(host, port)) {
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "vantor-services: cannot listen on %s:%d\n", host, options.port);
    return 1;
  }

  std::atomic<bool> finished{false};
  std::thread stopper([&server, &finished, signals] {
    int received = 0;
    sigwait(&signals, &received);
    // A signal may come before the server has begun listening; keep asking until it has ended.
    while (!finished) {
      server.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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
  bool clean = server.listen_after_bind();
  finished = true;
  // Wakes the stopper if the server ended by itself.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  Engine::Log::Info("vantor-services stopped");
  return clean ? 0 : 1;
}

}  // namespace VantorServices
