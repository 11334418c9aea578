// The outcome of one sent web request: HTTP status, response headers and body, or a network error.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct WebResponse {
  int status = 0;                                            // HTTP status; 0 when no response arrived
  std::vector<std::pair<std::string, std::string>> headers;  // response headers, in arrival order
  std::string body;                                          // raw response bytes (text or a download)
  // Why the request did not succeed: the transport's message when status is 0 (no network, refused,
  // timed out, certificate rejected), the status line (e.g. "HTTP/1.1 404 Not Found") for an error
  // status, empty on success.
  std::string error;

  bool IsSuccess() const { return status >= 200 && status <= 299; }  // a 2xx answer
  bool IsNetworkError() const { return status == 0; }                // no answer at all
  // The first header of that name, compared without regard to case; nullopt when absent.
  std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace Engine
