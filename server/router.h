// The route table: a method and a whole-path pattern per handler. A path that some route matches
// with another method is answered 405 with "Allow"; a path no route matches, 404.
#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "http_types.h"

namespace VantorServices {

using Handler = std::function<void(const Request&, Response&)>;

// Where a route's handler runs: on the server's workers, or, for a handler that checks a password
// (a deliberately slow hash), on a small pool of its own, so a flood of logins holds up no save.
enum class Lane { Worker, PasswordHashing };
// What a state-changing route takes: JSON (any other body is refused), or a form (the route checks
// a token of its own).
enum class Body { Json, Form };
struct RouteOptions {
  Lane lane = Lane::Worker;
  Body body = Body::Json;
};

class Router {
 public:
  void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
  void Post(const std::string& pattern, Handler handler, RouteOptions options = {}) {
    Add("POST", pattern, std::move(handler), options);
  }
  void Add(const std::string& method, const std::string& pattern, Handler handler, RouteOptions options = {});
  // Origins besides this server's own whose pages may send state-changing requests (a partner's).
  void AllowOrigins(std::vector<std::string> origins) { allowedOrigins_ = std::move(origins); }
  // Answers every path that no route matches (any method) in place of the 404.
  void SetFallback(Handler handler) { fallback_ = std::move(handler); }

  // Runs the matching handler (filling request.matches), or answers 404 / 405 itself. A request
  // other than GET or HEAD from a page of another site, or with a body its route does not take, is
  // answered 403 / 415 without running the handler.
  void Dispatch(Request& request, Response& response) const;
  // The lane of the route that would answer the request.
  Lane LaneOf(const Request& request) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
    RouteOptions options;
  };
  const Route* Find(const Request& request, std::smatch& match) const;
  std::vector<Route> routes_;
  Handler fallback_;
  std::vector<std::string> allowedOrigins_;
};

}  // namespace VantorServices
