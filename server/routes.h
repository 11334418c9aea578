// The HTTP endpoints of the reference services, one group per remote service.
#pragma once

#include <httplib.h>

#include <optional>

#include "store.h"

namespace VantorServices {

inline constexpr const char* kSessionCookieName = "SESSvantor";  // the organisation site's session cookie

// The organisation site: "/services/rest/system/connect" and "/services/rest/service_user/login".
void AddAccountRoutes(httplib::Server& server, Store& store);
// The activity-state service under "/state/".
void AddStateRoutes(httplib::Server& server, Store& store);
// The events service under "/events/".
void AddEventRoutes(httplib::Server& server, Store& store);
// The partner platform's "/api/players/logged-in" and "/api/players-game-sessions".
void AddPartnerRoutes(httplib::Server& server, Store& store);
// The poll service under "/polls/".
void AddPollRoutes(httplib::Server& server, Store& store);

// Who a request speaks for, from "Authorization: Bearer SESSION".
struct Caller {
  bool anonymous = false;     // "Bearer anonymous"
  std::optional<User> user;   // a known session's user
};
// The caller, or nullopt after answering 401 (no bearer header, or an unknown session).
std::optional<Caller> IdentifyCaller(const httplib::Request& request, httplib::Response& response, Store& store);

}  // namespace VantorServices
