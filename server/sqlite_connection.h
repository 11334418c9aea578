// The SQLite connection: one database file, opened with write-ahead logging.
#pragma once

#include <filesystem>
#include <memory>

#include "database.h"

namespace VantorServices {

std::unique_ptr<Connection> OpenSqlite(const std::filesystem::path& file);

}  // namespace VantorServices
