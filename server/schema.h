// The services' tables, created on first start and brought up to date on later ones. The
// "schema_version" table holds the layout's version; a database of a newer version is refused.
#pragma once

#include "database.h"

namespace VantorServices {

inline constexpr int kSchemaVersion = 2;  // 2: teachers, classes, enrolments

// Creates or migrates the tables; throws DatabaseError for a database newer than this server.
// Several instances starting at once on one PostgreSQL database take turns.
void PrepareSchema(Connection& connection);

}  // namespace VantorServices
