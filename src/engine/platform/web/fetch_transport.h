// The browser's web transport: every request goes out through the page's fetch(), with
// credentials "include", so the page's cookies travel with it and cookies set by responses are
// kept by the browser (in a browser build the browser is the credential store).
//
// Results are collected once per frame by the Runtime's frame poller, so a task always completes
// on the main thread during a later frame than its Send. A network failure (refused, offline, a
// cross-origin answer the page may not read, the timeout) is status 0 with the browser's error
// text; an error status carries "HTTP <status> <reason>" in error, as the desktop transport does.
//
// Headers the browser forbids scripts to set (Cookie, Host, Content-Length, Connection, Origin,
// Referer, Proxy-*, Sec-*, ...) are dropped and the request goes on without them: the browser sets
// them itself. A header name that is not a token, or a value holding CR, LF or NUL, fails the
// request (status 0) before anything is sent. Nothing about a request is logged.
#pragma once

#include <memory>
#include <string_view>

#include "engine/http/web_transport.h"

namespace Engine::Web {

class FetchTransport : public IWebTransport {
 public:
  struct Options {
    double timeoutSeconds = 60;  // a request still unanswered after this is aborted (status 0)
  };

  FetchTransport();
  explicit FetchTransport(Options options);
  ~FetchTransport() override;  // abandons requests in flight; their tasks never complete
  FetchTransport(const FetchTransport&) = delete;
  FetchTransport& operator=(const FetchTransport&) = delete;

  // Creates a transport and installs it as the HTTP layer's transport (Engine::Http::SetTransport).
  static std::shared_ptr<FetchTransport> Install();
  static std::shared_ptr<FetchTransport> Install(Options options);

  Task<WebResponse> Send(const WebRequest& request) override;
  // Does nothing: the cookies belong to the browser, and the services' session cookie is HttpOnly,
  // out of any script's reach; on logout the account client asks the site to expire it instead.
  // Requests never carry cookies the game chose itself.
  void ClearCookieCache() override {}
  int ActiveRequests() const;  // sent and not yet completed

  // True for the request headers a browser sets itself and refuses from scripts.
  static bool IsForbiddenHeader(std::string_view name);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Web
