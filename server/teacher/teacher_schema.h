// The tables of the class report: which accounts are teachers, the classes each teacher owns and
// the students enrolled in them; and the indexes that let a class's events be read at once.
#pragma once

#include <string>

namespace VantorServices {

// SQL creating what is missing (idempotent). id: the dialect's numbered primary key type; ref: the
// type of a column holding another table's id.
std::string TeacherTables(const std::string& id, const std::string& ref);

}  // namespace VantorServices
