// The HTTP endpoints of the reference services, one group per remote service.
#pragma once

#include "router.h"

#include <optional>

#include "store.h"

namespace VantorServices {

inline constexpr const char* kSessionCookieName = "SESSvantor";  // the organisation site's session cookie

// The organisation site: "/services/rest/system/connect", "/services/rest/service_user/login" and
// ".../service_user/logout".
void AddAccountRoutes(Router& router, Store& store);
// The activity-state service under "/state/".
void AddStateRoutes(Router& router, Store& store);
// The events service under "/events/".
void AddEventRoutes(Router& router, Store& store);
// The partner platform's "/api/players/logged-in" and "/api/players-game-sessions".
void AddPartnerRoutes(Router& router, Store& store);
// Every route of the reference services.
void AddAllRoutes(Router& router, Store& store);
// The poll service under "/polls/".
void AddPollRoutes(Router& router, Store& store);

// Who a request speaks for, from "Authorization: Bearer SESSION".
struct Caller {
  bool anonymous = false;     // "Bearer anonymous"
  std::optional<User> user;   // a known session's user
};
// The caller, or nullopt after answering 401 (no bearer header, or an unknown session).
std::optional<Caller> IdentifyCaller(const Request& request, Response& response, Store& store);

}  // namespace VantorServices
