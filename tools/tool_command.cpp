#include "tool_command.h"

#include <algorithm>
#include <ostream>

namespace Tools {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

int RunCommandLine(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err) {
  const Command* best = nullptr;
  for (auto& command : Commands()) {
    auto& w = command.words;
    if (w.size() <= argv.size() && std::equal(w.begin(), w.end(), argv.begin()) &&
        (!best || w.size() > best->words.size()))
      best = &command;
  }
  if (!best) {
    err << "usage: vantor-tool COMMAND [ARGS]\n\ncommands:\n";
    for (auto& command : Commands()) {
      std::string name;
      for (auto& w : command.words) name += (name.empty() ? "" : " ") + w;
      err << "  " << name << " " << command.usage << "\n      " << command.summary << "\n";
    }
    return 2;
  }
  CommandContext context{{argv.begin() + static_cast<long>(best->words.size()), argv.end()}, in, out, err};
  return best->run(context);
}

std::string TakeOption(std::vector<std::string>& args, const std::string& name, const std::string& fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) {
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return value;
    }
  return fallback;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

}  // namespace Tools
