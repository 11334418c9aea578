// Awaiting a web request for its text: a request that did not succeed (no network, or an error
// status) becomes a WebRequestError, which clients catch to read the status themselves.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/http/http.h"

namespace Tessary {

// "Web request encountered an error: " + the transport's error text; carries the response.
class WebRequestError : public std::logic_error {
 public:
  static constexpr const char* PREFIX = "Web request encountered an error: ";
  explicit WebRequestError(Engine::WebResponse response)
      : std::logic_error(PREFIX + response.error), response_(std::move(response)) {}
  int Status() const { return response_.status; }  // 0 when no answer arrived
  const Engine::WebResponse& Response() const { return response_; }

 private:
  Engine::WebResponse response_;
};

// Sends the request; completes with the response text on a 2xx answer, else fails with WebRequestError.
Engine::Task<std::string> SendForText(Engine::WebRequest request);

}  // namespace Tessary
