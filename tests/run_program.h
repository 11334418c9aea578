// Runs a program of the build to its end, as a user at a shell would, and collects what it printed.
// A program that has not ended by the deadline is stopped (with anything it started) and reported.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit normally (a crash, or stopped at the deadline)
  std::string out, err;
};

// Runs program with args; input is its standard input.
inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input = "",
                                std::chrono::seconds deadline = std::chrono::seconds(60)) {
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
  int in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
  int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(in);
  close(out);
  close(err);
  ProgramResult result;
  if (spawned == 0) {
    // Until it is reaped its id stays taken, so its process group is still the one it started.
    auto end = std::chrono::steady_clock::now() + deadline;
    auto hasEnded = [pid] {
      siginfo_t info{};  // si_pid stays 0 while it runs
      return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
    };
    bool ended = false;
    while (!(ended = hasEnded()) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // waiting for another process, not game time
    kill(-pid, SIGKILL);  // at the deadline the program, and always anything it left behind in its group
    int status = 0;
    waitpid(pid, &status, 0);
    if (ended && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = slurp(dir / "out");
    result.err = slurp(dir / "err");
    if (!ended) result.err += "\n[stopped after " + std::to_string(deadline.count()) + " s]\n";
  } else {
    result.err = "cannot start " + program + ": " + std::generic_category().message(spawned);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return result;
}

}  // namespace TestSupport
