// The interface of whatever carries web requests: libcurl on desktop, a script in tests, the page later.
#pragma once

#include "engine/http/web_response.h"
#include "engine/http_request.h"
#include "engine/task.h"

namespace Engine {

class IWebTransport {
 public:
  virtual ~IWebTransport() = default;
  // Starts the request; the task completes on the main thread, during a later frame, with the
  // response. The task never fails: a network failure is a response with status 0 and the error
  // text. Sending without a running Engine::Runtime throws std::logic_error (nothing would poll it).
  virtual Task<WebResponse> Send(const WebRequest& request) = 0;
  // Forgets every cookie the transport has collected from responses.
  virtual void ClearCookieCache() = 0;
};

}  // namespace Engine
