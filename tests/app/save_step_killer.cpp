// Loaded into the game by the kill test (LD_PRELOAD; autoplay_run_test.cpp): counts the steps of
// writing saves (each fsync and rename of a file or folder under SaveData/) and stops the process
// with SIGKILL at one of them, just before it or just after it.
//   VANTOR_KILL_AT_STEP=N   the step, counted from 1 (unset: none)
//   VANTOR_KILL_AFTER=1     after that step instead of before it
//   VANTOR_STEP_COUNT_FILE  a file the number of steps taken is written into as the process ends
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> steps{0};

long Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atol(value) : 0;
}

bool InSaves(const char* path) { return path && std::strstr(path, "/SaveData/"); }

bool InSaves(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  return std::strstr(target, "/SaveData/") != nullptr;
}

template <class Call>
int Step(bool counted, Call call) {
  if (!counted) return call();
  static const long killAt = Setting("VANTOR_KILL_AT_STEP");
  static const bool after = Setting("VANTOR_KILL_AFTER") == 1;
  long step = ++steps;
  if (step == killAt && !after) raise(SIGKILL);
  int result = call();
  if (step == killAt && after) raise(SIGKILL);
  return result;
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void WriteCount() {
  const char* file = std::getenv("VANTOR_STEP_COUNT_FILE");
  if (!file) return;
  if (FILE* out = std::fopen(file, "w")) {
    std::fprintf(out, "%ld\n", steps.load());
    std::fclose(out);
  }
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static auto real = Next<int (*)(const char*, const char*)>("rename");
  return Step(InSaves(to), [&] { return real(from, to); });
}

extern "C" int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  return Step(InSaves(fd), [&] { return real(fd); });
}
