/*
 * Interprets text lines as commands that return text, with built-in help, listing and macros. A
 * line enters through ParseCommand, which records it, then goes to Run, which trims it, splits off
 * the name and calls the matching entry of commands_. Help without arguments and macros feed new
 * lines back into Run with a higher depth, and that number is what ends endless recursion.
 * commands_ and help_ share their keys, so adding or removing a command has to touch both.
 */
#include "debug/command_parser.h"

#include <algorithm>
#include <cctype>

#include "debug/command.h"
#include "engine/log.h"

namespace Ostrel {

namespace {
const char* const RESERVED[] = {"help", "list", "macro"};

bool IsReserved(const std::string& name) {
  return std::find(std::begin(RESERVED), std::end(RESERVED), name) != std::end(RESERVED);
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string NotFound(const std::string& name) { return name + " is not a valid command."; }
}  // namespace

CommandParser::CommandParser(int historyLength, bool ignoreCase) : historyLength_(historyLength), ignoreCase_(ignoreCase) {
  help_["help"] = "help [command]: Get help with a command.";
  help_["list"] = "list: List all commands.";
  help_["macro"] = "macro [name] [command] {params...}: Map one command to another.";
  // The handlers capture this, so they are tied to the parser object that created them.
  commands_["help"] = [this](const std::vector<std::string>& args, int depth) { return Help(args, depth); };
  commands_["list"] = [this](const std::vector<std::string>&, int) {
    std::string text;
    for (const std::string& name : Commands()) text += name + "\n";
    return text;
  };
  commands_["macro"] = [this](const std::vector<std::string>& args, int depth) { return Macro(args, depth); };
}

std::string CommandParser::ParseCommand(const std::string& line) {
  // The line is stored before it runs, so one that throws still appears in the history. Lines run
  // by macros go straight to Run and are not recorded.
  if (historyLength_ > 0) {
    history_.push_front(line);
    while (static_cast<int>(history_.size()) > historyLength_) history_.pop_back();
  }
  return Run(line, 0);
}

std::string CommandParser::Run(const std::string& line, int depth) {
  // Depths 0 to 16 run and depth 17 returns the warning as the command's text, without throwing.
  if (depth > MAX_DEPTH) {
    std::string warning = "The command line \"" + line + "\" runs itself too deeply (a macro that calls itself?); stopped.";
    Engine::Log::Warning("[Command] " + warning);
    return warning;
  }
  std::string trimmed = Trim(line);
  size_t space = trimmed.find(' ');
  // Without a space, find gives npos and substr(0, npos) takes the whole line as the name.
  std::string name = trimmed.substr(0, space);
  std::vector<std::string> arguments =
      space == std::string::npos ? std::vector<std::string>{} : Brindle::Debugging::SplitCommandLine(trimmed.substr(space + 1));
  // tolower is undefined for negative values, hence the unsigned char parameter.
  if (ignoreCase_) std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = commands_.find(name);
  if (it == commands_.end()) throw CommandNotFound(NotFound(name));
  return it->second(arguments, depth);
}

std::string CommandParser::Help(const std::vector<std::string>& arguments, int depth) {
  if (arguments.empty()) return Run("help help", depth + 1);
  auto it = help_.find(arguments[0]);
  return it == help_.end() ? NotFound(arguments[0]) : it->second;
}

std::string CommandParser::Macro(const std::vector<std::string>& arguments, int depth) {
  // Too few arguments give the help text of macro, reached through Run so that the depth still
  // counts.
  if (arguments.size() < 2) return Run("help macro", depth + 1);
  std::string line = arguments[1];
  for (size_t i = 2; i < arguments.size(); ++i) line += " " + arguments[i];
  const std::string& name = arguments[0];
  if (IsReserved(name)) throw std::invalid_argument("The command " + name + " is reserved!");
  help_[name] = name + " => " + line;
  // The target is looked up when the macro runs, so it may be defined later; until then running
  // the macro throws CommandNotFound. Arguments given to the macro itself are ignored.
  commands_[name] = [this, line](const std::vector<std::string>&, int inner) { return Run(line, inner + 1); };
  return help_[name];
}

void CommandParser::SetCommand(const std::string& name, const std::string& help, Function function) {
  if (IsReserved(name)) throw std::invalid_argument("The command " + name + " is reserved!");
  help_[name] = help;
  // Plain commands do not start further lines through the parser's depth count, so the wrapper
  // drops the depth.
  commands_[name] = [function = std::move(function)](const std::vector<std::string>& args, int) { return function(args); };
}

void CommandParser::RemoveCommand(const std::string& name) {
  // Unlike SetCommand, a reserved name is ignored here without an exception.
  if (IsReserved(name)) return;
  commands_.erase(name);
  help_.erase(name);
}

std::vector<std::string> CommandParser::Commands() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

std::vector<std::string> CommandParser::FindCommandsStartWith(const std::string& prefix) const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_)
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  return names;
}

}  // namespace Ostrel
