// What the class report keeps and reads: the teacher role, classes and enrolments, and one class's
// students with their stored states and game events, each read with a fixed number of queries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database.h"
#include "store.h"

namespace VantorServices {

struct ClassRecord {
  int64_t id = 0;
  std::string name;
  int64_t teacherUid = 0;
  int students = 0;
};

// One stored activity state of a student.
struct StudentState {
  int64_t uid = 0;
  std::string updated;  // "yyyy-MM-ddTHH:mm:ss.fffZ"
  std::string state;    // the save text as the game sent it
};

// One stored game event of a student, with the attributes the report reads.
struct StudentEvent {
  int64_t uid = 0;
  std::string timestamp;  // the client's time stamp
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string Attribute(const std::string& key) const;  // "" when absent
};

// Everything one class's report is made from.
struct ClassData {
  ClassRecord record;
  std::vector<User> students;  // by name
  std::vector<StudentState> states;
  std::vector<StudentEvent> events;  // by student, then in the order they happened
};

class TeacherStore {
 public:
  explicit TeacherStore(Database& db) : db_(db) {}

  void MakeTeacher(int64_t uid);
  bool IsTeacher(int64_t uid);
  // Throws std::invalid_argument when a class of that name exists.
  int64_t AddClass(const std::string& name, int64_t teacherUid);
  std::optional<ClassRecord> FindClass(const std::string& name);
  std::optional<ClassRecord> ClassById(int64_t id);
  // Enrols the account; false when it was enrolled already.
  bool Enrol(int64_t classId, int64_t uid);
  std::vector<ClassRecord> ClassesOf(int64_t teacherUid);  // by name, with their student counts

  // The class's students, their states of the activity and their game events: three queries,
  // whatever the number of students. queries (when given) is increased by the number run.
  ClassData LoadClass(const ClassRecord& record, int64_t activityId, int* queries = nullptr);

 private:
  Database& db_;
};

}  // namespace VantorServices
