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

class Router {
 public:
  void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
  void Post(const std::string& pattern, Handler handler) { Add("POST", pattern, std::move(handler)); }
  void Add(const std::string& method, const std::string& pattern, Handler handler);
  // Answers every path that no route matches (any method) in place of the 404.
  void SetFallback(Handler handler) { fallback_ = std::move(handler); }

  // Runs the matching handler (filling request.matches), or answers 404 / 405 itself.
  void Dispatch(Request& request, Response& response) const;

 private:
  struct Route {
    std::string method;
    std::regex pattern;
    Handler handler;
  };
  std::vector<Route> routes_;
  Handler fallback_;
};

}  // namespace VantorServices
