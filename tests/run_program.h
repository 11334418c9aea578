// Runs a program of the build to its end, as a user at a shell would, and collects what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace TestSupport {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit normally (a crash)
  std::string out, err;
};

// Runs program with args; input is its standard input. Waits until it exits.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input = "") {
  auto quote = [](const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  };
  auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  const std::filesystem::path dir = pattern;
  std::ofstream(dir / "in", std::ios::binary) << input;
  std::string command = quote(program);
  for (const auto& arg : args) command += " " + quote(arg);
  command += " < " + quote((dir / "in").string()) + " > " + quote((dir / "out").string()) + " 2> " +
             quote((dir / "err").string());
  int status = std::system(command.c_str());
  ProgramResult result;
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = slurp(dir / "out");
  result.err = slurp(dir / "err");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}

}  // namespace TestSupport
