// The commands of vantor-tool: each registers itself under a name path such as {"content", "check"}
// and declares its options on a CLI11 subcommand, which also gives it `--help`.
//
//   Tools::CommandRun DefineCheck(CLI::App& command) {
//     auto assets = std::make_shared<std::string>("assets");
//     command.add_option("--assets", *assets, "the assets folder")->capture_default_str();
//     return [assets](Tools::CommandContext& ctx) { ...; return 0; };
//   }
//   VANTOR_TOOL_COMMAND({{"content", "check"}, "checks the content", DefineCheck});
#pragma once

#include <CLI/CLI.hpp>

#include <algorithm>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Tools {

// What a command runs with once its command line is parsed: the streams to use.
struct CommandContext {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// Runs a parsed command; returns the exit status.
using CommandRun = std::function<int(CommandContext&)>;

struct Command {
  std::vector<std::string> words;  // e.g. {"interview", "play"}
  std::string summary;             // one line: what it is for
  // Declares the command's options and arguments on its subcommand, bound to values the returned
  // runner reads after parsing.
  std::function<CommandRun(CLI::App&)> define;
};

// Every registered command, in registration order.
std::vector<Command>& Commands();

// Exit status of a command line that cannot be parsed (unknown option, missing or bad value).
constexpr int USAGE_ERROR = 2;

// Parses argv (without the program name) and runs the command it names. `--help` anywhere prints
// the usage of the command (or of vantor-tool) on out and returns 0; no command prints the list of
// commands on err and returns USAGE_ERROR, as does a line that cannot be parsed (with the reason).
int RunCommandLine(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err);

// For ->transform(): accepts a whole number of 0 or more in decimal digits (CLI11 would read "-1" as a huge
// unsigned value and "010" as octal).
inline const CLI::Validator WholeNumber(
    [](std::string& value) -> std::string {
      if (!value.empty() && value.size() <= 19 && value.find_first_not_of("0123456789") == std::string::npos) {
        value.erase(0, std::min(value.find_first_not_of('0'), value.size() - 1));  // "010" is ten
        return "";
      }
      return "needs a whole number of 0 or more, not \"" + value + "\"";
    },
    "WHOLE");

struct CommandRegistrar {
  explicit CommandRegistrar(Command command) { Commands().push_back(std::move(command)); }
};

}  // namespace Tools

#define VANTOR_TOOL_CONCAT2(a, b) a##b
#define VANTOR_TOOL_CONCAT(a, b) VANTOR_TOOL_CONCAT2(a, b)
// Registers a command at start-up: VANTOR_TOOL_COMMAND({{"content", "check"}, "…", DefineCheck});
#define VANTOR_TOOL_COMMAND(...) \
  static ::Tools::CommandRegistrar VANTOR_TOOL_CONCAT(vantorToolCommand_, __LINE__)(::Tools::Command __VA_ARGS__)
