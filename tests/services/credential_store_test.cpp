// The desktop keyring: absent without a session bus; with a private session bus and keyring daemon
// (started and owned by the test when the programs are installed) it keeps, returns and forgets the cookie.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "engine/runtime.h"
#include "engine/platform/secret/secret_service_store.h"
#include "services/system_credential_store.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"
#include "services_test_support.h"
#include "child_process.h"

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

// A session bus of the test's own that starts no service by itself: without activation no second
// keyring daemon races the test's own, and no password prompt can ever be started and waited on.
std::filesystem::path WriteBusConfig(const std::filesystem::path& folder) {
  std::filesystem::path file = folder / "bus.conf";
  std::ofstream(file) << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" << (folder / "bus").string() << R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
  return file;
}

TEST(ServicesCredentialStore, WithoutASessionBusThereIsNoStore) {
  ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", nullptr);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", nullptr);
  EXPECT_FALSE(Engine::Platform::SecretServiceStore::IsAvailable());
  EXPECT_EQ(SystemCredentialStore("org.example.vantor"), nullptr);
}

TEST(ServicesCredentialStore, SecretServiceKeepsTheSessionCookie) {
  using namespace std::chrono_literals;
  if (!Installed("dbus-daemon") || !Installed("gnome-keyring-daemon"))
    GTEST_SKIP() << "dbus-daemon and gnome-keyring-daemon are needed for a private keyring";
  ServicesTest::TempDataFolder home;
  ScopedEnv homeEnv("HOME", home.Path().c_str());
  ScopedEnv dataEnv("XDG_DATA_HOME", (home.Path() / "data").c_str());
  ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", home.Path().c_str());
  ScopedEnv display("DISPLAY", nullptr);  // nothing to show a prompt on
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);

  TestSupport::ChildProcess bus({"dbus-daemon", "--nofork", "--print-address=1",
                                 "--config-file=" + WriteBusConfig(home.Path()).string()},
                                home.Path() / "bus.log");
  ASSERT_TRUE(bus.Started());
  std::optional<std::string> address = bus.ReadLine(10s);
  ASSERT_TRUE(address && !address->empty()) << "the private session bus did not start";
  ScopedEnv busEnv("DBUS_SESSION_BUS_ADDRESS", address->c_str());
  TestSupport::ChildProcess keyring({"gnome-keyring-daemon", "--foreground", "--components=secrets", "--unlock"},
                                    home.Path() / "keyring.log");
  ASSERT_TRUE(keyring.Started());
  keyring.Write("test-password");
  keyring.CloseInput();

  // Up once the daemon owns its name on the bus; until then the service is simply unknown.
  bool available = false;
  for (auto deadline = std::chrono::steady_clock::now() + 10s; !available && std::chrono::steady_clock::now() < deadline;) {
    available = Engine::Platform::SecretServiceStore::IsAvailable();
    if (!available) std::this_thread::sleep_for(20ms);  // waiting for another process, not game time
  }
  if (!available) GTEST_SKIP() << "the private keyring did not come up without a prompt within 10 s; not tested";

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

}  // namespace
