// The partner platform's page that hosts the game: GET "/partner/play". It loads the browser build
// from "/bundle/" of the same origin (vantor-services --web-root with the web build folder), turns the
// organisation's login off so the game logs the player in from the partner's session cookies, points
// the services at this origin, and shows the screenshots the game hands it.
#pragma once

#include "router.h"

namespace VantorServices {

inline constexpr const char* kPartnerPagePath = "/partner/play";

void AddPartnerPageRoutes(Router& router);

}  // namespace VantorServices
