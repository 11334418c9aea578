// A prepared web request, as the remote-service clients build it; the HTTP layer sends it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct WebRequest {
  std::string method = "GET";                                 // "GET", "POST", …
  std::string url;                                            // absolute, already resolved
  std::vector<std::pair<std::string, std::string>> headers;   // in the order they are sent
  std::string body;                                           // raw body (empty for none)
  std::string contentType;                                    // of the body, e.g. "application/json"

  void SetHeader(const std::string& name, const std::string& value) {
    for (auto& h : headers)
      if (h.first == name) {
        h.second = value;
        return;
      }
    headers.emplace_back(name, value);
  }
};

}  // namespace Engine
