// Refusing what a page of another site asks in the player's name (cross-site request forgery). A
// browser says where a request comes from: "Origin" on every POST, "Sec-Fetch-Site" on every
// request. Other clients (the native game, tools) send neither and are not affected.
#pragma once

#include <string>
#include <vector>

#include "http_types.h"

namespace VantorServices {

// Whether a browser sent the request (it carries "Origin" or a "Sec-Fetch-" header).
bool FromBrowser(const Request& request);

// True, after answering 403, when a state-changing request comes from a page of another origin:
// "Origin" is neither this server's own (the Host it was sent to) nor one of allowedOrigins
// ("https://partner.example.org"), or, without "Origin", "Sec-Fetch-Site" is not "same-origin" or
// "none" (typed by the user).
bool RefuseForeignOrigin(const Request& request, const std::vector<std::string>& allowedOrigins, Response& response);

// True, after answering 415, when a request to a JSON route has a body that is not
// "application/json" (a form or text/plain post, which a page of any site may send without asking).
// An empty body is fine, whatever its type.
bool RefuseNonJsonBody(const Request& request, Response& response);

}  // namespace VantorServices
