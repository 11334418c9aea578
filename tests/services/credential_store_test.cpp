// The desktop keyring: absent without a session bus; with a private session bus and keyring daemon
// (started by the test when the programs are installed) it keeps, returns and forgets the cookie.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime.h"
#include "engine/platform/secret/secret_service_store.h"
#include "services/credential_store.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"
#include "services_test_support.h"

extern char** environ;

using namespace Tessary;

namespace {

// Sets or clears an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool Installed(const char* program) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (access((std::string(dir) + program).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program with stdin and stdout connected to pipes; returns its pid.
pid_t Start(std::vector<std::string> args, int* in, int* out) {
  int inPipe[2], outPipe[2];
  if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, inPipe[1]);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(inPipe[0]);
  close(outPipe[1]);
  *in = inPipe[1];
  *out = outPipe[0];
  return pid;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

TEST(ServicesCredentialStore, WithoutASessionBusThereIsNoStore) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", nullptr);
  EXPECT_FALSE(Engine::Platform::SecretServiceStore::IsAvailable());
  EXPECT_EQ(SystemCredentialStore("org.example.vantor"), nullptr);
}

TEST(ServicesCredentialStore, SecretServiceKeepsTheSessionCookie) {
  if (!Installed("dbus-daemon") || !Installed("gnome-keyring-daemon"))
    GTEST_SKIP() << "dbus-daemon and gnome-keyring-daemon are needed for a private keyring";
  ServicesTest::TempDataFolder home;
  ScopedEnv homeEnv("HOME", home.Path().c_str());
  ScopedEnv dataEnv("XDG_DATA_HOME", (home.Path() / "data").c_str());
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", home.Path().c_str());

  int busIn = -1, busOut = -1;
  pid_t bus = Start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, &busIn, &busOut);
  ASSERT_GT(bus, 0);
  std::string address = ReadLine(busOut);
  ASSERT_FALSE(address.empty());
  ScopedEnv busEnv("DBUS_SESSION_BUS_ADDRESS", address.c_str());
  int keyringIn = -1, keyringOut = -1;
  pid_t keyring = Start({"gnome-keyring-daemon", "--foreground", "--components=secrets", "--unlock"}, &keyringIn,
                        &keyringOut);
  ASSERT_GT(keyring, 0);
  ASSERT_EQ(write(keyringIn, "test-password", 13), 13);
  close(keyringIn);

  bool available = false;
  for (int attempt = 0; attempt < 200 && !available; ++attempt) available = Engine::Platform::SecretServiceStore::IsAvailable();
  if (available) {
    std::shared_ptr<ICredentialStore> store = SystemCredentialStore("org.example.vantor.test");
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->Read("Cookie"));
    store->Write("Cookie", "SESSvantor=S3CR3T");
    EXPECT_EQ(store->Read("Cookie"), "SESSvantor=S3CR3T");
    store->Write("Cookie", "SESSvantor=NEW");  // a new login replaces it
    EXPECT_EQ(store->Read("Cookie"), "SESSvantor=NEW");
    store->Delete("Cookie");
    EXPECT_FALSE(store->Read("Cookie"));
    store->Delete("Cookie");  // deleting nothing is fine
  }
  Stop(keyring);
  Stop(bus);
  close(busIn);
  close(busOut);
  close(keyringOut);
  ASSERT_TRUE(available) << "the private keyring did not come up";
}

}  // namespace
