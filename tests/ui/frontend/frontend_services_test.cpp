// The login dialog and the front end against the reference services on loopback: wrong and right
// passwords, a server that stops, and a real 409 between this device and the online copy.
#include <gtest/gtest.h>

#include "engine/http/http.h"
#include "engine/platform/curl/curl_transport.h"
#include "engine/ui/input_field.h"
#include "frontend_fixture.h"
#include "saving/manager/activity_state_service.h"
#include "service_harness/service_harness.h"
#include "services/login_response.h"
#include "services/platform_info.h"
#include "services/tessary_drupal_service.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/titlescreen.h"

namespace FrontendTest {
namespace {

using namespace Tessary;

// Reports Linux whatever machine runs the tests, so the account service behaves the same
// everywhere.
class Desktop : public IPlatformProvider {
 public:
  Engine::RuntimePlatform Platform() const override { return Engine::RuntimePlatform::Linux; }
};

class FrontendServices : public FrontendFixture {
 protected:
  // The harness supplies the addresses, so the configuration is filled from it before the services
  // are made, and the registry before LoadCore. UseFakes is not called, so the base's auth and
  // remote stay null; tests here go through drupal and the harness.
  void SetUp() override {
    services.AddUser("ada", "correct horse");
    ServiceConfig config;
    config.DrupalUrl = services.DrupalUrl();
    config.UserStateUrl = services.ActivityStateUrl();
    config.UserEventUrl = services.UserEventUrl();
    // The same number is used to read the stored state back in the conflict test; the two must
    // change together.
    config.ActivityId = 30;
    Engine::CurlTransport::Options options;
    // Limits of 2 and 10 seconds let a request to a stopped server give up well inside the 60 that
    // the tests wait.
    options.connectTimeoutSeconds = 2;
    options.timeoutSeconds = 10;
    transport = Engine::CurlTransport::Install(options);
    drupal = std::make_shared<TessaryDrupalService>(std::make_shared<Desktop>(), std::make_shared<LoginResponseProvider>(),
                                                    config, keyring);
    UseServices(drupal, std::make_shared<TessaryStateService>(config.UserStateUrl, drupal));
    LoadCore();
  }
  // The transport is shared by the whole process, so it is taken out again for the tests that
  // follow.
  void TearDown() override { Engine::Http::SetTransport(nullptr); }

  // Needs the dialog open on its first view, because Press fails on a hidden button. A second
  // attempt from the form has to fill the fields itself.
  void TypeLogin(const std::string& user, const std::string& password) {
    Press("LoginMobile/Card/Prompt/Login");
    runtime.Step();
    Find("LoginMobile/Card/Form/UserName")->GetComponent<Engine::InputField>()->SetText(user);
    Find("LoginMobile/Card/Form/Password")->GetComponent<Engine::InputField>()->SetText(password);
    Press("LoginMobile/Card/Form/Attempt");
  }
  void LogIn() { ASSERT_TRUE(runtime.RunUntilComplete(drupal->Login("ada", "correct horse"), 60).Success); }
  void UntilTitle() {
    ASSERT_TRUE(runtime.RunUntil([&] { return Root<Titlescreen>("Titlescreen")->IsOpen(); }, 60));
  }

  Vantor::Testing::ServiceHarness services;
  std::shared_ptr<ServicesTest::MemoryCredentialStore> keyring = std::make_shared<ServicesTest::MemoryCredentialStore>();
  std::shared_ptr<TessaryDrupalService> drupal;
  std::shared_ptr<Engine::CurlTransport> transport;
};

TEST_F(FrontendServices, WrongCredentialsShowTheLoginErrorAndTheRightOnesLogIn) {
  auto* login = Root<LoginMobile>("LoginMobile");
  login->Open();
  ASSERT_TRUE(login->IsOpen());
  TypeLogin("ada", "wrong");
  // Waits for the request to end and not for a close, since a refused login keeps the dialog open.
  ASSERT_TRUE(runtime.RunUntil([&] { return !login->IsBusy(); }, 60));
  EXPECT_TRUE(Shown("LoginMobile/Card/Form/LoginError"));
  EXPECT_FALSE(Shown("LoginMobile/Card/Form/DisconnectError"));
  EXPECT_EQ(Find("LoginMobile/Card/Form/UserName")->GetComponent<Engine::InputField>()->GetText(), "ada");  // kept
  // Only the password is typed again; the attempt succeeds because the user name was kept.
  Find("LoginMobile/Card/Form/Password")->GetComponent<Engine::InputField>()->SetText("correct horse");
  Press("LoginMobile/Card/Form/Attempt");
  ASSERT_TRUE(runtime.RunUntil([&] { return !login->IsOpen(); }, 60));
  EXPECT_TRUE(drupal->IsLoggedIn());
}

TEST_F(FrontendServices, AStoppedServerShowsTheDisconnectError) {
  auto* login = Root<LoginMobile>("LoginMobile");
  login->Open();
  // Stopped after the dialog has opened, so the failure falls on the login request. It must show
  // as a lost connection, not as wrong credentials.
  services.Stop();
  TypeLogin("ada", "correct horse");
  ASSERT_TRUE(runtime.RunUntil([&] { return !login->IsBusy(); }, 60));
  EXPECT_TRUE(Shown("LoginMobile/Card/Form/DisconnectError"));
  EXPECT_FALSE(Shown("LoginMobile/Card/Form/LoginError"));
  EXPECT_TRUE(login->IsOpen());
}

// The next start finds the services down: the player remembered on this device is still the one
// whose saved game is offered, and going on with it shows continue.
TEST_F(FrontendServices, AStartWithTheServerDownOffersTheRememberedPlayersSavedGame) {
  LogIn();
  SaveWithProgress();
  services.Stop();
  // A new start of the game: a new account client over the same keyring, nothing in memory.
  ServiceConfig config;
  config.DrupalUrl = services.DrupalUrl();
  config.UserStateUrl = services.ActivityStateUrl();
  auto restarted = std::make_shared<TessaryDrupalService>(std::make_shared<Desktop>(), std::make_shared<LoginResponseProvider>(),
                                                          config, keyring);
  UseServices(restarted, std::make_shared<TessaryStateService>(config.UserStateUrl, restarted));
  runtime.RunUntilComplete(restarted->Login(), 60);
  ASSERT_TRUE(restarted->IsLoggedIn());
  EXPECT_EQ(restarted->UserId(), drupal->UserId());
  LoadFrontend();
  ASSERT_TRUE(runtime.RunUntil([&] { return Root<DisconnectedLoadUI>("DisconnectedLoad")->IsOpen(); }, 60));
  Press("DisconnectedLoad/Card/Content/ContinueLocal");
  UntilTitle();
  EXPECT_TRUE(Shown("Titlescreen/Menu/Continue"));
  EXPECT_TRUE(Tessary::Services::SaveManager->SaveState().HasProgress);
}

TEST_F(FrontendServices, WithTheServerStoppedTheLoadDialogContinuesLocally) {
  LogIn();
  // Needs the login above and a running server, otherwise only this device would hold the game.
  SaveWithProgress();  // this device and the server hold the game
  services.Stop();
  // The front end tries to load the save by itself; with the server gone that attempt has to end
  // in the dialog awaited below.
  LoadFrontend();
  auto* dialog = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 60));
  Press("DisconnectedLoad/Card/Content/ContinueLocal");
  UntilTitle();
  EXPECT_TRUE(Shown("Titlescreen/Menu/Continue"));
}

class FrontendConflict : public FrontendServices {
 protected:
  // This device saved once more while the server was down: its serial is ahead of the stored one.
  void MakeConflict() {
    // StartNew stores a game without progress on the server, then the save with progress reaches
    // only this device. The stored copy has to survive Stop and Start for the two to differ. No
    // Load follows here: the front end's own load is meant to find the conflict.
    LogIn();
    auto& saves = *Services::SaveManager;
    runtime.RunUntilComplete(saves.Load(), 60);
    runtime.RunUntilComplete(saves.StartNew(), 60);
    services.Stop();
    saves.SaveState().HasProgress = true;
    runtime.RunUntilComplete(saves.Save(), 60);
    services.Start();
  }
};

TEST_F(FrontendConflict, EachChoiceResolvesAndTheTitleFollows) {
  // Both passes use the same server and account, so MakeConflict must start a new game over
  // whatever the first choice left behind.
  for (const char* choice : {"ChooseLocal", "ChooseRemote"}) {
    SCOPED_TRACE(choice);
    MakeConflict();
    LoadFrontend();
    auto* dialog = Root<ResolveSaveConflictUI>("ResolveSaveConflict");
    ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 60));
    EXPECT_EQ(dialog->Mode(), ResolveSaveConflictUI::ModeEnum::RemoteOrLocal);
    Press(std::string("ResolveSaveConflict/Card/Actions/") + choice);
    UntilTitle();
    bool local = std::string(choice) == "ChooseLocal";
    EXPECT_EQ(Shown("Titlescreen/Menu/Continue"), local);  // only this device's copy had progress
    // Reads the server's copy directly, by user and activity, so the check does not rest on what
    // the client believes it sent.
    auto stored = services.State(std::stoi(drupal->UserId()), 30);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->serialNumber, Services::SaveManager->SerialNumber());
    // The next pass needs a newly built controller, so that its loading starts over and meets the
    // new conflict.
    UnloadFrontend();
  }
}

TEST_F(FrontendConflict, OfflineTheConflictLeadsToThisDevicesGame) {
  MakeConflict();
  LoadFrontend();
  auto* dialog = Root<ResolveSaveConflictUI>("ResolveSaveConflict");
  ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 60));
  // Stopped only once the dialog is open, because the conflict cannot be found without the
  // server's copy.
  services.Stop();
  Press("ResolveSaveConflict/Card/Actions/ChooseLocal");
  // Quit belongs to the failed view in this mode, so pressing it earlier would find it hidden.
  ASSERT_TRUE(runtime.RunUntil([&] { return Shown("ResolveSaveConflict/Card/Failed"); }, 60));
  Press("ResolveSaveConflict/Card/Actions/Quit");  // "Play offline"
  auto* offline = Root<DisconnectedLoadUI>("DisconnectedLoad");
  ASSERT_TRUE(runtime.RunUntil([&] { return offline->IsOpen(); }, 5));
  // Logging out has to work with the server still stopped, and it must lead on to the title.
  Press("DisconnectedLoad/Card/Content/Logout");
  UntilTitle();
  EXPECT_FALSE(drupal->IsLoggedIn());
}

}  // namespace
}  // namespace FrontendTest
