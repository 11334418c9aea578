// Console commands: static functions registered under a name, with typed parameters and defaults,
// run from a command line. Aliases of the alias table expand before lookup, to a bounded depth.
//
//   registry.Add({"framerate", "Sets the desired framerate", {{"framerate", ArgType::Int}}, fn});
//   registry.Run("framerate 30");
//
// A line splits at spaces outside double quotes, and the quotes are removed. An argument that does
// not parse as its parameter's kind refuses the whole command (with a warning), never becomes 0.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Brindle::Debugging {

enum class ArgType { Int = 0, Float = 1, Bool = 2, String = 3, Enum = 4 };

using ArgValue = std::variant<int, float, bool, std::string>;  // an enumeration travels as its name

struct Parameter {
  std::string name;
  ArgType type = ArgType::String;
  std::optional<ArgValue> defaultValue;  // none: the argument must be given
  std::string enumTypeName;              // for Enum: the type's name in the usage text
  std::vector<std::string> enumValues;   // for Enum: the names accepted (case ignored)
};

// A parameter of a kind other than Enum, with an optional default.
inline Parameter Param(std::string name, ArgType type, std::optional<ArgValue> defaultValue = std::nullopt) {
  Parameter p;
  p.name = std::move(name);
  p.type = type;
  p.defaultValue = std::move(defaultValue);
  return p;
}

struct Command {
  std::string Name;
  std::string Help;
  std::vector<Parameter> parameters;
  std::function<void(const std::vector<ArgValue>&)> method;
  std::string Alias() const;       // the name in lower case
  std::string Parameters() const;  // "[name:type=default, ...]", empty without parameters
};

// Splits a command line at spaces outside double quotes and removes the quotes.
std::vector<std::string> SplitCommandLine(const std::string& line);

class CommandRegistry {
 public:
  static constexpr int MAX_ALIAS_DEPTH = 16;  // expansions of one line before it is refused

  // Adds a command; false (and nothing changes) when its alias is taken.
  bool Add(Command command);
  const Command* Find(const std::string& alias) const;
  std::vector<const Command*> Sorted() const;  // by name

  std::map<std::string, std::string>& Aliases() { return aliases_; }  // alias text -> command text
  // Runs one line: logs "> " + line, expands aliases, converts the arguments and calls the command.
  // Unknown commands, bad arguments, missing arguments and errors inside the command are logged.
  // True when the command ran to its end.
  bool Run(const std::string& line);

 private:
  std::map<std::string, Command> commands_;
  std::map<std::string, std::string> aliases_;
};

}  // namespace Brindle::Debugging
