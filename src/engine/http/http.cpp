/*
 * Keeps the installed transport in one shared slot and forwards to it; each call looks in the slot
 * anew, and Download is a plain GET through Send.
 */
#include "engine/http/http.h"

#include <stdexcept>

namespace Engine::Http {
namespace {
std::shared_ptr<IWebTransport>& Installed() {
  static std::shared_ptr<IWebTransport> transport;
  return transport;
}
}  // namespace

void SetTransport(std::shared_ptr<IWebTransport> transport) { Installed() = std::move(transport); }

std::shared_ptr<IWebTransport> GetTransport() { return Installed(); }

Task<WebResponse> Send(const WebRequest& request) {
  auto transport = Installed();
  // Send is not a coroutine, so this is thrown at the call itself, not when the task is awaited.
  if (!transport) throw std::logic_error("No web transport is installed");
  return transport->Send(request);
}

Task<WebResponse> Download(const std::string& url) {
  WebRequest request;
  request.method = "GET";
  request.url = url;
  return Send(request);
}

void ClearCookieCache() {
  if (auto transport = Installed()) transport->ClearCookieCache();
}

}  // namespace Engine::Http
