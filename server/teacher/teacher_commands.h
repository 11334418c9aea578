// The teachers' commands of vantor-services:
//   add-class CLASS --teacher NAME   a class owned by a teacher's account
//   enrol CLASS USER...              enrols existing accounts in a class
//   import-roster CLASS FILE.csv     enrols one student a line (the first column; a header line
//                                    "name" is skipped), making the accounts that do not exist, and
//                                    prints "name,password" for each, the password of a new account
//                                    shown this once and stored only as its hash
// (add-user NAME --teacher makes a teacher's account.)
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace VantorServices {

class TeacherCommands {
 public:
  // Adds the commands to app; addDatabase adds the --db option to a command.
  TeacherCommands(CLI::App& app, const std::function<void(CLI::App&)>& addDatabase);
  bool Parsed() const;
  int Run(const std::string& database);  // the exit code; messages go to standard error

 private:
  int AddClass(const std::string& database);
  int Enrol(const std::string& database);
  int ImportRoster(const std::string& database);

  CLI::App* addClass_;
  CLI::App* enrol_;
  CLI::App* importRoster_;
  std::string className_, teacher_, file_;
  std::vector<std::string> users_;
};

// The student names of a roster's text, or the first problem (with its line number) in *error.
std::vector<std::string> ParseRoster(const std::string& text, std::string* error);

}  // namespace VantorServices
