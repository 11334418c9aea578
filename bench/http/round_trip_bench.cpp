// One request and its answer through the engine's libcurl transport, against a loopback server,
// with the frame loop stepped until the task completes (as a game frame loop would).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <thread>

#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"

namespace {

class Peer {
 public:
  Peer() {
    server_.Post("/echo", [](const httplib::Request& q, httplib::Response& r) { r.set_content(q.body, "application/octet-stream"); });
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~Peer() {
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/echo"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

void BM_PostRoundTrip(benchmark::State& state) {
  Peer peer;
  Engine::Runtime runtime;
  Engine::CurlTransport transport;
  Engine::WebRequest request;
  request.method = "POST";
  request.url = peer.Url();
  request.body = std::string(static_cast<size_t>(state.range(0)), 'x');
  request.contentType = "application/json";
  for (auto _ : state) {
    auto response = runtime.RunUntilComplete(transport.Send(request));
    if (response.status != 200) state.SkipWithError("request failed");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostRoundTrip)->Arg(64)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
