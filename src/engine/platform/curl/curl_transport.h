// The desktop web transport: libcurl's multi interface, advanced once per frame by the Runtime.
//
// Transfers run without blocking the frame; each frame's poller moves them on and completes the
// tasks of finished ones on the main thread. https certificates and host names are always verified.
// Only http and https are allowed, also on redirects. A redirect is never followed from https to http,
// nor to another origin when it would carry a body or credentials (Authorization, Cookie): the request
// then fails with the redirect's status and the reason in its error. By default no cookie is remembered: a request
// carries exactly the headers it was given (the account client sends its session cookie itself, so a
// logout cannot leave a cached session behind). With keepCookies, cookies set by responses are kept in
// memory (never on disk) until ClearCookieCache. Nothing about a request (headers, bodies) is logged.
#pragma once

#include <memory>
#include <string>

#include "engine/http/web_transport.h"

namespace Engine {

class CurlTransport : public IWebTransport {
 public:
  struct Options {
    long connectTimeoutSeconds = 10;  // giving up on reaching the host
    long timeoutSeconds = 60;         // giving up on the whole transfer
    long maxRedirects = 5;            // redirects followed (http and https only); 0: none
    bool keepCookies = false;         // remember cookies of responses and send them back
    std::string caBundle;             // a certificate bundle file instead of the system's; empty: system
    // How long one frame's poll may wait for network activity while transfers are in flight.
    // -1: none on the real clock (the frame must not stall), 10 ms on the virtual clock, where
    // frames are stepped as fast as possible and would otherwise outrun any real transfer.
    int pollWaitMilliseconds = -1;
  };

  CurlTransport();
  explicit CurlTransport(Options options);
  ~CurlTransport() override;  // abandons transfers still running; their tasks never complete
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // Creates a transport and installs it as the HTTP layer's transport (Engine::Http::SetTransport).
  static std::shared_ptr<CurlTransport> Install();
  static std::shared_ptr<CurlTransport> Install(Options options);

  Task<WebResponse> Send(const WebRequest& request) override;
  void ClearCookieCache() override;
  int ActiveTransfers() const;  // transfers started and not yet completed

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
