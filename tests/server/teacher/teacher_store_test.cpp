// The class report's storage, on SQLite and on a private PostgreSQL server (skipped where Debian's
// postgresql package is missing): roles, classes, enrolments, and a class's data read back in a
// fixed number of queries.
#include "teacher/teacher_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "report_fixtures.h"
#include "schema.h"
#include "service_harness/service_harness.h"
#include "store.h"
#include "teacher/class_report.h"
#include "temp_data_folder.h"

namespace Vantor::Testing {
namespace {

using namespace VantorServices;

bool OnPostgres() {
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->value_param()) == "\"postgresql\"";
}

std::string Location(const TestSupport::TempDataFolder& folder, std::unique_ptr<PostgresServer>& postgres) {
  if (!OnPostgres() || PostgresServer::Unavailable()) return (folder.Path() / "store.db").string();
  postgres = std::make_unique<PostgresServer>();
  return postgres->Uri();
}

class TeacherStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  TeacherStoreTest() : database_(Location(folder_, postgres_)), store_(database_), teachers_(database_) {}
  void SetUp() override {
    if (OnPostgres() && !postgres_) GTEST_SKIP() << *PostgresServer::Unavailable();
  }
  // Uploads the events as the game does: one batch per student.
  void Upload(int64_t uid, const std::vector<StudentEvent>& events) {
    std::vector<EventRecord> records;
    for (const auto& e : events) {
      EventRecord r{true, static_cast<int>(records.size()), e.timestamp, "game", e.name, {}};
      for (const auto& [name, value] : e.attributes) r.attributes.push_back({name, value, std::nullopt});
      records.push_back(std::move(r));
    }
    store_.AddEventBatch(uid, Dimensions{}, records);
  }
  void Save(const StudentState& state, int64_t activity = 30) {
    store_.SaveState({state.uid, activity, 1, 1, "", state.state});
  }
  TestSupport::TempDataFolder folder_;
  std::unique_ptr<PostgresServer> postgres_;
  Database database_;
  Store store_;
  TeacherStore teachers_;
};

TEST_P(TeacherStoreTest, TeachersOwnClassesAndEnrolmentsAreKeptOnce) {
  int64_t teacher = store_.AddUser("Ms Ortiz", "hash");
  int64_t student = store_.AddUser("ana", "hash");
  teachers_.MakeTeacher(teacher);
  teachers_.MakeTeacher(teacher);  // again: no error
  EXPECT_TRUE(teachers_.IsTeacher(teacher));
  EXPECT_FALSE(teachers_.IsTeacher(student));
  int64_t id = teachers_.AddClass("7B", teacher);
  EXPECT_THROW(teachers_.AddClass("7B", teacher), std::invalid_argument);
  EXPECT_TRUE(teachers_.Enrol(id, student));
  EXPECT_FALSE(teachers_.Enrol(id, student));
  auto classes = teachers_.ClassesOf(teacher);
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].name, "7B");
  EXPECT_EQ(classes[0].students, 1);
  EXPECT_TRUE(teachers_.ClassesOf(student).empty());
  EXPECT_EQ(teachers_.FindClass("7B")->id, id);
  EXPECT_FALSE(teachers_.ClassById(id + 1));
}

TEST_P(TeacherStoreTest, ClassIsReadWithTheSameQueriesForOneStudentOrTwenty) {
  int64_t teacher = store_.AddUser("teacher", "hash");
  int64_t small = teachers_.AddClass("small", teacher);
  int64_t large = teachers_.AddClass("large", teacher);
  int64_t outsider = store_.AddUser("outsider", "hash");
  Upload(outsider, FinishedPlay(outsider, 0, "px", "crisis", {"s_pro"}, "strike", "s_pro", 900));
  for (int i = 0; i < 20; ++i) {
    int64_t uid = store_.AddUser("student" + std::to_string(i), "hash");
    teachers_.Enrol(large, uid);
    if (i == 0) teachers_.Enrol(small, uid);
    std::string play = "p" + std::to_string(i);
    Upload(uid, FinishedPlay(uid, i, play, "crisis", {"b_pro", "s_con"}, "blockade", "b_pro", 700));
    Save(State(uid, play, "crisis", 3, 3, {"b_pro", "s_con"}, 420.5, 700));
    Save(State(uid, "other-game", "moon", 1, 1, {}, 5), 31);  // another activity's state is not read
  }
  int smallQueries = 0, largeQueries = 0;
  ClassData one = teachers_.LoadClass(*teachers_.ClassById(small), 30, &smallQueries);
  ClassData twenty = teachers_.LoadClass(*teachers_.ClassById(large), 30, &largeQueries);
  EXPECT_EQ(smallQueries, largeQueries);
  ASSERT_EQ(twenty.students.size(), 20u);
  EXPECT_EQ(twenty.states.size(), 20u);
  ASSERT_EQ(one.students.size(), 1u);
  EXPECT_EQ(one.events.size(), 9u);  // the student's own, not the outsider's
  EXPECT_EQ(one.events.front().Attribute("challenge"), "crisis");

  ClassReport report = BuildClassReport(SmallCatalogue(), twenty);
  EXPECT_EQ(report.challenges[0].finished, 20);
  EXPECT_EQ(report.challenges[0].suggestions[1], (std::pair<std::string, int>{"blockade", 20}));
  EXPECT_EQ(report.rows[0].cells[0].score, 700);
}

TEST_P(TeacherStoreTest, ADatabaseOfTheLayoutBeforeClassesGetsTheirTablesOnStart) {
  int64_t uid = store_.AddUser("kept", "hash");
  {
    auto c = database_.Connect();
    c->Execute("DROP TABLE enrolments; DROP TABLE classes; DROP TABLE teachers; UPDATE schema_version SET version = 1");
  }
  Database reopened(postgres_ ? postgres_->Uri() : (folder_.Path() / "store.db").string());
  TeacherStore teachers(reopened);
  teachers.MakeTeacher(uid);
  EXPECT_TRUE(teachers.IsTeacher(uid));
  EXPECT_TRUE(Store(reopened).FindUser("kept"));
  auto c = reopened.Connect();
  Statement version(c, "SELECT version FROM schema_version");
  ASSERT_TRUE(version.Step());
  EXPECT_EQ(version.Int(0), kSchemaVersion);
}

INSTANTIATE_TEST_SUITE_P(Storage, TeacherStoreTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace Vantor::Testing
