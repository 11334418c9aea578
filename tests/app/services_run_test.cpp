// The autoplay run against the reference services on a loopback port, with a logged-in player: the
// remote state holds the final checkpoint and every event arrives exactly once, also when the
// completion upload first fails and the player reconnects.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/platform/curl/curl_transport.h"
#include "game/contracts/stage_events.h"
#include "game_run.h"
#include "service_harness/service_harness.h"
#include "ui/ui_root.h"

namespace {

using VantorTest::GameRun;

// Stands in for the dialogs of the core scene: a login dialog that logs the player in with fixed
// credentials, then closes (registered after the shipped screens, so it replaces them).
class ScriptedLogin : public Tessary::UIRoot {
 public:
  // Filled in by RegisterLogin after the component is added, and read only when the dialog opens.
  std::string user, password;

 protected:
  void HandleOpen() override {
    UIRoot::HandleOpen();
    StartRoutine(LoginCR());
  }

 private:
  // Waits over later frames until the login has completed, then closes whether or not it
  // succeeded; a test that needs a logged-in player checks IsLoggedIn itself. The predicate holds
  // its own copy of the login handle.
  Engine::Routine LoginCR() {
    auto login = Tessary::Services::SessionManager->Login(user, password);
    Engine::Until done([login] { return login.IsCompleted(); });
    co_await done;
    Close();
  }
};

// Goes through text and Parse, so the configuration is read as a file's contents would be. The
// doubled braces matter: nlohmann makes an object of a list of pairs that start with a string,
// while {"displayLoginPromo", true} alone would become an array.
Tessary::ServiceConfigFile ConfigFor(const Vantor::Testing::ServiceHarness& services) {
  nlohmann::json api = {{"restUrl", services.DrupalUrl()},
                        {"domain", "org.example.vantor"},
                        {"userEventUrl", services.UserEventUrl()},
                        {"activityStateUrl", services.ActivityStateUrl()}};
  return Tessary::ServiceConfigFile::Parse(nlohmann::json{{"api", api}, {"game", {{"displayLoginPromo", true}}}}.dump());
}

// Call this after constructing GameRun, whose constructor registers the shipped scenes; the later
// registration is the one that counts. The lambda keeps copies of both strings because it runs
// later, when the scene part is built.
void RegisterLogin(const std::string& user, const std::string& password) {
  Vantor::ScreenRegistry::Instance().RegisterScenePart(
      Vantor::SceneNames::Core, Vantor::ScenePartNames::Dialogs, [user, password](const Vantor::ScreenContext& context) {
        Engine::Object* object = Engine::Object::Create("LoginMobile", context.canvas);
        // Made inactive before the component is added, so the dialog is not active while its id
        // and credentials are still empty.
        object->SetActive(false);
        auto* login = object->AddComponent<ScriptedLogin>();
        login->m_id = "LoginMobile";
        login->user = user;
        login->password = password;
      });
}

class ServicesRun : public testing::Test {
 protected:
  // The registry is a singleton that outlives the test, so the scripted login is taken out again
  // here.
  ~ServicesRun() override { Vantor::ScreenRegistry::Instance().RegisterScenePart(Vantor::SceneNames::Core, Vantor::ScenePartNames::Dialogs, nullptr); }
  // Each event once: no two share name, timestamp and attributes.
  static void ExpectEachEventOnce(const std::vector<Vantor::Testing::StoredEvent>& events) {
    std::set<std::string> seen;
    for (const auto& e : events) {
      std::string key = e.eventName + "@" + e.clientTimestamp;
      // Attributes are joined in the order they were stored, giving keys of the form
      // name@time|a=1|b=2.
      for (const auto& a : e.attributes) key += "|" + a.name + "=" + a.value;
      EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
    }
  }
  static int Count(const std::vector<Vantor::Testing::StoredEvent>& events, const std::string& name) {
    int n = 0;
    for (const auto& e : events) n += e.eventName == name;
    return n;
  }
  // Gives -1 when there is no state, when it is not valid JSON or when it has no checkpointID.
  // Parsing runs without exceptions, and a failed parse yields a value that is not an object.
  static int RemoteCheckpoint(const Vantor::Testing::ServiceHarness& services, int uid) {
    auto state = services.State(uid, 30);
    if (!state) return -1;
    auto json = nlohmann::json::parse(state->state, nullptr, false);
    return json.is_object() && json.contains("checkpointID") ? json["checkpointID"].get<int>() : -1;
  }
  // A new harness for each test. It outlives the GameRun, which is a local of the test body.
  Vantor::Testing::ServiceHarness services;
};

TEST_F(ServicesRun, ALoggedInPlayerEndsWithTheFinalCheckpointRemoteAndEveryEventOnce) {
  int uid = services.AddUser("ada", "lovelace-1843");
  GameRun game(1920, 1080, "en", ConfigFor(services), std::make_shared<Engine::CurlTransport>());
  RegisterLogin("ada", "lovelace-1843");
  ASSERT_EQ(game.Play({}), 0) << game.err.str() << services.ServerLog();
  ASSERT_TRUE(Tessary::Services::SessionManager->IsLoggedIn());
  // Uploads may still be on their way when Play returns, so the runtime keeps running until the
  // last event has arrived.
  ASSERT_TRUE(game.runtime.RunUntil([&] { return Count(services.Events(), "completeGame") == 1; }, 600)) << services.ServerLog();
  EXPECT_EQ(RemoteCheckpoint(services, uid), 3);
  auto events = services.Events();
  ExpectEachEventOnce(events);
  EXPECT_EQ(Count(events, "appLaunch"), 1);
  EXPECT_EQ(Count(events, "startGame"), 1);
  EXPECT_EQ(Count(events, "intervieweeSelected"), 3);
  // Compared as an optional, so an event without a user id fails as well.
  for (const auto& e : events) EXPECT_EQ(e.userId, std::optional<int>(uid)) << e.eventName;
}

TEST_F(ServicesRun, AFailedCompletionUploadIsRetriedOnReconnectWithoutASecondCompleteGame) {
  int uid = services.AddUser("grace", "hopper-1906");
  GameRun game(1920, 1080, "en", ConfigFor(services), std::make_shared<Engine::CurlTransport>());
  RegisterLogin("grace", "hopper-1906");
  // The services go away just before the completion.
  auto offline = Vantor::StageEvents::LeaveSuggestionSubmissionScreen.Scoped([&](bool) { services.Stop(); });
  std::function<void()> reconnect;
  int offers = 0;
  // Has to be set after GameRun is constructed, since its constructor clears the hooks. The
  // callback is kept and not called at once, so the test can bring the services back first.
  Vantor::DialogHooks::openDisconnectedUpload = [&](std::function<void()> onReconnected, std::function<void()>) {
    ++offers;
    reconnect = std::move(onReconnected);
  };
  ASSERT_EQ(game.Play({}), 0) << game.err.str();
  ASSERT_TRUE(game.runtime.RunUntil([&] { return offers == 1; }, 600));
  // Unsubscribes before the restart, so the same event cannot stop the services again.
  offline.Reset();
  services.Start();
  reconnect();
  // Waits for at least one event, not exactly one: a duplicate would otherwise hold the wait until
  // its limit. The exact count is checked below.
  ASSERT_TRUE(game.runtime.RunUntil([&] { return Count(services.Events(), "completeGame") >= 1 && RemoteCheckpoint(services, uid) == 3; }, 600))
      << services.ServerLog();
  // Leaves time for a second upload to arrive, if there were one, before the events are counted.
  game.runtime.RunFor(5);
  auto events = services.Events();
  EXPECT_EQ(Count(events, "completeGame"), 1);
  ExpectEachEventOnce(events);
  EXPECT_EQ(offers, 1);
}

}  // namespace
