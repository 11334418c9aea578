// vantor-services: the organisation's login site, activity-state, events and poll services and the
// partner platform, for running and testing the game on one machine.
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

const char* kUsage =
    "usage:\n"
    "  vantor-services [--port N] [--db FILE] [--stop-on-input-end]\n"
    "                                             serve on 127.0.0.1:N (default 8080; 0 picks a free port);\n"
    "                                             with --stop-on-input-end, stop when standard input closes\n"
    "  vantor-services add-user NAME [--db FILE]  create an account; the password is read from standard input\n"
    "  vantor-services add-partner-player NAME [--type TYPE] [--db FILE]\n"
    "                                             create a partner player; prints its id and session cookies\n"
    "  vantor-services set-poll-result APPLICATION POLL ANSWER VALUE [--db FILE]\n"
    "                                             set one answer's value in an application's poll results\n"
    "The database defaults to vantor-services.db in the current folder.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "vantor-services: %s\n%s", message.c_str(), kUsage);
  return 2;
}

struct Arguments {
  std::vector<std::string> words;  // everything that is not an option
  std::string db = "vantor-services.db";
  std::string port = "8080";
  std::string type = "student";
  bool stopOnInputEnd = false;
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
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (arg == "--db") {
      if (!value(args.db)) return UsageError("--db needs a file");
    } else if (arg == "--port") {
      if (!value(args.port)) return UsageError("--port needs a number");
    } else if (arg == "--stop-on-input-end") {
      args.stopOnInputEnd = true;
    } else if (arg == "--type") {
      if (!value(args.type)) return UsageError("--type needs a value");
    } else if (arg.starts_with("--")) {
      return UsageError("unknown option " + arg);
    } else {
      args.words.push_back(arg);
    }
  }
  try {
    if (!args.words.empty() && args.words[0] == "add-user") return AddUser(args);
    if (!args.words.empty() && args.words[0] == "add-partner-player") return AddPartnerPlayer(args);
    if (!args.words.empty() && args.words[0] == "set-poll-result") return SetPollResult(args);
    if (!args.words.empty()) return UsageError("unknown command " + args.words[0]);
    ServerOptions options;
    char* end = nullptr;
    long port = std::strtol(args.port.c_str(), &end, 10);
    if (args.port.empty() || *end || port < 0 || port > 65535) return UsageError("--port must be 0 to 65535");
    options.port = static_cast<int>(port);
    options.database = args.db;
    options.stopOnInputEnd = args.stopOnInputEnd;
    return RunServer(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantor-services: %s\n", error.what());
    return 1;
  }
}
