#include "teacher/teacher_schema.h"

namespace VantorServices {

std::string TeacherTables(const std::string& id, const std::string& ref) {
  return "CREATE TABLE IF NOT EXISTS teachers(uid " + ref +
         " PRIMARY KEY REFERENCES users(uid));\n"
         "CREATE TABLE IF NOT EXISTS classes(id " +
         id + ", name TEXT NOT NULL UNIQUE, teacher_uid " + ref +
         " NOT NULL REFERENCES users(uid), created TEXT NOT NULL);\n"
         "CREATE INDEX IF NOT EXISTS classes_by_teacher ON classes(teacher_uid);\n"
         "CREATE TABLE IF NOT EXISTS enrolments(class_id " +
         ref + " NOT NULL REFERENCES classes(id), uid " + ref +
         " NOT NULL REFERENCES users(uid), PRIMARY KEY(class_id, uid));\n"
         "CREATE INDEX IF NOT EXISTS event_batches_by_user ON event_batches(uid);\n"
         "CREATE INDEX IF NOT EXISTS events_by_batch ON events(batch_id);\n";
}

}  // namespace VantorServices
