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

Tools::CommandRun DefineDoctor(CLI::App& command) {
  auto options = std::make_shared<Tools::Doctor::Options>();
  auto dataDir = std::make_shared<std::string>();
  command.add_option("--config", options->configFile, "the configuration file with the services' addresses")
      ->required();
  command.add_option("--data-dir", *dataDir, "keep the local files here (default: a private temporary folder)");
  command.add_option("USER", options->user, "the account to log in with (the password comes on standard input)")
      ->required();
  return [options, dataDir](Tools::CommandContext& context) {
    if (!dataDir->empty()) options->dataDir = *dataDir;
    options->password = ReadPassword(context.in, context.err);
    if (options->password.empty()) {
      context.err << "doctor: no password on standard input\n";
      return Tools::USAGE_ERROR;
    }
    return Tools::Doctor::Run(*options, context.out);
  };
}

}  // namespace

VANTOR_TOOL_COMMAND({{"doctor"},
                     "checks login, save and analytics against the services of a configuration file",
                     DefineDoctor});
