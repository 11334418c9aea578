#include "teacher/teacher_commands.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "crypto.h"
#include "store.h"
#include "teacher/teacher_store.h"

namespace VantorServices {
namespace {

bool ValidStudentName(const std::string& name) {
  if (name.empty() || name.size() > 60) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// The first field of a CSV line, unquoted ("a ""b""" -> a "b"), without surrounding blanks.
std::string FirstField(const std::string& line) {
  std::string field;
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  if (line[i] == '"') {
    for (++i; i < line.size(); ++i) {
      if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"')
        field += line[i++];
      else if (line[i] == '"')
        break;
      else
        field += line[i];
    }
    return field;
  }
  field = line.substr(i, line.find(',', i) - i);
  return field.substr(0, field.find_last_not_of(" \t") + 1);
}

bool IsHeader(std::string field) {
  for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return field == "name" || field == "username" || field == "student";
}

// A password a student can type: 12 letters and digits without look-alikes (0/O, 1/l/I).
std::string NewPassword() {
  static const char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string random = RandomToken();  // 32 random bytes in hex
  std::string password;
  for (size_t i = 0; i + 1 < random.size() && password.size() < 12; i += 2) {
    int byte = std::stoi(random.substr(i, 2), nullptr, 16);
    password += kAlphabet[byte % (sizeof kAlphabet - 1)];
  }
  return password;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vantor-services: %s\n", message.c_str());
  return 1;
}

}  // namespace

std::vector<std::string> ParseRoster(const std::string& text, std::string* error) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  std::string line;
  bool atStart = true;  // before the first line that names something: a header may come
  for (int number = 1; std::getline(lines, line); ++number) {
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a spreadsheet's byte-order mark
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name = FirstField(line);
    if (name.empty()) continue;
    bool firstLine = std::exchange(atStart, false);
    if (firstLine && IsHeader(name)) continue;
    if (!ValidStudentName(name)) {
      *error = "line " + std::to_string(number) + ": a user name has 1 to 60 characters and no control characters";
      return {};
    }
    names.push_back(name);
  }
  if (names.empty()) *error = "the roster names no student";
  return names;
}

TeacherCommands::TeacherCommands(CLI::App& app, const std::function<void(CLI::App&)>& addDatabase) {
  addClass_ = app.add_subcommand("add-class", "creates a class owned by a teacher; prints its number");
  addClass_->add_option("CLASS", className_, "the class's name")->required();
  addClass_->add_option("--teacher", teacher_, "the teacher's user name (made with add-user --teacher)")->required();
  addDatabase(*addClass_);
  enrol_ = app.add_subcommand("enrol", "enrols existing accounts in a class");
  enrol_->add_option("CLASS", className_, "the class's name")->required();
  enrol_->add_option("USER", users_, "the students' user names")->required();
  addDatabase(*enrol_);
  importRoster_ = app.add_subcommand("import-roster",
                                     "enrols the students of a CSV file (one a line), making missing accounts; "
                                     "prints name,password for each (a new account's password only this once)");
  importRoster_->add_option("CLASS", className_, "the class's name")->required();
  importRoster_->add_option("FILE", file_, "the roster: one student's user name a line")->required();
  addDatabase(*importRoster_);
}

bool TeacherCommands::Parsed() const { return addClass_->parsed() || enrol_->parsed() || importRoster_->parsed(); }

int TeacherCommands::Run(const std::string& database) {
  if (addClass_->parsed()) return AddClass(database);
  if (enrol_->parsed()) return Enrol(database);
  return ImportRoster(database);
}

int TeacherCommands::AddClass(const std::string& location) {
  if (!ValidStudentName(className_)) return Fail("a class name has 1 to 60 characters and no control characters");
  Database database(location);
  Store store(database);
  TeacherStore teachers(database);
  auto teacher = store.FindUser(teacher_);
  if (!teacher || !teachers.IsTeacher(teacher->first.uid))
    return Fail("no teacher is named \"" + teacher_ + "\" (make one with add-user NAME --teacher)");
  try {
    std::printf("%lld\n", static_cast<long long>(teachers.AddClass(className_, teacher->first.uid)));
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  }
  return 0;
}

int TeacherCommands::Enrol(const std::string& location) {
  Database database(location);
  Store store(database);
  TeacherStore teachers(database);
  auto record = teachers.FindClass(className_);
  if (!record) return Fail("no class is named \"" + className_ + "\"");
  std::vector<int64_t> uids;
  std::string missing;
  for (const auto& name : users_) {
    if (auto user = store.FindUser(name))
      uids.push_back(user->first.uid);
    else
      missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) return Fail("no account is named " + missing + "; nobody was enrolled");
  for (int64_t uid : uids) teachers.Enrol(record->id, uid);
  return 0;
}

int TeacherCommands::ImportRoster(const std::string& location) {
  std::ifstream file(file_, std::ios::binary);
  if (!file) return Fail("cannot read " + file_);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  auto names = ParseRoster(text.str(), &error);
  if (!error.empty()) return Fail(file_ + ": " + error);
  Database database(location);
  Store store(database);
  TeacherStore teachers(database);
  auto record = teachers.FindClass(className_);
  if (!record) return Fail("no class is named \"" + className_ + "\"");
  std::printf("name,password\n");
  for (const auto& name : names) {
    std::string password;
    int64_t uid = 0;
    if (auto user = store.FindUser(name)) {
      uid = user->first.uid;
    } else {
      password = NewPassword();
      uid = store.AddUser(name, HashPassword(password));
    }
    teachers.Enrol(record->id, uid);
    // A name holding a comma or a quote is quoted, so the printed list reads back as CSV.
    bool quote = name.find_first_of(",\"") != std::string::npos;
    std::string shown = name;
    if (quote) {
      shown.clear();
      for (char c : name) shown += c == '"' ? std::string("\"\"") : std::string(1, c);
      shown = "\"" + shown + "\"";
    }
    std::printf("%s,%s\n", shown.c_str(), password.empty() ? "(existing account)" : password.c_str());
  }
  return 0;
}

}  // namespace VantorServices
