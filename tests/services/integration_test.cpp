// Accounts, saves, the partner platform and polls end to end against `vantor-services` on loopback.
#include <gtest/gtest.h>

#include "analytics/analytics_manager.h"
#include "analytics/device_info_provider.h"
#include "analytics/user_event_service.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/runtime.h"
#include "fake_analytics.h"
#include "saving/manager/activity_state_service.h"
#include "saving/manager/save_manager.h"
#include "service_harness/service_harness.h"
#include "services/pelion_service.h"
#include "services/platform_info.h"
#include "services/poll_manager.h"
#include "services/session_manager.h"
#include "services/tessary_drupal_service.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::TestSaveState;

namespace {

// Runs the real account, state, partner and poll clients over HTTP against a local service
// harness. The fixture starts the harness, adds one user, fills the config with the harness
// addresses and installs a curl transport. A Device bundles the clients and the data folder of one
// installation, and several devices can share one user to provoke save conflicts. The data path is
// global, so a test has to call Use on a device before working with its saves. Results are checked
// twice where possible, in the client and in what the harness has stored.
class Desktop : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};

// One installation of the game: its own data folder, keyring, account client, state client and saves.
struct Device {
  // The keyring is declared before the account client and has its own initializer, so it exists by
  // the time the client receives it.
  Device(const ServiceConfig& config, const std::filesystem::path& dataFolder)
      : folder(dataFolder),
        drupal(std::make_shared<TessaryDrupalService>(std::make_shared<Desktop>(),
                                                      std::make_shared<LoginResponseProvider>(), config, keyring)),
        state(std::make_shared<TessaryStateService>(config.UserStateUrl, drupal)) {
    // Comes before the save manager is built, so that it starts out on this device's folder and
    // not on that of the device used last.
    Use();
    saves = std::make_shared<SaveManager>(drupal, state, std::make_shared<TestSaveState>());
  }
  void Use() const { Engine::Files::SetPersistentDataPath(folder); }  // this device's disk
  // The reference is to the state the save manager holds now, so it is fetched afresh for each use
  // instead of being kept across loads and new games.
  TestSaveState& Game() { return *BaseSaveState::As<TestSaveState>(saves->SaveStatePtr()); }

  std::filesystem::path folder;
  std::shared_ptr<ServicesTest::MemoryCredentialStore> keyring = std::make_shared<ServicesTest::MemoryCredentialStore>();
  std::shared_ptr<TessaryDrupalService> drupal;
  std::shared_ptr<TessaryStateService> state;
  std::shared_ptr<SaveManager> saves;
};

class ServicesIntegration : public ::testing::Test {
 protected:
  ServicesIntegration() {
    uid = services.AddUser("ada", "correct horse");
    config.DrupalUrl = services.DrupalUrl();
    config.UserStateUrl = services.ActivityStateUrl();
    config.UserEventUrl = services.UserEventUrl();
    config.ActivityId = 30;
    Engine::CurlTransport::Options options;
    // Kept short so that the offline test, which stops the services, does not hang on a dead
    // address.
    options.connectTimeoutSeconds = 2;
    options.timeoutSeconds = 10;
    transport = Engine::CurlTransport::Install(options);
  }
  // The transport is global too; taking it out keeps later tests from sending through it.
  ~ServicesIntegration() override { Engine::Http::SetTransport(nullptr); }
  std::unique_ptr<Device> MakeDevice() {
    // The counter is raised first, so the folders are device1, device2 and so on, and no two
    // devices share a disk.
    return std::make_unique<Device>(config, root.Path() / ("device" + std::to_string(++devices)));
  }
  template <typename T>
  decltype(auto) Run(const Engine::Task<T>& task) {
    // Real network calls take longer than scripted ones, so the limit is set here in one place for
    // all the tests.
    return runtime.RunUntilComplete(task, 120);
  }
  // The ASSERT only leaves this helper; after a failed login the calling test runs on.
  void LogIn(Device& device) {
    device.Use();
    ASSERT_TRUE(Run(device.drupal->Login("ada", "correct horse")).Success);
  }

  Engine::Runtime runtime;
  ServicesTest::TempDataFolder root;
  Vantor::Testing::ServiceHarness services;
  int uid = 0;
  int devices = 0;
  ServiceConfig config;
  std::shared_ptr<Engine::CurlTransport> transport;
};

TEST_F(ServicesIntegration, PasswordAndSilentLoginAndLogout) {
  auto device = MakeDevice();
  LoginResult wrong = Run(device->drupal->Login("ada", "wrong"));
  EXPECT_FALSE(wrong.Success);
  EXPECT_EQ(wrong.StatusCode, 400);
  EXPECT_EQ(wrong.Message, "Invalid credentials!");

  LoginResult login = Run(device->drupal->Login("ada", "correct horse"));
  ASSERT_TRUE(login.Success) << login.Message;
  EXPECT_EQ(device->drupal->UserId(), std::to_string(uid));
  EXPECT_EQ(device->drupal->UserDisplayName(), "ada");
  std::string cookie = device->keyring->secrets.at("Cookie");
  // The cookie is the session name and the id joined by an equals sign, the same form the silent
  // login sends back.
  EXPECT_EQ(cookie, "SESSvantor=" + *device->drupal->SessionId());

  // The next start logs in silently from the remembered cookie.
  auto restarted = std::make_shared<TessaryDrupalService>(std::make_shared<Desktop>(),
                                                          std::make_shared<LoginResponseProvider>(), config,
                                                          device->keyring);
  // A new client on the same keyring plays the restarted game: it has no user in memory, so the
  // login can only come from the stored cookie.
  LoginResult silent = Run(restarted->Login());
  EXPECT_TRUE(silent.Success);
  EXPECT_EQ(restarted->UserId(), std::to_string(uid));

  // Logging out through the session manager sends the pending events of the user first.
  auto events = std::make_shared<TessaryUserEventService>(restarted, config.UserEventUrl);
  auto analytics = std::make_shared<AnalyticsManager>(
      events, std::make_shared<DeviceInfoProvider>(std::make_shared<BrowserInfoProvider>(), std::make_shared<Desktop>()),
      "org.example.vantor");
  auto saves = std::make_shared<SaveManager>(restarted, std::make_shared<TessaryStateService>(config.UserStateUrl, restarted),
                                             std::make_shared<TestSaveState>());
  SessionManager sessions(restarted, analytics, saves);
  // Lets any upload already under way finish first, so that the probe event below is left for the
  // logout to send.
  runtime.RunUntil([&] { return !analytics->IsSending(); }, 30);
  Engine::Guid playthrough = saves->SaveState().PlaythroughId;
  analytics->PushEvent("logoutProbe", "test", true, {});
  Run(sessions.Logout());
  EXPECT_FALSE(restarted->IsLoggedIn());
  EXPECT_FALSE(device->keyring->secrets.count("Cookie"));
  EXPECT_NE(saves->SaveState().PlaythroughId, playthrough);
  bool uploaded = false;
  // The user id has to match as well. An event sent after the session was dropped would not belong
  // to this user, so a match shows that the upload came first.
  for (const auto& event : services.Events())
    if (event.eventName == "logoutProbe") uploaded = event.userId == uid;
  EXPECT_TRUE(uploaded);

  // With the cookie gone the silent login finds the site's anonymous user.
  LoginResult anonymous = Run(restarted->Login());
  EXPECT_FALSE(anonymous.Success);
  EXPECT_EQ(anonymous.StatusCode, 400);
}

TEST_F(ServicesIntegration, TwoDevicesConflictAndResolveBothWays) {
  auto a = MakeDevice();
  auto b = MakeDevice();
  // Both devices log in to the same account and so work on the same stored state, each with its
  // own session and folder.
  LogIn(*a);
  LogIn(*b);

  // First save of a new user: serial 1.
  a->Use();
  ISaveManager::LoadResult first = Run(a->saves->Load());
  EXPECT_TRUE(first.Success);
  // A 404 means that the site has no state for this user yet, which counts as a successful load
  // and not as an error.
  EXPECT_EQ(first.StatusCode, 404);
  a->Game().Progress = 1;
  EXPECT_TRUE(Run(a->saves->Save()).RemoteSuccess);
  ASSERT_TRUE(services.State(uid, 30));
  EXPECT_EQ(services.State(uid, 30)->serialNumber, 1);
  EXPECT_EQ(services.State(uid, 30)->state, a->Game().ToString());
  EXPECT_EQ(services.State(uid, 30)->stateFormat, 3);

  // The second device picks it up and saves in between.
  b->Use();
  // Loading brings b to serial 1, so its own save is stored as 2.
  EXPECT_TRUE(Run(b->saves->Load()).Success);
  EXPECT_EQ(b->Game().Progress, 1);
  b->Game().Progress = 2;
  EXPECT_TRUE(Run(b->saves->Save()).RemoteSuccess);
  EXPECT_EQ(services.State(uid, 30)->serialNumber, 2);

  // The first device's next save is refused: a conflict with both copies.
  a->Use();
  a->Game().Progress = 3;
  // Device a last saved serial 1 and has not seen b's 2, so the site refuses to let it overwrite
  // the newer state.
  ISaveManager::SaveResult refused = Run(a->saves->Save());
  EXPECT_EQ(refused.StatusCode, 200);  // the status of the load that fetched the remote copy
  EXPECT_TRUE(refused.Conflict);
  EXPECT_FALSE(refused.RemoteSuccess);
  EXPECT_TRUE(refused.LocalSuccess);
  ASSERT_TRUE(refused.RemoteState && refused.LocalState);
  EXPECT_EQ(refused.RemoteState->SerialNumber, 2);
  EXPECT_EQ(refused.RemoteState->State, b->Game().ToString());
  // The local copy holds a's Progress of 3, so the refused save has not lost the player's work.
  EXPECT_EQ(refused.LocalState->State, a->Game().ToString());

  // Keeping the local copy wins the remote store.
  EXPECT_TRUE(Run(a->saves->ResolveConflict(true)).RemoteSuccess);
  // The kept copy is stored above the one it replaces: the remote stood at 2, so this is 3.
  EXPECT_EQ(services.State(uid, 30)->serialNumber, 3);
  EXPECT_EQ(services.State(uid, 30)->state, a->Game().ToString());

  // The second device now loads into a conflict and takes the remote copy.
  b->Use();
  ISaveManager::LoadResult conflict = Run(b->saves->Load());
  EXPECT_TRUE(conflict.Conflict);
  ASSERT_TRUE(conflict.RemoteState && conflict.LocalState);
  EXPECT_EQ(conflict.RemoteState->SerialNumber, 3);
  // Device b still stands at its own save, 2, while the site has moved on to 3.
  EXPECT_EQ(conflict.LocalState->SerialNumber, 2);
  EXPECT_TRUE(Run(b->saves->ResolveConflict(false)).RemoteSuccess);
  EXPECT_EQ(b->Game().Progress, 3);
  // Taking the remote copy also writes it back, one number higher, so the site goes from 3 to 4
  // and both sides agree again.
  EXPECT_EQ(services.State(uid, 30)->serialNumber, 4);
}

TEST_F(ServicesIntegration, OfflineLoadAndNewGameThenBackOnline) {
  auto device = MakeDevice();
  LogIn(*device);
  Run(device->saves->Load());
  EXPECT_TRUE(Run(device->saves->Save()).RemoteSuccess);  // serial 1

  services.Stop();
  ISaveManager::LoadResult offlineLoad = Run(device->saves->Load());
  EXPECT_FALSE(offlineLoad.Success);
  EXPECT_EQ(offlineLoad.StatusCode, 0);
  // The failed load leaves the serial number of the last good save in place.
  EXPECT_EQ(device->saves->SerialNumber(), 1);

  Engine::Guid old = device->Game().PlaythroughId;
  ISaveManager::SaveResult offlineNew = Run(device->saves->StartNew());
  EXPECT_TRUE(offlineNew.LocalSuccess);
  EXPECT_FALSE(offlineNew.RemoteSuccess);
  EXPECT_EQ(offlineNew.StatusCode, 0);
  EXPECT_NE(device->Game().PlaythroughId, old);
  // The new game reaches the disk even though the upload failed, and it uses up a serial number:
  // the disk has 2 while the site still has 1.
  EXPECT_EQ(device->saves->LoadFromDisk().SerialNumber, 2);

  services.Start();
  device->Game().Progress = 5;
  EXPECT_TRUE(Run(device->saves->Save()).RemoteSuccess);
  // The site accepts the jump from 1 to 3. A number need not follow directly on the stored one, so
  // saves made offline do not block later ones.
  EXPECT_EQ(services.State(uid, 30)->serialNumber, 3);
  EXPECT_EQ(services.State(uid, 30)->state, device->Game().ToString());
  // A later load finds the two copies in step.
  ISaveManager::LoadResult again = Run(device->saves->Load());
  EXPECT_TRUE(again.Success);
  EXPECT_FALSE(again.Conflict);
}

// Hands out the two session values the harness made for a player, in place of cookies read from a
// browser page.
class SessionCookies : public ISessionProvider {
 public:
  explicit SessionCookies(Vantor::Testing::PartnerPlayer p) : player(std::move(p)) {}
  std::string GetPelion() const override { return player.pelionSession; }
  std::string GetUser() const override { return player.userSession; }
  Vantor::Testing::PartnerPlayer player;
};

// Accepts the calls and does nothing, as no image is taken in these tests.
class Page : public IPelionPage {
 public:
  void EnableImageCapture() override {}
  void SendImage(const std::string&) override {}
};

TEST_F(ServicesIntegration, PartnerLoginLoadAndSave) {
  Vantor::Testing::PartnerPlayer player = services.AddPartnerPlayer("grace");
  // Each call builds a separate client for the same player, so a second call acts as a second
  // device with no knowledge of the first one's saves.
  auto makePartner = [&] {
    return PelionService::Create(std::make_shared<Desktop>(), std::make_shared<SessionCookies>(player), 852,
                                 services.PelionUrl(), std::make_shared<Page>());
  };
  auto partner = makePartner();
  LoginResult login = Run(partner->Login());
  ASSERT_TRUE(login.Success) << login.Message;
  EXPECT_EQ(partner->UserId(), player.playerId);
  // Logging in does not yet tie the client to a stored session; the id appears with the first
  // save.
  EXPECT_FALSE(partner->SaveId());

  // The partner is passed twice because it is both the account service and the state service here.
  SaveManager saves(partner, partner, std::make_shared<TestSaveState>());
  ISaveManager::LoadResult load = Run(saves.Load());
  EXPECT_TRUE(load.Success);
  EXPECT_EQ(load.StatusCode, 404);
  EXPECT_EQ(saves.SerialNumber(), 0);
  EXPECT_TRUE(Run(saves.Save()).RemoteSuccess);  // creates the stored session
  EXPECT_TRUE(Run(saves.Save()).RemoteSuccess);  // updates it
  std::vector<Vantor::Testing::StoredPartnerSession> stored = services.PartnerSessions(player.playerId);
  // Two saves but one entry: the second save found the id of the first and updated it instead of
  // adding another.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].gameId, 852);
  EXPECT_EQ(partner->SaveId(), stored[0].entryId);

  // Another device of the same player saves a higher serial number: the client refuses ours.
  auto other = makePartner();
  Run(other->Login());
  const std::string plusAndSlash = "{\"t\":\"\u00ff?>\u00ff?>\u00fb\u00ef\"}";  // "+" and "/" in its Base64 form
  EXPECT_TRUE(Run(other->Save(plusAndSlash, 3, 8)).Success);
  // The text must come back unchanged, which shows that the encoding survives the trip in both
  // directions.
  EXPECT_EQ(Run(other->Load()).State, plusAndSlash);
  // The last argument is the serial number. At 9 it is far above what two saves counted from 0
  // have reached, so the next save from the first client must run into a conflict.
  EXPECT_TRUE(Run(other->Save("{}", 3, 9)).Success);
  ISaveManager::SaveResult refused = Run(saves.Save());
  EXPECT_TRUE(refused.Conflict);
  ASSERT_TRUE(refused.RemoteState);
  EXPECT_EQ(refused.RemoteState->SerialNumber, 9);
  EXPECT_EQ(refused.RemoteState->State, "{}");
}

TEST_F(ServicesIntegration, PollResults) {
  services.SetPollResult(44, "q1", "yes", 0.25);
  services.SetPollResult(44, "q1", "no", 0.75);
  // Belongs to poll 45, while the client below asks for poll 44, so this result must not turn up.
  services.SetPollResult(45, "other", "x", 1);
  PollManager polls(std::make_shared<TessaryPollService>(services.PollUrl(), 44,
                                                         std::make_shared<ServicesTest::FakeAnalytics>()));
  IPollService::FetchResult result = Run(polls.FetchData());
  EXPECT_TRUE(result.Success) << result.Data;
  // Exact comparison works because 0.25 and 0.75 can be held by a float without rounding.
  EXPECT_EQ(polls.GetResult("q1", "yes"), 0.25f);
  EXPECT_EQ(polls.GetResult("q1", "no"), 0.75f);
  // A question without results gives a null pointer and not an empty set, so callers have to check
  // it.
  EXPECT_EQ(polls.GetResults("other"), nullptr);
}

}  // namespace
