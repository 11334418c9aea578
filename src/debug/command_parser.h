// CommandParser: a small text command interpreter of the utility library: named commands that take
// the line's arguments and return a text, a history of lines, and three reserved commands:
//   help [command]                 the command's help text
//   list                           every command name, one a line
//   macro [name] [command] {args}  name runs "command args" from then on
// Arguments split at spaces outside double quotes, quotes removed. A macro that reaches itself
// stops at MAX_DEPTH with a warning instead of running forever.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ostrel {

// The error of an unknown command: "<name> is not a valid command."
class CommandNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class CommandParser {
 public:
  using Function = std::function<std::string(const std::vector<std::string>& arguments)>;
  static constexpr int MAX_DEPTH = 16;

  CommandParser(int historyLength = 0, bool ignoreCase = false);

  // Runs one line and returns the command's text; throws CommandNotFound for an unknown command.
  std::string ParseCommand(const std::string& line);
  // Adds or replaces a command; throws std::invalid_argument "The command <name> is reserved!".
  void SetCommand(const std::string& name, const std::string& help, Function function);
  void RemoveCommand(const std::string& name);
  std::vector<std::string> Commands() const;  // in name order
  std::vector<std::string> FindCommandsStartWith(const std::string& prefix) const;
  const std::deque<std::string>& History() const { return history_; }  // newest first

 private:
  std::string Run(const std::string& line, int depth);
  std::string Help(const std::vector<std::string>& arguments, int depth);
  std::string Macro(const std::vector<std::string>& arguments, int depth);
  int historyLength_;
  bool ignoreCase_;
  std::deque<std::string> history_;
  std::map<std::string, std::function<std::string(const std::vector<std::string>&, int depth)>> commands_;
  std::map<std::string, std::string> help_;
};

}  // namespace Ostrel
