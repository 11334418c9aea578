// The service configuration and its overrides, the desktop configuration file, the start-up of the
// services and the focus handling.
#include <gtest/gtest.h>

#include "analytics/analytics_routine.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "services/config_file.h"
#include "services/game_initializer.h"
#include "services/platform_info.h"
#include "services/services.h"
#include "services/tessary_drupal_service.h"
#include "services_test_support.h"

using namespace Tessary;
using ServicesTest::Answer;

namespace {

// Follows the service settings from built-in defaults, through JSON texts that override them and
// the file that carries those texts, to the initializer that builds the services from the outcome.
// The configuration tests work on plain values. The start-up tests put an initializer into a
// scene, run Init to its end and then read the shared Services members, which the fixture clears
// before and after each test. The focus test goes on from there and moves the engine's time to
// tell time away from time played.
ServiceConfig Defaults() {
  ServiceConfig config;
  config.DrupalUrl = "https://www.example.org/services/rest/service_";
  config.UserEventUrl = "https://events.example.org/";
  config.UserStateUrl = "https://state.example.org/";
  config.Domain = "org.example.vantor";
  return config;
}

// Each case applies its two texts to fresh defaults and compares the settings one by one, so a
// member that was wrongly changed shows as well as one that was wrongly kept.
TEST(ServicesConfig, RemoteOverrides) {
  struct Case {
    const char* name;
    std::optional<std::string> api, game;
    ServiceConfig expected;
  };
  ServiceConfig taken = Defaults();
  taken.DrupalUrl = "http://127.0.0.1:9/services/rest/service_";
  taken.Domain = "org.example.other";
  taken.UserEventUrl = "http://127.0.0.1:9/events/";
  taken.UserStateUrl = "http://127.0.0.1:9/state/";
  // The page sends 42.9; the fraction is dropped, not rounded up to 43.
  taken.SessionIdleTimeoutSeconds = 42;
  // Members of the wrong type are not all treated alike. A number for restUrl becomes the text "5"
  // and a missing domain becomes empty, while a bad event address, state address or timeout leaves
  // the default in place.
  ServiceConfig wrongTypes = Defaults();
  wrongTypes.DrupalUrl = "5";
  wrongTypes.Domain = "";
  ServiceConfig partner = Defaults();
  // The game text's displayLoginPromo sets this flag; false asks for the partner's login to be
  // tried first.
  partner.ShowLogin = false;
  for (const Case& c : {
           Case{"nothing from the page", std::nullopt, std::nullopt, Defaults()},
           Case{"blank texts", "  ", "", Defaults()},
           Case{"every member",
                R"({"restUrl":"http://127.0.0.1:9/services/rest/service_","domain":"org.example.other",)"
                R"("userEventUrl":"http://127.0.0.1:9/events/","activityStateUrl":"http://127.0.0.1:9/state/",)"
                R"("sessionIdleTimeoutSec":42.9})",
                R"({"displayLoginPromo":true})", taken},
           Case{"members of the wrong type", R"({"restUrl":5,"userEventUrl":7,"activityStateUrl":null,"sessionIdleTimeoutSec":"9"})",
                std::nullopt, wrongTypes},
           Case{"partner first", std::nullopt, R"({"displayLoginPromo":false})", partner},
       }) {
    SCOPED_TRACE(c.name);
    ServiceConfig config = Defaults();
    config.TryLoadRemoteConfig(BrowserInfoProvider(c.api, c.game));
    EXPECT_EQ(config.DrupalUrl, c.expected.DrupalUrl);
    EXPECT_EQ(config.Domain, c.expected.Domain);
    EXPECT_EQ(config.UserEventUrl, c.expected.UserEventUrl);
    EXPECT_EQ(config.UserStateUrl, c.expected.UserStateUrl);
    EXPECT_EQ(config.SessionIdleTimeoutSeconds, c.expected.SessionIdleTimeoutSeconds);
    EXPECT_EQ(config.ShowLogin, c.expected.ShowLogin);
  }
  ServiceConfig config = Defaults();
  // Blank text counts as no configuration, but text that is not JSON throws.
  EXPECT_THROW(config.TryLoadRemoteConfig(BrowserInfoProvider("not json", std::nullopt)), std::invalid_argument);
}

TEST(ServicesConfig, ConfigurationFileHandsOverTheTwoTexts) {
  ServicesTest::TempDataFolder folder;
  std::filesystem::path file = folder.Path() / "vantor.json";
  Engine::Files::WriteAllText(file, R"({"api":{"restUrl":"http://127.0.0.1:8/services/rest/service_","domain":"d"},)"
                                    R"("game":{"displayLoginPromo":true}})");
  ServiceConfigFile loaded = ServiceConfigFile::Load(file);
  // The section is parsed and written out again, so its members come back in name order: domain
  // now stands before restUrl, the reverse of the file.
  EXPECT_EQ(loaded.ApiConfig, R"({"domain":"d","restUrl":"http://127.0.0.1:8/services/rest/service_"})");
  EXPECT_EQ(loaded.GameConfig, R"({"displayLoginPromo":true})");
  ServiceConfig config = Defaults();
  config.TryLoadRemoteConfig(loaded.ToBrowserInfo());
  EXPECT_EQ(config.DrupalUrl, "http://127.0.0.1:8/services/rest/service_");
  // The file says nothing about the state address, so the default stays.
  EXPECT_EQ(config.UserStateUrl, "https://state.example.org/");

  // A missing section is allowed and gives no text. The loop below covers what is refused: a top
  // level or a section that is not an object, and a document cut short.
  EXPECT_FALSE(ServiceConfigFile::Parse("{}").ApiConfig);
  for (const char* bad : {"[1]", "{\"api\":\"x\"}", "{\"game\":3}", "{"})
    EXPECT_THROW(ServiceConfigFile::Parse(bad), std::runtime_error) << bad;
  try {
    ServiceConfigFile::Load(folder.Path() / "missing.json");
    // Reached only if Load did not throw. The try block takes the place of EXPECT_THROW because
    // the message must be examined too: it has to name the file.
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos);
  }
}

TEST(ServicesConfig, PlatformProviderTreatsTheEditorAsAndroid) {
  PlatformProvider provider;
  // The platform is set through a static call, not on the provider, so the provider must look it
  // up each time it is asked.
  Engine::Application::SetPlatform(Engine::RuntimePlatform::Editor);
  EXPECT_EQ(provider.Platform(), Engine::RuntimePlatform::Android);
  Engine::Application::SetPlatform(Engine::RuntimePlatform::Linux);
  EXPECT_EQ(provider.Platform(), Engine::RuntimePlatform::Linux);
  BrowserInfoProvider browser;
  // One assertion covers all five values: a single one that is present makes the whole expression
  // true and the test fail.
  EXPECT_FALSE(browser.GetUserAgent() || browser.GetURLParams() || browser.GetCookies() || browser.GetAPIConfig() ||
               browser.GetGameConfig());
}

// The game's initializer as a test builds it: a small state and an in-memory keyring.
class TestInitializer : public BaseGameInitializer {
 public:
  std::string GameIdentifier() const override { return "org.example.vantor"; }
  int32_t ActivityId() const override { return 30; }
  int32_t PelionGameId() const override { return 852; }
  std::shared_ptr<BaseSaveState> SaveState() const override { return std::make_shared<ServicesTest::TestSaveState>(); }
  // Read when the initializer creates its session provider and page, so a test must set it before
  // Init.
  bool withPartnerPage = false;

 protected:
  // Every call gives a new, empty store, so no secret passes from one initializer to the next.
  std::shared_ptr<ICredentialStore> CreateCredentialStore(const IPlatformProvider&) const override {
    return std::make_shared<ServicesTest::MemoryCredentialStore>();
  }
  std::shared_ptr<ISessionProvider> CreateSessionProvider() const override {
    // Without a partner page the base class's own provider is used, and the start-up is expected
    // to fall back to the ordinary login.
    if (!withPartnerPage) return BaseGameInitializer::CreateSessionProvider();
    struct Sessions : ISessionProvider {
      std::string GetPelion() const override { return "P"; }
      std::string GetUser() const override { return "U"; }
    };
    return std::make_shared<Sessions>();
  }
  std::shared_ptr<IPelionPage> CreatePelionPage() const override {
    if (!withPartnerPage) return BaseGameInitializer::CreatePelionPage();
    struct Page : IPelionPage {
      void EnableImageCapture() override {}
      void SendImage(const std::string&) override {}
    };
    return std::make_shared<Page>();
  }
};

class ServicesStartup : public ::testing::Test {
 protected:
  ServicesStartup() { Services::Clear(); }
  // The destructor body runs before the members are destroyed, so the services are let go while
  // the runtime, the data folder and the web transport still exist.
  ~ServicesStartup() override { Services::Clear(); }
  TestInitializer* MakeInitializer() {
    // The component belongs to its scene object; the returned pointer is only borrowed and must
    // not be deleted.
    return runtime.Scenes().ActiveScene()->CreateRoot("Boot")->AddComponent<TestInitializer>();
  }
  Engine::Runtime runtime;
  ServicesTest::TempDataFolder folder;
  ServicesTest::ScriptedWeb web;
};

TEST_F(ServicesStartup, WithoutConfigurationTheBuiltInAddressesApply) {
  TestInitializer* initializer = MakeInitializer();
  runtime.RunUntilComplete(initializer->Init());
  ASSERT_TRUE(Services::SaveManager && Services::SessionManager && Services::AnalyticsManager);
  EXPECT_FALSE(Services::PollManager);
  // The timeout of 300 seconds is the limit that the focus test's 100 and 301 seconds lie on
  // either side of.
  EXPECT_EQ(Services::SessionIdleTimeoutSeconds, 300);
  const ServiceConfig& config = initializer->Config();
  EXPECT_TRUE(config.ShowLogin);
  EXPECT_EQ(config.ActivityId, 30);
  EXPECT_EQ(config.Domain, "org.example.vantor");
  for (const std::string& url : {config.DrupalUrl, config.UserEventUrl, config.UserStateUrl}) {
    // "example.org" has 11 characters, so this demands that the host ends with it: in
    // "state.example.org", 17 characters long, it must start at 6.
    EXPECT_EQ(Engine::Uri::Host(url).rfind("example.org"), Engine::Uri::Host(url).size() - 11) << url;
    EXPECT_EQ(url.rfind("https://", 0), 0u);
  }
  EXPECT_NE(dynamic_cast<TessaryDrupalService*>(Services::SessionManager->AuthService().get()), nullptr);
  EXPECT_NE(runtime.Scenes().Persistent().Find(AnalyticsRoutine::OBJECT_NAME), nullptr);
  // An anonymous player can load and save locally at once.
  EXPECT_TRUE(runtime.RunUntilComplete(Services::SaveManager->Load()).Success);
  EXPECT_TRUE(runtime.RunUntilComplete(Services::SaveManager->Save()).LocalSuccess);
}

TEST_F(ServicesStartup, ConfigurationFileOverridesAddressesAndTimeout) {
  TestInitializer* initializer = MakeInitializer();
  // The file must be handed over before Init, which reads the settings while it builds the
  // services.
  initializer->SetConfigFile(ServiceConfigFile::Parse(
      R"({"api":{"restUrl":"http://127.0.0.1:1/services/rest/service_","domain":"org.example.vantor",)"
      R"("activityStateUrl":"http://127.0.0.1:1/state/","sessionIdleTimeoutSec":10}})"));
  runtime.RunUntilComplete(initializer->Init());
  EXPECT_EQ(Services::SessionIdleTimeoutSeconds, 10);
  EXPECT_EQ(initializer->Config().UserStateUrl, "http://127.0.0.1:1/state/");
  auto drupal = std::dynamic_pointer_cast<TessaryDrupalService>(Services::SessionManager->AuthService());
  ASSERT_TRUE(drupal);
  // Looks at the service itself, to show that the address reached it and not only the
  // configuration.
  EXPECT_EQ(drupal->BaseUri(), "http://127.0.0.1:1/services/rest/service_");
}

TEST_F(ServicesStartup, PartnerFirstFallsBackWhenItNamesNobody) {
  struct Case {
    const char* name;
    bool page;
    std::string playerAnswer;
    bool partnerUsed;
  };
  for (const Case& c : {Case{"no hosting page", false, "", false},
                        Case{"no logged-in player", true, "{}", false},
                        Case{"logged-in player", true, R"({"EntryID":"12","player_type":"student"})", true}}) {
    SCOPED_TRACE(c.name);
    // The services are shared, so without this those of the previous case could satisfy the checks
    // below.
    Services::Clear();
    web->SetHandler([&](const Engine::WebRequest& r) {
      // Everything except the player lookup gets an empty list, which the partner service reads as
      // no stored sessions.
      return r.url.find("logged-in") != std::string::npos ? Answer(200, c.playerAnswer) : Answer(200, "[]");
    });
    TestInitializer* initializer = MakeInitializer();
    initializer->withPartnerPage = c.page;
    initializer->SetConfigFile(ServiceConfigFile::Parse(R"({"game":{"displayLoginPromo":false}})"));
    runtime.RunUntilComplete(initializer->Init());
    ASSERT_TRUE(Services::SessionManager && Services::SaveManager && Services::AnalyticsManager);
    auto* auth = Services::SessionManager->AuthService().get();
    // The two casts check opposite outcomes: the partner's service only when a player is named,
    // otherwise the ordinary one.
    EXPECT_EQ(dynamic_cast<PelionService*>(auth) != nullptr, c.partnerUsed);
    EXPECT_EQ(dynamic_cast<TessaryDrupalService*>(auth) != nullptr, !c.partnerUsed);
    if (c.partnerUsed) {
      // The save folder is named after the user id, here the partner's player 12.
      EXPECT_EQ(Services::SaveManager->GetUserFolderPath().filename(), "12");
    }
  }
}

TEST_F(ServicesStartup, FocusHandling) {
  // Before the services exist nothing happens.
  Services::suspendTime = Engine::DateTime();
  // A routine needs a component to run on; a plain one will do, since no initializer exists yet.
  runtime.Scenes().ActiveScene()->CreateRoot("Idle")->AddComponent<Engine::Component>()->StartRoutine(
      Services::HandleApplicationFocus(false));
  EXPECT_EQ(Services::suspendTime, Engine::DateTime());

  TestInitializer* initializer = MakeInitializer();
  runtime.RunUntilComplete(initializer->Init());
  runtime.RunFrames(2);
  Engine::Guid first = Services::AnalyticsManager->SessionId();

  // The first focus gained after start-up measures from the minimum date-time: a new session.
  initializer->StartRoutine(Services::HandleApplicationFocus(true));
  // The new id is expected without a frame in between, so the routine must renew the session as
  // soon as it is started.
  EXPECT_NE(Services::AnalyticsManager->SessionId(), first);

  struct Case {
    double awaySeconds;
    bool newSession;
  };
  for (const Case& c : {Case{100, false}, Case{301, true}}) {
    Engine::Guid before = Services::AnalyticsManager->SessionId();
    Engine::DateTime lost = Engine::DateTime::UtcNow();
    Engine::Application::SetFocused(false);
    // The times must match exactly, so nothing that moves the engine's clock may come between
    // reading it and losing the focus.
    EXPECT_EQ(Services::suspendTime, lost);
    runtime.RunFrames(1);
    runtime.RunFor(c.awaySeconds);
    // Reset while the focus is away, so that what is recorded later can come only from the time
    // after this point.
    Services::SaveManager->SaveState().TimePlayed = 0;
    Engine::Application::SetFocused(true);
    runtime.RunFrames(1);
    EXPECT_EQ(Services::AnalyticsManager->SessionId() != before, c.newSession) << c.awaySeconds;
    // Time away is not play time.
    Services::SaveManager->RecordPlaytimeStopwatch();
    // If the absence counted, this would be at least 100; the allowance of one second covers the
    // frame that runs after the return.
    EXPECT_LT(Services::SaveManager->SaveState().TimePlayed, 1.0);
  }

  // Time played before focus is lost is kept, although no save came in between.
  Services::SaveManager->RecordPlaytimeStopwatch();
  // The stopwatch is recorded first and the total cleared second. The other way round, time from
  // before this point would be added to the 40 seconds measured next.
  Services::SaveManager->SaveState().TimePlayed = 0;
  runtime.RunFor(40);
  Engine::Application::SetFocused(false);
  runtime.RunFrames(1);
  runtime.RunFor(100);
  Engine::Application::SetFocused(true);
  runtime.RunFrames(1);
  Services::SaveManager->RecordPlaytimeStopwatch();
  // Near 140 would mean that the absence was counted, and near 0 that the time before the focus
  // loss was dropped. The tolerance covers the single frames.
  EXPECT_NEAR(Services::SaveManager->SaveState().TimePlayed, 40.0, 1.0);
}

}  // namespace
