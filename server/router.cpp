#include "router.h"

#include "request_guard.h"
#include "request_util.h"

namespace VantorServices {

void Router::Add(const std::string& method, const std::string& pattern, Handler handler, RouteOptions options) {
  routes_.push_back({method, std::regex(pattern, std::regex::ECMAScript | std::regex::optimize), std::move(handler), options});
}

// A HEAD is answered as its GET would be, without the body (the server drops it).
const Router::Route* Router::Find(const Request& request, std::smatch& match) const {
  for (const auto& route : routes_)
    if ((route.method == request.method || (request.method == "HEAD" && route.method == "GET")) &&
        std::regex_match(request.path, match, route.pattern))
      return &route;
  return nullptr;
}

Lane Router::LaneOf(const Request& request) const {
  // Only the few routes off the workers are matched here: the rest are matched once, in Dispatch.
  for (const auto& route : routes_)
    if (route.options.lane != Lane::Worker && route.method == request.method && std::regex_match(request.path, route.pattern))
      return route.options.lane;
  return Lane::Worker;
}

void Router::Dispatch(Request& request, Response& response) const {
  std::smatch match;
  if (const Route* route = Find(request, match)) {
    if (route->method != "GET") {
      if (RefuseForeignOrigin(request, allowedOrigins_, response)) return;
      if (route->options.body == Body::Json && RefuseNonJsonBody(request, response)) return;
    }
    request.matches.assign(match.begin(), match.end());
    route->handler(request, response);
    return;
  }
  std::string allowed;
  for (const auto& route : routes_)
    if (std::regex_match(request.path, route.pattern) && allowed.find(route.method) == std::string::npos)
      allowed += (allowed.empty() ? "" : ", ") + route.method;
  if (allowed.empty() && fallback_) return fallback_(request, response);
  if (allowed.empty()) return ReplyMessage(response, 404, "There is nothing at this address.");
  response.SetHeader("Allow", allowed);
  ReplyMessage(response, 405, "This method is not allowed here.");
}

}  // namespace VantorServices
