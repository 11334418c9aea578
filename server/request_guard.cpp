#include "request_guard.h"

#include <strings.h>

#include <algorithm>

#include "request_util.h"

namespace VantorServices {
namespace {

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "http://host:port" → "host:port"; "" when it is not an origin.
std::string_view Authority(std::string_view origin) {
  size_t scheme = origin.find("://");
  if (scheme == std::string_view::npos) return {};
  return origin.substr(scheme + 3);
}

}  // namespace

bool FromBrowser(const Request& request) {
  return request.HasHeader("Origin") || request.HasHeader("Sec-Fetch-Site") || request.HasHeader("Sec-Fetch-Mode");
}

bool RefuseForeignOrigin(const Request& request, const std::vector<std::string>& allowedOrigins, Response& response) {
  bool foreign = false;
  // A page whose referrer policy is no-referrer posts its forms with "Origin: null"; the browser's
  // own Sec-Fetch-Site then tells where the request comes from (without it, null is foreign).
  std::string origin = request.HasHeader("Origin") ? request.Header("Origin") : std::string();
  bool opaque = origin == "null";
  if (request.HasHeader("Origin") && !(opaque && request.HasHeader("Sec-Fetch-Site"))) {
    std::string_view authority = Authority(origin);
    bool own = !authority.empty() && request.HasHeader("Host") && SameText(authority, request.Header("Host"));
    bool allowed = std::any_of(allowedOrigins.begin(), allowedOrigins.end(),
                               [&](const std::string& a) { return SameText(a, origin); });
    foreign = !own && !allowed;
  } else if (request.HasHeader("Sec-Fetch-Site")) {
    std::string site = request.Header("Sec-Fetch-Site");
    foreign = site != "same-origin" && site != "none";
  }
  if (foreign) ReplyMessage(response, 403, "Requests from pages of other sites are refused.");
  return foreign;
}

bool RefuseNonJsonBody(const Request& request, Response& response) {
  if (request.body.empty()) return false;  // nothing to read, whatever the type says
  std::string type = request.Header("Content-Type");
  std::string_view mediaType = std::string_view(type).substr(0, type.find(';'));
  while (!mediaType.empty() && mediaType.back() == ' ') mediaType.remove_suffix(1);
  if (SameText(mediaType, "application/json")) return false;
  ReplyMessage(response, 415, "The request body must be JSON, sent as \"Content-Type: application/json\".");
  return true;
}

}  // namespace VantorServices
