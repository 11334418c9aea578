// The teachers' commands of vantor-services, run as a process: a teacher's account, a class, a
// roster that makes the missing accounts, and the errors that change nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "crypto.h"
#include "database.h"
#include "run_program.h"
#include "store.h"
#include "teacher/teacher_store.h"
#include "temp_data_folder.h"

namespace Vantor::Testing {
namespace {

using namespace VantorServices;

class TeacherCommandsTest : public ::testing::Test {
 protected:
  TestSupport::ProgramResult Services(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.end(), {"--db", Db()});
    return TestSupport::RunProgram(VANTOR_SERVICES_PATH, args, input);
  }
  std::string Db() const { return (folder_.Path() / "services.db").string(); }
  std::vector<std::string> Enrolled(const std::string& className) {
    Database database(Db());
    TeacherStore teachers(database);
    std::vector<std::string> names;
    for (const auto& student : teachers.LoadClass(*teachers.FindClass(className), 30).students)
      names.push_back(student.name);
    return names;
  }
  TestSupport::TempDataFolder folder_;
};

TEST_F(TeacherCommandsTest, ATeacherMakesAClassFromARosterAndEachNewPasswordIsShownOnce) {
  ASSERT_EQ(Services({"add-user", "ortiz", "--teacher"}, "teacher-password\n").exitCode, 0);
  ASSERT_EQ(Services({"add-user", "ana"}, "ana-password\n").exitCode, 0);
  auto made = Services({"add-class", "7B", "--teacher", "ortiz"});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::ofstream((folder_.Path() / "roster.csv").string()) << "name\nana\nben\n\"Smith, Jo\"\n";
  auto roster = Services({"import-roster", "7B", (folder_.Path() / "roster.csv").string()});
  ASSERT_EQ(roster.exitCode, 0) << roster.err;
  EXPECT_EQ(roster.out.rfind("name,password\nana,(existing account)\nben,", 0), 0u) << roster.out;
  std::string benPassword = roster.out.substr(roster.out.find("ben,") + 4, 12);
  EXPECT_NE(roster.out.find("\n\"Smith, Jo\","), std::string::npos) << roster.out;
  EXPECT_EQ(Enrolled("7B"), (std::vector<std::string>{"ana", "ben", "Smith, Jo"}));

  Database database(Db());
  Store store(database);
  auto ben = store.FindUser("ben");
  ASSERT_TRUE(ben);
  EXPECT_TRUE(VerifyPassword(benPassword, ben->second));
  EXPECT_EQ(ben->second.find(benPassword), std::string::npos);                 // only its hash is kept
  EXPECT_TRUE(VerifyPassword("ana-password", store.FindUser("ana")->second));  // an existing account is kept as it was
  EXPECT_TRUE(TeacherStore(database).IsTeacher(store.FindUser("ortiz")->first.uid));
  EXPECT_FALSE(TeacherStore(database).IsTeacher(ben->first.uid));
}

TEST_F(TeacherCommandsTest, WrongCommandsSayWhyAndChangeNothing) {
  Services({"add-user", "ortiz", "--teacher"}, "teacher-password\n");
  Services({"add-user", "ana"}, "ana-password\n");
  Services({"add-class", "7B", "--teacher", "ortiz"});
  std::ofstream((folder_.Path() / "bad.csv").string()) << "carl\nd\x01n\n";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Case& c : {Case{{"add-class", "8C", "--teacher", "ana"}, "no teacher is named \"ana\""},
                        Case{{"add-class", "7B", "--teacher", "ortiz"}, "already exists"},
                        Case{{"enrol", "7B", "ana", "nobody"}, "no account is named nobody; nobody was enrolled"},
                        Case{{"enrol", "9Z", "ana"}, "no class is named \"9Z\""},
                        Case{{"import-roster", "7B", (folder_.Path() / "bad.csv").string()}, "line 2:"},
                        Case{{"import-roster", "7B", (folder_.Path() / "missing.csv").string()}, "cannot read"}}) {
    auto result = Services(c.args);
    EXPECT_EQ(result.exitCode, 1) << c.says;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
  EXPECT_TRUE(Enrolled("7B").empty());
  Database database(Db());
  EXPECT_FALSE(Store(database).FindUser("carl"));
  EXPECT_FALSE(TeacherStore(database).FindClass("8C"));
}

}  // namespace
}  // namespace Vantor::Testing
