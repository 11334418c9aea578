// Reading a class roster: one student a line, in the first CSV column.
#include <gtest/gtest.h>

#include "teacher/teacher_commands.h"

namespace Vantor::Testing {
namespace {

using VantorServices::ParseRoster;

TEST(RosterTest, NamesComeFromTheFirstColumnOfEachLine) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{"ana\nben\n", {"ana", "ben"}},
                        Case{"\xEF\xBB\xBFname,group\r\nana,7B\r\n\r\n  ben , 7B\r\n", {"ana", "ben"}},
                        Case{"\"Smith, Jo\",7B\n\"Say \"\"hi\"\"\"\n", {"Smith, Jo", "Say \"hi\""}},
                        Case{"student\nname\n", {"name"}}}) {
    std::string error;
    EXPECT_EQ(ParseRoster(c.text, &error), c.names) << c.text;
    EXPECT_EQ(error, "") << c.text;
  }
}

TEST(RosterTest, ABadLineIsNamedAndNothingIsTaken) {
  std::string error;
  EXPECT_TRUE(ParseRoster("ana\nb\x01n\n", &error).empty());
  EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  error.clear();
  EXPECT_TRUE(ParseRoster("name\n\n", &error).empty());
  EXPECT_EQ(error, "the roster names no student");
}

}  // namespace
}  // namespace Vantor::Testing
