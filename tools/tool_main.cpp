// vantor-tool: the authors' and IT desk's command-line tools.
#include <iostream>

#include "tool_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return Tools::RunCommandLine(args, std::cin, std::cout, std::cerr);
}
