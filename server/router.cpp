/*
 * Keeps routes in the order they were added and hands a request to the first whose pattern matches
 * the whole path and whose method fits. Path matches with other methods are gathered on the way,
 * so only a finished loop can decide between fallback, 404 and 405.
 */
#include "router.h"

#include "request_util.h"

namespace VantorServices {

void Router::Add(const std::string& method, const std::string& pattern, Handler handler) {
  routes_.push_back({method, std::regex(pattern, std::regex::ECMAScript | std::regex::optimize), std::move(handler)});
}

void Router::Dispatch(Request& request, Response& response) const {
  std::string allowed;
  for (const auto& route : routes_) {
    std::smatch match;
    if (!std::regex_match(request.path, match, route.pattern)) continue;
    // A HEAD is answered as its GET would be, without the body (the server drops it).
    if (route.method == request.method || (request.method == "HEAD" && route.method == "GET")) {
      // matches[0] is the whole path and matches[1] the first group, as Load in the state routes
      // expects.
      request.matches.assign(match.begin(), match.end());
      route.handler(request, response);
      return;
    }
    if (allowed.find(route.method) == std::string::npos) allowed += (allowed.empty() ? "" : ", ") + route.method;
  }
  if (allowed.empty() && fallback_) return fallback_(request, response);
  if (allowed.empty()) return ReplyMessage(response, 404, "There is nothing at this address.");
  response.SetHeader("Allow", allowed);
  ReplyMessage(response, 405, "This method is not allowed here.");
}

}  // namespace VantorServices
