// In the browser: requests through the fetch transport, driven from the page. The page sends a
// request described as JSON with vantor_fetch_send and reads its outcome with vantor_fetch_result
// once the engine's frame loop has completed it.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base64.h"
#include "engine/http/http.h"
#include "engine/platform/web/fetch_transport.h"
#include "engine/runtime.h"
#include "engine/time.h"

namespace {

struct Sent {
  Engine::Task<Engine::WebResponse> task;
  int64_t sentFrame = 0;
  int64_t doneFrame = -1;  // the first frame that saw it completed
};

Engine::Runtime* runtime = nullptr;
std::map<int, Sent> sent;
int lastId = 0;

void Frame() {
  runtime->Step();
  for (auto& [id, request] : sent)
    if (request.doneFrame < 0 && request.task.IsCompleted()) request.doneFrame = Engine::Time::frameCount;
}

char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

extern "C" {

// {"method", "url", "headers": [[name, value], ...], "body", "contentType"} → the request's id.
EMSCRIPTEN_KEEPALIVE int vantor_fetch_send(const char* description) {
  auto json = nlohmann::json::parse(description);
  Engine::WebRequest request;
  request.method = json.value("method", "GET");
  request.url = json.at("url").get<std::string>();
  for (const auto& header : json.value("headers", nlohmann::json::array()))
    request.headers.emplace_back(header.at(0).get<std::string>(), header.at(1).get<std::string>());
  request.body = json.value("body", "");
  request.contentType = json.value("contentType", "");
  sent[++lastId] = Sent{Engine::Http::Send(request), Engine::Time::frameCount};
  return lastId;
}

// The outcome as JSON {"status", "error", "headers": [[name, value]], "body", "bodyBase64",
// "sentFrame", "doneFrame"} (malloc'd, for the page to free), or 0 while it is in flight.
EMSCRIPTEN_KEEPALIVE char* vantor_fetch_result(int id) {
  auto found = sent.find(id);
  if (found == sent.end() || found->second.doneFrame < 0) return nullptr;
  const Engine::WebResponse& response = found->second.task.Result();
  nlohmann::json headers = nlohmann::json::array();
  for (const auto& [name, value] : response.headers) headers.push_back({name, value});
  nlohmann::json out = {{"status", response.status},
                        {"error", response.error},
                        {"headers", headers},
                        {"bodyBase64", Engine::Base64::Encode(response.body)},
                        {"sentFrame", found->second.sentFrame},
                        {"doneFrame", found->second.doneFrame}};
  return Copy(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
}

int main() {
  Engine::Runtime::Options options;
  options.virtualClock = false;
  static Engine::Runtime instance(options);
  runtime = &instance;
  Engine::Web::FetchTransport::Install();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
