// A transport that answers from a function instead of the network, for tests and offline tools.
#pragma once

#include <functional>
#include <vector>

#include "engine/http/web_transport.h"

namespace Engine {

class ScriptedWebTransport : public IWebTransport {
 public:
  using Handler = std::function<WebResponse(const WebRequest&)>;
  // Without a handler every request gets status 0 with the error "No route to the scripted host".
  explicit ScriptedWebTransport(Handler handler = {}) : handler_(std::move(handler)) {}
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Records the request; the handler answers it and the task completes on the next frame.
  Task<WebResponse> Send(const WebRequest& request) override;
  void ClearCookieCache() override { ++cookieClears_; }

  const std::vector<WebRequest>& Requests() const { return requests_; }  // every request, in order
  int CookieClears() const { return cookieClears_; }                     // ClearCookieCache calls

 private:
  Handler handler_;
  std::vector<WebRequest> requests_;
  int cookieClears_ = 0;
};

}  // namespace Engine
