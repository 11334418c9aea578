// vantor-services: the organisation's login site, activity-state, events and poll services and the
// partner platform, for running and testing the game on one machine.
#include <CLI/CLI.hpp>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "crypto.h"
#include "database.h"
#include "service_app.h"
#include "store.h"

namespace {

using namespace VantorServices;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vantor-services: %s (see --help)\n", message.c_str());
  return 2;
}

struct Arguments {
  std::vector<std::string> words;  // the command and its operands
  std::string db = "vantor-services.db";
  std::string type = "student";
};

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 60) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// The first line of standard input; typed at a terminal, it is not echoed.
std::string ReadPassword() {
  termios saved{};
  bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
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
  if (args.words.size() != 2) return UsageError("add-user takes one NAME");
  const std::string& name = args.words[1];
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
    std::printf("%lld\n", static_cast<long long>(uid));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "vantor-services: %s\n", error.what());
    return 1;
  }
  return 0;
}

int AddPartnerPlayer(const Arguments& args) {
  if (args.words.size() != 2) return UsageError("add-partner-player takes one NAME");
  if (!ValidName(args.words[1]) || !ValidName(args.type)) return UsageError("invalid name or type");
  Database database(args.db);
  Store store(database);
  std::string userSession = RandomToken();
  std::string pelionSession = RandomToken();
  auto player = store.AddPartnerPlayer(args.words[1], args.type, Sha256Hex(userSession), Sha256Hex(pelionSession));
  std::printf("player_id=%lld\nuser_session=%s\npelion_session=%s\n", static_cast<long long>(player.id),
              userSession.c_str(), pelionSession.c_str());
  return 0;
}

int RevokeSessions(const Arguments& args) {
  if (args.words.size() != 2) return UsageError("revoke-sessions takes one NAME");
  Database database(args.db);
  Store store(database);
  auto found = store.FindUser(args.words[1]);
  if (!found) {
    std::fprintf(stderr, "vantor-services: no user named \"%s\"\n", args.words[1].c_str());
    return 1;
  }
  std::printf("%d\n", store.RevokeSessions(found->first.uid));
  return 0;
}

int SetPollResult(const Arguments& args) {
  if (args.words.size() != 5) return UsageError("set-poll-result takes APPLICATION POLL ANSWER VALUE");
  char* end = nullptr;
  long long application = std::strtoll(args.words[1].c_str(), &end, 10);
  if (args.words[1].empty() || *end) return UsageError("APPLICATION must be an integer");
  double value = std::strtod(args.words[4].c_str(), &end);
  if (args.words[4].empty() || *end) return UsageError("VALUE must be a number");
  Database database(args.db);
  Store store(database);
  store.SetPollResult(application, args.words[2], args.words[3], value);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"vantor-services: the organisation's login site, activity-state, events and poll services and the\n"
               "partner platform, for running and testing the game on one machine. Serves on 127.0.0.1 only."};
  Arguments args;
  ServerOptions options;
  double idleHours = options.sessions.idleSeconds / 3600, absoluteDays = options.sessions.absoluteSeconds / 86400;
  double headerSeconds = 10, bodySeconds = 30;
  bool stopOnInputEnd = false;
  app.add_option("--db", args.db, "the SQLite database file (created when missing)")->capture_default_str();
  app.add_option("--port", options.port, "serve on 127.0.0.1:PORT; 0 picks a free port")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  app.add_flag("--stop-on-input-end", stopOnInputEnd, "stop when standard input closes");
  app.add_option("--session-idle-hours", idleHours, "a login ends after this long without a request")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--session-max-days", absoluteDays, "a login ends this long after it was made")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--max-body-bytes", options.limits.maxBodyBytes, "larger request bodies (also unpacked) get 413")
      ->check(CLI::Range(size_t{1024}, size_t{1} << 30))
      ->capture_default_str();
  app.add_option("--header-seconds", headerSeconds, "deadline for a request's headers")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--body-seconds", bodySeconds, "deadline for a request's body")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--max-connections-per-address", options.limits.maxConnectionsPerAddress,
                 "open connections one client address may hold")
      ->check(CLI::Range(1, 1 << 20))
      ->capture_default_str();
  app.add_option("--threads", options.limits.threads, "worker threads; 0: twice the cores")
      ->check(CLI::Range(0, 1024))
      ->capture_default_str();
  app.add_option("--type", args.type, "add-partner-player: the player type")->capture_default_str();
  app.add_option("command", args.words,
                 "nothing: serve;\n"
                 "add-user NAME: create an account (the password is read from standard input);\n"
                 "add-partner-player NAME: create a partner player and print its id and session cookies;\n"
                 "revoke-sessions NAME: end every login of an account;\n"
                 "set-poll-result APPLICATION POLL ANSWER VALUE: set one answer's value in a poll's results");
  CLI11_PARSE(app, argc, argv);
  try {
    if (!args.words.empty() && args.words[0] == "add-user") return AddUser(args);
    if (!args.words.empty() && args.words[0] == "add-partner-player") return AddPartnerPlayer(args);
    if (!args.words.empty() && args.words[0] == "revoke-sessions") return RevokeSessions(args);
    if (!args.words.empty() && args.words[0] == "set-poll-result") return SetPollResult(args);
    if (!args.words.empty()) return UsageError("unknown command " + args.words[0]);
    options.database = args.db;
    options.stopOnInputEnd = stopOnInputEnd;
    options.sessions.idleSeconds = idleHours * 3600;
    options.sessions.absoluteSeconds = absoluteDays * 86400;
    options.limits.headerDeadline = std::chrono::milliseconds(static_cast<int64_t>(headerSeconds * 1000));
    options.limits.bodyDeadline = std::chrono::milliseconds(static_cast<int64_t>(bodySeconds * 1000));
    return RunServer(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantor-services: %s\n", error.what());
    return 1;
  }
}
