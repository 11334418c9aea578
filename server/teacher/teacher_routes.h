// The teachers' pages under "/teacher":
//   GET  /teacher                              the login form, or the teacher's classes
//   POST /teacher/login, /teacher/logout       form posts carrying the page's token ("csrf")
//   GET  /teacher/class/ID                     the class's grid and challenge summaries
//   GET  /teacher/class/ID/grid.csv            the grid as CSV
//   GET  /teacher/class/ID/student/UID         one student's play-throughs
//   GET  /teacher/report.css                   the pages' style, with a print style
// "?lang=es" shows Spanish, "?lang=en" English (else the browser's language). Logins are the game's
// accounts with the game's throttle; the page's own session cookie is HttpOnly and SameSite=Strict.
// Only a teacher's account gets past the login, and a teacher sees only their own classes: anyone
// else is answered 403 (an anonymous visitor is sent to the login).
#pragma once

#include <cstdint>
#include <string>

#include "router.h"
#include "store.h"

namespace VantorServices {

inline constexpr int64_t kGameActivityId = 30;  // the activity number under which the game saves

// assetsDir: the game's assets folder, whose content names the challenges, suggestions and findings.
void AddTeacherRoutes(Router& router, Store& store, Database& database, const std::string& assetsDir);

}  // namespace VantorServices
