// One HTTP exchange as the routes see it: the request read whole and checked, and the answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VantorServices {

struct Request {
  std::string method;                                        // "GET", "POST", ...
  std::string path;                                          // without the query
  std::vector<std::pair<std::string, std::string>> query;    // percent-decoded, in order
  std::vector<std::pair<std::string, std::string>> headers;  // names as sent
  std::string body;                                          // unpacked when it was sent compressed
  std::string remoteAddress;
  std::vector<std::string> matches;                          // [0] the path, then the route's groups

  bool HasHeader(std::string_view name) const;
  size_t HeaderCount(std::string_view name) const;
  // The index-th header of that name (case-insensitive), or "".
  std::string Header(std::string_view name, size_t index = 0) const;
  // The first query parameter of that name, or "".
  std::string Param(std::string_view name) const;
  bool HasParam(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string contentType;

  void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
  void SetContent(std::string content, std::string type) {
    body = std::move(content);
    contentType = std::move(type);
  }
};

// "%41+b" → "A b" when plusIsSpace (forms and queries), else "A+b". Broken escapes stay as they are.
std::string PercentDecode(std::string_view text, bool plusIsSpace);
// "a=1&b=x+y" → {{"a","1"},{"b","x y"}}: the standard form and query decoding.
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(std::string_view text);

}  // namespace VantorServices
