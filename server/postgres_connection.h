// The PostgreSQL connection through libpq: "?" parameters become "$1", "$2", ... and every value is
// sent as a bound parameter.
#pragma once

#include <memory>
#include <string>

#include "database.h"

namespace VantorServices {

// uri: "postgresql://user@host:port/database?..." as libpq reads it. Throws DatabaseError when the
// server cannot be reached.
std::unique_ptr<Connection> OpenPostgres(const std::string& uri);

}  // namespace VantorServices
