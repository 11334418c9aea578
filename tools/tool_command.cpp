/*
 * Turns the registered commands into a tree of CLI11 subcommands, parses one command line against
 * it and runs the command chosen. Registrars fill the list before main starts; RunCommandLine then
 * builds a new tree on each call and keeps the runners in a map keyed by subcommand address.
 * Parsing fills the values that define bound to the options, so a runner is called only after it.
 */
#include "tool_command.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace Tools {

namespace {

// The subcommand of parent named word, made when it is not there yet.
CLI::App* SubcommandOf(CLI::App& parent, const std::string& word) {
  // The filter that accepts everything lists subcommands whether parsed or not; without a filter
  // CLI11 returns only the parsed ones, and none are while the tree is built.
  for (CLI::App* existing : parent.get_subcommands([](const CLI::App*) { return true; }))
    if (existing->get_name() == word) return existing;
  CLI::App* made = parent.add_subcommand(word);
  made->require_subcommand(0, 1);
  return made;
}

// The innermost subcommand chosen on the parsed command line.
const CLI::App* Chosen(const CLI::App& app) {
  // Here the call without a filter is wanted: "content check" leads from the app to content, then
  // to check.
  const CLI::App* at = &app;
  while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
  return at;
}

std::string CommandList() {
  std::string list = "\nCommands:\n";
  for (const auto& command : Commands()) {
    std::string name;
    for (const auto& word : command.words) name += (name.empty() ? "" : " ") + word;
    // Pads names to 18 columns: "vo generate" has 11 characters and gets 7 spaces. A name of 18 or
    // more still gets one.
    list += "  " + name + std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') + command.summary + "\n";
  }
  return list + "\nRun `vantor-tool COMMAND --help` for the options of a command.\n";
}

}  // namespace

std::vector<Command>& Commands() {
  // Built on first use, so registrars in other source files can add to it whatever the order of
  // static initialisation.
  static std::vector<Command> commands;
  return commands;
}

int RunCommandLine(const std::vector<std::string>& argv, std::istream& in, std::ostream& out, std::ostream& err) {
  CLI::App app("The game's tools for content authors and IT desks.", "vantor-tool");
  app.require_subcommand(1);
  std::map<const CLI::App*, CommandRun> runs;
  for (const auto& command : Commands()) {
    CLI::App* at = &app;
    for (const auto& word : command.words) at = SubcommandOf(*at, word);
    at->description(command.summary);
    at->require_subcommand(0, 0);
    runs[at] = command.define(*at);
  }
  // A group ("content") has the commands under it as its description.
  for (CLI::App* group : app.get_subcommands([](const CLI::App*) { return true; }))
    if (!runs.count(group)) {
      std::string names;
      for (CLI::App* child : group->get_subcommands([](const CLI::App*) { return true; }))
        names += (names.empty() ? "" : ", ") + child->get_name();
      group->description("commands: " + names);
      group->require_subcommand(1);
    }
  // The top level lists whole commands ("content check") instead of their first words.
  for (CLI::App* top : app.get_subcommands([](const CLI::App*) { return true; })) top->group("");
  app.footer(CommandList());

  if (argv.empty()) {
    err << app.help();
    return USAGE_ERROR;
  }
  // Checked before parsing so that a mistyped first word is named in the message. A leading option
  // such as --help is left to CLI11.
  if (!argv.front().starts_with("-") && std::none_of(Commands().begin(), Commands().end(), [&](const Command& c) {
        return c.words.front() == argv.front();
      })) {
    err << "unknown command: " << argv.front() << "\n" << app.help();
    return USAGE_ERROR;
  }
  try {
    std::vector<std::string> reversed(argv.rbegin(), argv.rend());  // CLI11 takes the words last first
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help as a ParseError too, with exit status 0; its other codes all become
    // USAGE_ERROR.
    int status = app.exit(e, out, err);
    return status == 0 ? 0 : USAGE_ERROR;
  }
  auto run = runs.find(Chosen(app));
  if (run == runs.end()) {
    err << app.help();
    return USAGE_ERROR;
  }
  CommandContext context{in, out, err};
  return run->second(context);
}

}  // namespace Tools
