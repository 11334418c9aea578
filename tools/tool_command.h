// The commands of vantor-tool: each registers itself under a name path such as {"content", "check"}.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Tools {

// What a command is given: its own arguments (after the command's words) and the streams to use.
struct CommandContext {
  std::vector<std::string> args;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

struct Command {
  std::vector<std::string> words;   // e.g. {"interview", "play"}
  std::string usage;                // one line: the arguments it takes
  std::string summary;              // one line: what it is for
  std::function<int(CommandContext&)> run;  // returns the exit status
};

// Every registered command, in registration order.
std::vector<Command>& Commands();
// Runs the command named by the leading words of argv (without the program name); prints the
// list of commands for no or unknown words and returns 2.
int RunCommandLine(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err);

// Small helpers for parsing "--name value" options.
// The value after --name, or fallback; removes both from args when found.
std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& fallback = "");
// Whether --name is present; removes it.
bool TakeFlag(std::vector<std::string>& args, const std::string& name);

struct CommandRegistrar {
  explicit CommandRegistrar(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace Tools

#define VANTOR_TOOL_CONCAT2(a, b) a##b
#define VANTOR_TOOL_CONCAT(a, b) VANTOR_TOOL_CONCAT2(a, b)
// Registers a command at start-up: VANTOR_TOOL_COMMAND({{"content", "check"}, "[--assets DIR]", "…", Run});
#define VANTOR_TOOL_COMMAND(...) \
  static ::Tools::CommandRegistrar VANTOR_TOOL_CONCAT(vantorToolCommand_, __LINE__)(::Tools::Command __VA_ARGS__)
