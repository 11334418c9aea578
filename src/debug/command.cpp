/*
 * Runs commands typed as a line of text. The line is split into parts, aliases are expanded until
 * the first part is no longer one, and the remaining parts are converted to the kinds the
 * command's parameters ask for. The method is called after all arguments are ready, so a bad
 * argument never leaves a command half run.
 */
#include "debug/command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

#include "engine/log.h"

namespace Brindle::Debugging {

namespace {
constexpr const char* LOG_CONTEXT = "DebugConsole";

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

const char* TypeName(const Parameter& p) {
  switch (p.type) {
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Bool: return "bool";
    case ArgType::String: return "string";
    case ArgType::Enum: return p.enumTypeName.c_str();
  }
  return "?";
}

std::string ValueText(const ArgValue& value, ArgType type) {
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) {
    // A stream keeps the text short, 0.5 rather than the 0.500000 of std::to_string.
    std::ostringstream out;
    out << *f;
    return out.str();
  }
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  const std::string& s = std::get<std::string>(value);
  // Enum values are held as strings too, so the type decides: plain strings get quotes, enum names
  // do not.
  return type == ArgType::String ? "\"" + s + "\"" : s;
}

// The part converted to the parameter's kind; none when it does not parse.
std::optional<ArgValue> Convert(const Parameter& p, const std::string& part) {
  switch (p.type) {
    case ArgType::Int: {
      int value = 0;
      auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      // from_chars stops at the first character it cannot use, so "12x" would yield 12 without the
      // check that the whole part was consumed.
      if (error != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
      return value;
    }
    case ArgType::Float: {
      char* end = nullptr;
      float value = std::strtof(part.c_str(), &end);
      if (part.empty() || end != part.c_str() + part.size()) return std::nullopt;
      return value;
    }
    case ArgType::Bool: {
      std::string lower = Lower(part);
      if (lower == "true" || lower == "1") return true;
      if (lower == "false" || lower == "0") return false;
      return std::nullopt;
    }
    case ArgType::String: return part;
    case ArgType::Enum:
      // Case is ignored in the comparison, but the declared spelling is returned, so the command
      // sees one form of each name.
      for (const std::string& name : p.enumValues)
        if (Lower(name) == Lower(part)) return name;
      return std::nullopt;
  }
  return std::nullopt;
}
}  // namespace

std::string Command::Alias() const { return Lower(Name); }

std::string Command::Parameters() const {
  if (parameters.empty()) return {};
  std::string text = "[";
  for (size_t i = 0; i < parameters.size(); ++i) {
    const Parameter& p = parameters[i];
    if (i) text += ", ";
    text += p.name + ":" + TypeName(p);
    if (p.defaultValue) text += "=" + ValueText(*p.defaultValue, p.type);
  }
  return text + "]";
}

// Quotes are dropped and only switch the meaning of spaces, so say "a b"c gives the two parts say
// and a bc. An unclosed quote runs to the end of the line.
std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;  // "" is an empty argument of its own
    } else if (c == ' ' && !quoted) {
      // Between consecutive spaces nothing has been collected, so they produce no empty parts.
      if (any) parts.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) parts.push_back(current);
  return parts;
}

bool CommandRegistry::Add(Command command) {
  // Taken before the command is moved into the map, which needs it as the key.
  std::string alias = command.Alias();
  if (commands_.count(alias)) {
    Engine::Log::Warning("[Command] A command with alias " + alias + " already exists; the second is ignored.", LOG_CONTEXT);
    return false;
  }
  commands_.emplace(alias, std::move(command));
  return true;
}

const Command* CommandRegistry::Find(const std::string& alias) const {
  auto it = commands_.find(alias);
  return it == commands_.end() ? nullptr : &it->second;
}

// The pointers refer to the registry's own entries, so they must not outlive them. Names compare
// with case, which puts "Zoom" before "add".
std::vector<const Command*> CommandRegistry::Sorted() const {
  std::vector<const Command*> sorted;
  for (auto& [alias, command] : commands_) sorted.push_back(&command);
  std::sort(sorted.begin(), sorted.end(), [](const Command* a, const Command* b) { return a->Name < b->Name; });
  return sorted;
}

bool CommandRegistry::Run(const std::string& line) {
  Engine::Log::Info("> " + line, LOG_CONTEXT);
  std::vector<std::string> parts = SplitCommandLine(line);
  // Just the first part is treated as an alias, and it is checked again after each expansion, so
  // one alias can lead to another. The depth limit ends circular ones.
  for (int depth = 0; !parts.empty() && aliases_.count(parts[0]); ++depth) {
    if (depth >= MAX_ALIAS_DEPTH) {
      Engine::Log::Warning("[Command] The alias " + parts[0] + " expands too deeply (is it circular?); nothing runs.",
                           LOG_CONTEXT);
      return false;
    }
    std::vector<std::string> expanded = SplitCommandLine(aliases_.at(parts[0]));
    // Typed arguments follow the alias text: if g stands for "give gold", then "g 5" becomes give,
    // gold, 5.
    expanded.insert(expanded.end(), parts.begin() + 1, parts.end());
    parts = std::move(expanded);
  }
  // Reached with no parts after a blank line or an alias that expands to nothing.
  if (parts.empty()) return false;
  const Command* command = Find(parts[0]);
  if (!command) {
    Engine::Log::Warning("[Command] Command with alias " + parts[0] + " does not exist.", LOG_CONTEXT);
    return false;
  }
  std::vector<ArgValue> arguments;
  for (size_t i = 0; i < command->parameters.size(); ++i) {
    const Parameter& p = command->parameters[i];
    // Part 0 is the command name, so parameter i reads part i + 1. Parts beyond the last parameter
    // are ignored.
    if (i + 1 < parts.size()) {
      auto value = Convert(p, parts[i + 1]);
      if (!value) {
        Engine::Log::Warning("[Command] " + command->Name + ": '" + parts[i + 1] + "' is not a valid " + TypeName(p) +
                                 " for " + p.name + ".",
                             LOG_CONTEXT);
        return false;
      }
      arguments.push_back(*value);
    } else if (p.defaultValue) {
      arguments.push_back(*p.defaultValue);
    } else {
      Engine::Log::Error("[Command] " + command->Name + " needs " + p.name + " " + command->Parameters(), LOG_CONTEXT);
      return false;
    }
  }
  // A command that throws a standard exception is logged and counts as not run, instead of passing
  // the exception to the caller.
  try {
    command->method(arguments);
  } catch (const std::exception& error) {
    Engine::Log::Error("[Command] " + command->Name + " failed: " + error.what(), LOG_CONTEXT);
    return false;
  }
  return true;
}

}  // namespace Brindle::Debugging
