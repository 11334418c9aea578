// The command line of vantor-services: its usage, its commands and the lines it refuses.
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

// Runs the vantor-services program with given arguments and standard input, then checks its exit
// code and what it printed. The tests tell three outcomes apart: 0 for success, 1 for a
// well-formed command that cannot be carried out, and 2 for a line that cannot be understood.
// Commands that touch data are pointed at a database in a temporary directory through --db.
TestSupport::ProgramResult RunServices(const std::vector<std::string>& args, const std::string& input = "") {
  return TestSupport::RunProgram(VANTOR_SERVICES_PATH, args, input);
}

TEST(ServicesCommandLine, EveryCommandExplainsItself) {
  struct Case { std::vector<std::string> args; const char* usage; };
  const Case cases[] = {
      {{"--help"}, "Usage: vantor-services [OPTIONS] [SUBCOMMAND]"},
      {{"add-user", "--help"}, "Usage: vantor-services add-user [OPTIONS] NAME"},
      {{"add-partner-player", "--help"}, "Usage: vantor-services add-partner-player [OPTIONS] NAME"},
      {{"set-poll-result", "--help"}, "Usage: vantor-services set-poll-result [OPTIONS] APPLICATION POLL ANSWER VALUE"},
      {{"revoke-sessions", "--help"}, "Usage: vantor-services revoke-sessions [OPTIONS] NAME"},
  };
  for (const Case& c : cases) {
    auto r = RunServices(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.usage;
    EXPECT_NE(r.out.find(c.usage), std::string::npos) << r.out;
    // The --db option has to appear in the help of the program and of each command listed above.
    EXPECT_NE(r.out.find("--db"), std::string::npos) << r.out;
  }
}

TEST(ServicesCommandLine, CommandsWorkOnTheirDatabaseAndBadLinesAreUsageErrors) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-services-cli-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and pattern holds the
  // real directory name from here on.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string db = (std::filesystem::path(pattern) / "services.db").string();
  // The password is passed on standard input and not as an argument.
  auto added = RunServices({"add-user", "ada", "--db", db}, "secret\n");
  EXPECT_EQ(added.exitCode, 0) << added.err;
  EXPECT_EQ(added.out, "1\n");
  auto player = RunServices({"add-partner-player", "bo", "--type", "teacher", "--db", db});
  EXPECT_EQ(player.exitCode, 0) << player.err;
  EXPECT_EQ(player.out.rfind("player_id=", 0), 0u) << player.out;
  EXPECT_EQ(RunServices({"set-poll-result", "7", "poll", "yes", "0.5", "--db", db}).exitCode, 0);
  auto revoked = RunServices({"revoke-sessions", "ada", "--db", db});
  EXPECT_EQ(revoked.exitCode, 0) << revoked.err;
  // ada has not logged in, so there was no session to revoke.
  EXPECT_EQ(revoked.out, "0\n");
  // The line itself is correct but names an unknown user, hence 1 and not the 2 of a usage error.
  EXPECT_EQ(RunServices({"revoke-sessions", "nobody", "--db", db}).exitCode, 1);

  // err is a piece of text that standard error must contain, so that the message points to the
  // argument at fault.
  struct Case { std::vector<std::string> args; const char* err; };
  const Case cases[] = {
      {{"--port", "70000"}, "--port"},
      {{"--port", "eighty"}, "--port"},
      {{"--bogus"}, "--bogus"},
      {{"--session-idle-hours", "0"}, "--session-idle-hours"},
      {{"serve-everything"}, "serve-everything"},
      {{"add-user", "--db", db}, "NAME is required"},
      {{"add-user", "a", "b", "--db", db}, "not expected: b"},
      {{"set-poll-result", "x", "poll", "yes", "0.5", "--db", db}, "APPLICATION"},
      {{"set-poll-result", "7", "poll", "yes", "lots", "--db", db}, "VALUE"},
  };
  for (const Case& c : cases) {
    auto r = RunServices(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.err << "\n" << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Failed EXPECTs do not leave the test, so the directory is removed after them too.
  std::filesystem::remove_all(pattern);
}

}  // namespace
