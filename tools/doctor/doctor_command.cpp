// `vantor-tool doctor --config FILE USER`: checks, for a school's IT desk, that this computer reaches
// the game's services with the addresses of FILE. The password is read from standard input.
#include <termios.h>
#include <unistd.h>

#include <iostream>

#include "doctor/doctor_check.h"
#include "tool_command.h"

namespace {

// Reads one line; when it comes from a terminal, asks for it and does not echo it.
std::string ReadPassword(std::istream& in, std::ostream& err) {
  const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO);
  termios saved{};
  if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
    err << "Password: " << std::flush;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(in, password);
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    err << "\n";
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return password;
}

int RunDoctor(Tools::CommandContext& context) {
  Tools::Doctor::Options options;
  options.configFile = Tools::TakeOption(context.args, "--config");
  std::string dataDir = Tools::TakeOption(context.args, "--data-dir");
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (options.configFile.empty() || context.args.size() != 1 || context.args[0].rfind("--", 0) == 0) {
    context.err << "usage: vantor-tool doctor --config FILE [--data-dir DIR] USER   (password on standard input)\n";
    return 2;
  }
  options.user = context.args[0];
  options.password = ReadPassword(context.in, context.err);
  if (options.password.empty()) {
    context.err << "doctor: no password on standard input\n";
    return 2;
  }
  return Tools::Doctor::Run(options, context.out);
}

}  // namespace

VANTOR_TOOL_COMMAND({{"doctor"},
                     "--config FILE [--data-dir DIR] USER",
                     "check login, save and analytics against the services of FILE (password on stdin)",
                     RunDoctor});
