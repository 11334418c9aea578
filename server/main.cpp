// vantor-services: the organisation's login site, activity-state, events and poll services and the
// partner platform, for running and testing the game on one machine.
#include <termios.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "crypto.h"
#include "database.h"
#include "service_app.h"
#include "store.h"
#include "teacher/teacher_commands.h"
#include "teacher/teacher_store.h"

namespace {

using namespace VantorServices;

// Returns 2, the status main also gives for a command line that does not parse; failures while
// running give 1.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "vantor-services: %s\nRun with --help for more information.\n", message.c_str());
  return 2;
}

// What the command line asked for.
struct Arguments {
  std::string db = "vantor-services.db";
  int port = 8080;
  bool stopOnInputEnd = false;
  std::string name;  // add-user, add-partner-player
  std::string type = "student";
  bool teacher = false;  // add-user --teacher
  long long application = 0;  // set-poll-result
  std::string poll, answer;
  double value = 0;
  ServerOptions server;  // limits, deadlines and login rules of a serving run
  // Kept as doubles in the units of the command line, so fractions such as 0.5 hours work; Serve
  // converts them.
  double idleHours = 24, maxDays = 30, headerSeconds = 10, bodySeconds = 30;
};

// The length is counted in bytes, so a letter that takes two bytes in UTF-8 counts twice.
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 60) return false;
  // The unsigned type matters: where char is signed, UTF-8 bytes from 0x80 up would be negative
  // and fail the test against 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// The first line of standard input; typed at a terminal, it is not echoed.
std::string ReadPassword() {
  // The saved settings are what gets restored below, so echo is switched off only if they could be
  // read. Piped input skips both the prompt and the terminal changes.
  termios saved{};
  bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards input typed before the prompt, so stray keys do not become part of
    // the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    // The prompt goes to standard error, which leaves standard output to the command's result.
    std::fprintf(stderr, "Password: ");
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
  }
  return password;
}

int AddUser(const Arguments& args) {
  const std::string& name = args.name;
  if (!ValidName(name)) return UsageError("a user name has 1 to 60 characters and no control characters");
  std::string password = ReadPassword();
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (password.empty()) {
    std::fprintf(stderr, "vantor-services: no password on standard input\n");
    return 1;
  }
  Database database(args.db);
  Store store(database);
  try {
    int64_t uid = store.AddUser(name, HashPassword(password));
    if (args.teacher) TeacherStore(database).MakeTeacher(uid);
    std::printf("%lld\n", static_cast<long long>(uid));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "vantor-services: %s\n", error.what());
    return 1;
  }
  return 0;
}

// Creates the player together with both session tokens. The store receives only their SHA-256
// digests, so this output is where the raw values appear; RequirePlayer hashes the cookies in the
// same way to find the player.
int AddPartnerPlayer(const Arguments& args) {
  if (!ValidName(args.name) || !ValidName(args.type)) return UsageError("invalid name or type");
  Database database(args.db);
  Store store(database);
  std::string userSession = RandomToken();
  std::string pelionSession = RandomToken();
  auto player = store.AddPartnerPlayer(args.name, args.type, Sha256Hex(userSession), Sha256Hex(pelionSession));
  std::printf("player_id=%lld\nuser_session=%s\npelion_session=%s\n", static_cast<long long>(player.id),
              userSession.c_str(), pelionSession.c_str());
  return 0;
}

// An unknown name is an error with status 1, while an account without logins still succeeds and
// prints the count it gets from the store.
int RevokeSessions(const Arguments& args) {
  Database database(args.db);
  Store store(database);
  auto found = store.FindUser(args.name);
  if (!found) {
    std::fprintf(stderr, "vantor-services: no user named \"%s\"\n", args.name.c_str());
    return 1;
  }
  std::printf("%d\n", store.RevokeSessions(found->first.uid));
  return 0;
}

// Prints nothing on success; a database failure leaves as an exception and is reported by main.
int SetPollResult(const Arguments& args) {
  Database database(args.db);
  Store store(database);
  store.SetPollResult(args.application, args.poll, args.answer, args.value);
  return 0;
}

// Completes the options that the command line could not fill directly. The parser has already
// written the web root, the size and connection limits and the thread count into args.server, so
// the copy must come first.
int Serve(const Arguments& args) {
  ServerOptions options = args.server;
  // The defaults of 24 hours and 30 days become 86400 and 2592000 seconds.
  options.sessions.idleSeconds = args.idleHours * 3600;
  options.sessions.absoluteSeconds = args.maxDays * 86400;
  // The cast cuts off fractions of a millisecond: 1.5 seconds gives 1500, and 0.0015 seconds gives
  // 1.
  options.limits.headerDeadline = std::chrono::milliseconds(static_cast<int64_t>(args.headerSeconds * 1000));
  options.limits.bodyDeadline = std::chrono::milliseconds(static_cast<int64_t>(args.bodySeconds * 1000));
  options.port = args.port;
  options.database = args.db;
  options.stopOnInputEnd = args.stopOnInputEnd;
  return RunServer(options);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  CLI::App app("The organisation's login site, activity-state, events and poll services and the partner\n"
               "platform, on 127.0.0.1 only, for running and testing the game on one machine.",
               "vantor-services");
  auto addDatabase = [&](CLI::App& command) {
    command.add_option("--db", args.db, "the SQLite database file, or a postgresql:// URI")->capture_default_str();
  };
  addDatabase(app);
  app.add_option("--port", args.port, "serve on 127.0.0.1:PORT; 0 picks a free port")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_option("--web-root", args.server.webRoot, "also serve the static files of this folder (the browser build)")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--stop-on-input-end", args.stopOnInputEnd, "stop when standard input closes");
  app.add_option("--assets", args.server.assets, "the game's assets folder, for the class report")->capture_default_str();
  app.add_flag("--log-requests", args.server.logRequests, "log a line per request: method, path and status");
  app.add_option("--session-idle-hours", args.idleHours, "a login ends after this long without a request")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--session-max-days", args.maxDays, "a login ends this long after it was made")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--max-body-bytes", args.server.limits.maxBodyBytes, "larger request bodies (also unpacked) get 413")
      ->check(CLI::Range(size_t{1024}, size_t{1} << 30))
      ->capture_default_str();
  app.add_option("--header-seconds", args.headerSeconds, "deadline for a request's line and headers")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--body-seconds", args.bodySeconds, "deadline for a request's body")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--max-pending-body-bytes", args.server.limits.maxPendingBodyBytes,
                 "bytes all request bodies still arriving may hold together; past it 503")
      ->check(CLI::Range(size_t{1024}, size_t{1} << 40))
      ->capture_default_str();
  app.add_option("--max-connections-per-address", args.server.limits.maxConnectionsPerAddress,
                 "open connections one client address may hold")
      ->check(CLI::Range(1, 1 << 20))
      ->capture_default_str();
  app.add_option("--db-connections", args.server.databaseConnections, "PostgreSQL connections of this instance")
      ->check(CLI::Range(1, 512))
      ->capture_default_str();
  app.add_option("--trusted-proxy", args.server.limits.trustedProxies,
                 "a load balancer's address whose X-Forwarded-For names the client (repeatable)");
  app.add_option("--allowed-origin", args.server.allowedOrigins,
                 "another site whose pages may post here, as \"https://partner.example.org\" (repeatable)");
  app.add_option("--threads", args.server.limits.threads, "worker threads; 0: one per core")
      ->check(CLI::Range(0, 1024))
      ->capture_default_str();
  app.add_option("--hash-threads", args.server.limits.hashThreads, "threads checking passwords; 0: half the cores")
      ->check(CLI::Range(0, 1024))
      ->capture_default_str();

  CLI::App* addUser = app.add_subcommand("add-user", "creates an account; the password is read from standard input");
  addUser->add_option("NAME", args.name, "the account's user name")->required();
  addUser->add_flag("--teacher", args.teacher, "the account is a teacher's, who may read the class report");
  addDatabase(*addUser);
  CLI::App* addPlayer =
      app.add_subcommand("add-partner-player", "creates a partner player; prints its id and session cookies");
  addPlayer->add_option("NAME", args.name, "the player's name")->required();
  addPlayer->add_option("--type", args.type, "the player's type")->capture_default_str();
  addDatabase(*addPlayer);
  CLI::App* revoke = app.add_subcommand("revoke-sessions", "ends every login of an account; prints how many there were");
  revoke->add_option("NAME", args.name, "the account's user name")->required();
  addDatabase(*revoke);
  CLI::App* setPoll = app.add_subcommand("set-poll-result", "sets one answer's value in an application's poll results");
  setPoll->add_option("APPLICATION", args.application, "the application's number")->required();
  setPoll->add_option("POLL", args.poll, "the poll's id")->required();
  setPoll->add_option("ANSWER", args.answer, "the answer's id")->required();
  setPoll->add_option("VALUE", args.value, "the answer's value")->required();
  addDatabase(*setPoll);
  TeacherCommands teacherCommands(app, addDatabase);
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int status = app.exit(e);
    return status == 0 ? 0 : 2;
  }
  try {
    if (addUser->parsed()) return AddUser(args);
    if (addPlayer->parsed()) return AddPartnerPlayer(args);
    if (setPoll->parsed()) return SetPollResult(args);
    if (revoke->parsed()) return RevokeSessions(args);
    if (teacherCommands.Parsed()) return teacherCommands.Run(args.db);
    return Serve(args);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantor-services: %s\n", error.what());
    return 1;
  }
}
