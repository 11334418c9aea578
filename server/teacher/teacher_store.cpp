#include "teacher/teacher_store.h"

#include <stdexcept>

namespace VantorServices {
namespace {

// The events a play-through's report is built from.
constexpr const char* kReportEvents =
    "('challengeSelected', 'intervieweeSelected', 'ahaMomentFound', 'suggestionSelected', 'insightHighlighted', "
    "'completeGame')";

}  // namespace

std::string StudentEvent::Attribute(const std::string& key) const {
  for (const auto& [name, value] : attributes)
    if (name == key) return value;
  return "";
}

void TeacherStore::MakeTeacher(int64_t uid) {
  auto c = db_.Connect();
  Statement insert(c, "INSERT INTO teachers(uid) VALUES(?) ON CONFLICT DO NOTHING");
  insert.Bind(1, uid).Run();
}

bool TeacherStore::IsTeacher(int64_t uid) {
  auto c = db_.Connect();
  Statement find(c, "SELECT 1 FROM teachers WHERE uid = ?");
  return find.Bind(1, uid).Step();
}

int64_t TeacherStore::AddClass(const std::string& name, int64_t teacherUid) {
  auto c = db_.Connect();
  try {
    Statement insert(c, "INSERT INTO classes(name, teacher_uid, created) VALUES(?, ?, ?) RETURNING id");
    return insert.Bind(1, name).Bind(2, teacherUid).Bind(3, NowIso()).RunReturningId();
  } catch (const UniqueViolation&) {
    throw std::invalid_argument("A class named \"" + name + "\" already exists");
  }
}

std::optional<ClassRecord> TeacherStore::FindClass(const std::string& name) {
  auto c = db_.Connect();
  Statement find(c, "SELECT id, name, teacher_uid FROM classes WHERE name = ?");
  if (!find.Bind(1, name).Step()) return std::nullopt;
  return ClassRecord{find.Int(0), find.Text(1), find.Int(2), 0};
}

std::optional<ClassRecord> TeacherStore::ClassById(int64_t id) {
  auto c = db_.Connect();
  Statement find(c, "SELECT id, name, teacher_uid FROM classes WHERE id = ?");
  if (!find.Bind(1, id).Step()) return std::nullopt;
  return ClassRecord{find.Int(0), find.Text(1), find.Int(2), 0};
}

bool TeacherStore::Enrol(int64_t classId, int64_t uid) {
  auto c = db_.Connect();
  Statement insert(c, "INSERT INTO enrolments(class_id, uid) VALUES(?, ?) ON CONFLICT DO NOTHING");
  return insert.Bind(1, classId).Bind(2, uid).Run() > 0;
}

std::vector<ClassRecord> TeacherStore::ClassesOf(int64_t teacherUid) {
  auto c = db_.Connect();
  Statement list(c,
                 "SELECT classes.id, classes.name, classes.teacher_uid, "
                 "(SELECT count(*) FROM enrolments WHERE enrolments.class_id = classes.id) "
                 "FROM classes WHERE teacher_uid = ? ORDER BY classes.name");
  list.Bind(1, teacherUid);
  std::vector<ClassRecord> classes;
  while (list.Step()) classes.push_back({list.Int(0), list.Text(1), list.Int(2), static_cast<int>(list.Int(3))});
  return classes;
}

ClassData TeacherStore::LoadClass(const ClassRecord& record, int64_t activityId, int* queries) {
  ClassData data;
  data.record = record;
  auto c = db_.Connect();
  int ran = 0;
  {
    Statement students(c,
                       "SELECT users.uid, users.name FROM enrolments JOIN users ON users.uid = enrolments.uid "
                       "WHERE enrolments.class_id = ? ORDER BY lower(users.name), users.uid");
    students.Bind(1, record.id);
    ++ran;
    while (students.Step()) data.students.push_back({students.Int(0), students.Text(1)});
  }
  {
    Statement states(c,
                     "SELECT activity_states.uid, activity_states.updated, activity_states.state "
                     "FROM activity_states JOIN enrolments ON enrolments.uid = activity_states.uid "
                     "WHERE enrolments.class_id = ? AND activity_states.activity_id = ?");
    states.Bind(1, record.id).Bind(2, activityId);
    ++ran;
    while (states.Step()) data.states.push_back({states.Int(0), states.Text(1), states.Text(2)});
  }
  {
    // One row per attribute (or one row for an event without any), in event order.
    Statement events(c, std::string("SELECT event_batches.uid, events.id, events.client_timestamp, events.name, "
                                    "event_attributes.name, event_attributes.value FROM enrolments "
                                    "JOIN event_batches ON event_batches.uid = enrolments.uid "
                                    "JOIN events ON events.batch_id = event_batches.id "
                                    "LEFT JOIN event_attributes ON event_attributes.event_id = events.id "
                                    "WHERE enrolments.class_id = ? AND events.name IN ") +
                            kReportEvents +
                            " ORDER BY event_batches.uid, events.client_timestamp, events.id, "
                            "event_attributes.position");
    events.Bind(1, record.id);
    ++ran;
    int64_t lastEvent = -1;
    while (events.Step()) {
      int64_t id = events.Int(1);
      if (id != lastEvent) {
        data.events.push_back({events.Int(0), events.Text(2), events.Text(3), {}});
        lastEvent = id;
      }
      if (!events.IsNull(4)) data.events.back().attributes.emplace_back(events.Text(4), events.Text(5));
    }
  }
  if (queries) *queries += ran;
  return data;
}

}  // namespace VantorServices
