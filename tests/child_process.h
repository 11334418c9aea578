// A program a test starts and owns: whatever way the test ends (an ASSERT included), the destructor
// stops it and everything it started (its whole process group) and reaps it, so no process outlives
// the test or holds the test run's output open.
//
//   TestSupport::ChildProcess bus({"dbus-daemon", "--print-address=1", ...}, folder / "bus.log");
//   std::optional<std::string> address = bus.ReadLine(std::chrono::seconds(10));
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

class ChildProcess {
 public:
  // Starts argv[0] (looked up on PATH) in a process group of its own, its standard input and output
  // connected to this object, its standard error written to errorLog.
  explicit ChildProcess(std::vector<std::string> argv, const std::filesystem::path& errorLog = "/dev/null") {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(in[0]);
    close(out[1]);
    if (err >= 0) close(err);
    in_ = in[1];
    out_ = out[0];
  }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // Writes to its standard input; false when it cannot be written (the program has gone).
  bool Write(const std::string& text) {
    if (in_ < 0) return false;
    sigset_t pipeSignal, previous;  // a reader that has gone must not end the test with SIGPIPE
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!written) {
      timespec none{};
      sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return written;
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

  // The next line of its standard output, waiting at most timeout; nullopt when none came in time.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (buffered_.find('\n') == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd wait{out_, POLLIN, 0};
      if (out_ < 0 || left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char chunk[256];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffered_.append(chunk, static_cast<size_t>(n));
    }
    size_t end = buffered_.find('\n');
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
  }

  // Asks the whole group to end, ends it for sure after a few seconds, and reaps the program.
  void Stop() {
    CloseInput();
    if (out_ >= 0) close(out_);
    out_ = -1;
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    // Until it is reaped its id stays taken, so its process group is still the one it started.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto hasEnded = [this] {
      siginfo_t info{};  // si_pid stays 0 while it runs
      return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
    };
    while (!hasEnded() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // process management, not game time
    kill(-pid_, SIGKILL);  // the program if it is still there, and anything it left behind in its group
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
};

}  // namespace TestSupport
