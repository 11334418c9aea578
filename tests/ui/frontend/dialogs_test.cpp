// The login, disconnected and conflict dialogs, driven by their buttons over fake services.
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "fake_host_page.h"
#include "frontend_fixture.h"
#include "text_audio/audio_manager.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/local_time_text.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"

namespace FrontendTest {
namespace {

using Mode = Tessary::ResolveSaveConflictUI::ModeEnum;
using Tessary::ResolveSaveConflictUI;

// The conflict dialog's handlers are attached once per test, so resolved and quits keep counting
// through a test's loop; a test that loops sets them back to 0 at the top of each pass.
class Dialogs : public FrontendFixture {
 protected:
  // The order is fixed: UseFakes fills the service registry before LoadCore builds the screens,
  // and Root finds the dialog only once LoadCore has created the directory.
  void SetUp() override {
    UseFakes();
    LoadCore();
    auto* dialog = Root<ResolveSaveConflictUI>("ResolveSaveConflict");
    dialog->OnResolved.Subscribe([this] { ++resolved; });
    dialog->OnQuit.Subscribe([this] { ++quits; });
  }
  // A save conflict: the remote copy holds serial 1 of this play-through, this device serial 2.
  void MakeConflict() {
    // A user id makes the fake account count as logged in, so Load and StartNew reach the remote
    // copy while it is online. Progress is set only after the remote goes offline, so Save raises
    // this device's serial to 2 while the remote stays at 1 without progress. The last Load,
    // online again, compares the two and must report the conflict.
    auth->userId = "7";
    auto& saves = *Tessary::Services::SaveManager;
    runtime.RunUntilComplete(saves.Load());
    runtime.RunUntilComplete(saves.StartNew());
    remote->online = false;
    saves.SaveState().HasProgress = true;
    runtime.RunUntilComplete(saves.Save());
    remote->online = true;
    ASSERT_TRUE(runtime.RunUntilComplete(saves.Load()).Conflict);
  }
  ResolveSaveConflictUI* OpenConflict(Mode mode) {
    auto* dialog = Root<ResolveSaveConflictUI>("ResolveSaveConflict");
    // The third argument is this device's time: the test of the modes expects 2 March 18:05 in
    // localTimestampText. The second is the online copy's time.
    dialog->SetContent(mode, Engine::DateTime::FromParts(2026, 3, 1, 9, 30), Engine::DateTime::FromParts(2026, 3, 2, 18, 5));
    dialog->Open();
    return dialog;
  }
  int resolved = 0, quits = 0;
};

TEST_F(Dialogs, EachConflictChoiceDoesWhatItSays) {
  struct Case {
    Mode mode;
    const char* button;
    bool keepsDevicesGame;  // else the online one
  };
  // HasProgress tells the copies apart, because MakeConflict sets it only on this device's copy.
  // Overwrite counts as keeping the device's game, just as ChooseLocal does.
  for (Case c : {Case{Mode::RemoteOrLocal, "ChooseLocal", true}, Case{Mode::RemoteOrLocal, "ChooseRemote", false},
                 Case{Mode::OverwriteOrQuit, "Overwrite", true}}) {
    SCOPED_TRACE(c.button);
    resolved = 0;
    // The previous pass settled its conflict, so each pass has to make a new one.
    MakeConflict();
    auto* dialog = OpenConflict(c.mode);
    Press(std::string("ResolveSaveConflict/Card/Actions/") + c.button);
    // Checked before the clock moves: the press itself must already have put the dialog into its
    // resolving state.
    EXPECT_TRUE(dialog->IsResolving());
    ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 5));
    EXPECT_EQ(resolved, 1);
    auto& saves = *Tessary::Services::SaveManager;
    EXPECT_EQ(saves.SaveState().HasProgress, c.keepsDevicesGame);
    // Equal serials are what settles the matter, whichever copy won; a device serial ahead of the
    // remote one would bring the conflict back at the next Load.
    EXPECT_EQ(remote->serialNumber, saves.SerialNumber());
    EXPECT_TRUE(runtime.RunUntilComplete(saves.Load()).Success);  // settled: the next load agrees
  }
}

// The same dialog object serves both modes, so the second half also proves that SetContent hides
// the buttons left over from the first mode.
TEST_F(Dialogs, TheChoicesOfEachModeAreShown) {
  auto* dialog = OpenConflict(Mode::RemoteOrLocal);
  EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Actions/ChooseLocal"));
  EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Actions/ChooseRemote"));
  EXPECT_FALSE(Shown("ResolveSaveConflict/Card/Actions/Quit"));
  EXPECT_FALSE(Shown("ResolveSaveConflict/Card/Actions/Retry"));
  EXPECT_EQ(dialog->localTimestampText->GetText(), Tessary::LocalTimeText(Engine::DateTime::FromParts(2026, 3, 2, 18, 5)));
  dialog->Close();
  // Gives the close time to finish before the dialog is opened again in the other mode.
  runtime.RunFor(0.5);
  OpenConflict(Mode::OverwriteOrQuit);
  EXPECT_FALSE(Shown("ResolveSaveConflict/Card/Actions/ChooseLocal"));
  EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Actions/Overwrite"));
  Press("ResolveSaveConflict/Card/Actions/Quit");
  // The quit event is waited for, not expected straight after the press. Leaving this way must not
  // count as a resolution, so resolved stays 0.
  ASSERT_TRUE(runtime.RunUntil([&] { return quits == 1; }, 2));
  EXPECT_EQ(resolved, 0);
}

TEST_F(Dialogs, AnUnreachableServerLeavesRetryAndAWayOutThenRetryResolvesOnce) {
  for (Mode mode : {Mode::RemoteOrLocal, Mode::OverwriteOrQuit}) {
    resolved = quits = 0;
    MakeConflict();
    auto* dialog = OpenConflict(mode);
    // The remote goes offline only now, because MakeConflict needs it online for its final Load;
    // this way the failure falls on the player's choice.
    remote->online = false;
    Press(mode == Mode::RemoteOrLocal ? "ResolveSaveConflict/Card/Actions/ChooseLocal"
                                      : "ResolveSaveConflict/Card/Actions/Overwrite");
    // Waits for the end of resolving and not for a close, since a failed choice leaves the dialog
    // open on its failed view.
    ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsResolving(); }, 5));
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Failed"));
    EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Actions/Retry"));
    EXPECT_TRUE(Shown("ResolveSaveConflict/Card/Actions/Quit"));  // never stuck offline
    EXPECT_FALSE(Shown("ResolveSaveConflict/Card/Actions/ChooseRemote"));
    remote->online = true;
    Press("ResolveSaveConflict/Card/Actions/Retry");
    ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 5));
    // One and not two: the failed attempt must not have raised OnResolved. Both modes pressed a
    // button that keeps this device's game, so progress must be there afterwards in either pass.
    EXPECT_EQ(resolved, 1);
    EXPECT_TRUE(Tessary::Services::SaveManager->SaveState().HasProgress);  // retry kept the choice made
  }
}

// Here the failed choice was the online copy; Quit in the failed view must still close the dialog
// and raise OnQuit once, with the remote still offline.
TEST_F(Dialogs, TheOfflineWayOutOfTheFailedViewQuits) {
  MakeConflict();
  auto* dialog = OpenConflict(Mode::RemoteOrLocal);
  remote->online = false;
  Press("ResolveSaveConflict/Card/Actions/ChooseRemote");
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsResolving(); }, 5));
  Press("ResolveSaveConflict/Card/Actions/Quit");
  ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 2));
  EXPECT_EQ(quits, 1);
}

// Every disconnected dialog raises exactly the choice of the button that closed it, once it has closed.
TEST_F(Dialogs, EachDisconnectedDialogRaisesOneChoiceAfterClosing) {
  // The function in list picks the event to watch on a dialog known only as a UIRoot. Each lambda
  // spells out its reference return type, because a deduced one would return the event by value
  // and the test would not watch the dialog's own event.
  struct Case {
    const char* id;
    const char* button;
    std::function<Engine::Event<>&(Tessary::UIRoot*)> list;
  };
  using namespace Tessary;
  // The static_cast is not checked at run time, so each id must be paired with the class
  // registered under it.
  std::vector<Case> cases = {
      {"DisconnectedLoad", "Retry", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedLoadUI*>(r)->OnReconnected; }},
      {"DisconnectedLoad", "Logout", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedLoadUI*>(r)->OnLogout; }},
      {"DisconnectedNew", "Retry", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedNewUI*>(r)->OnReconnected; }},
      {"DisconnectedNew", "Logout", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedNewUI*>(r)->OnLogout; }},
      {"DisconnectedUpload", "Retry", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedUploadUI*>(r)->OnReconnected; }},
      {"DisconnectedUpload", "Logout", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedUploadUI*>(r)->OnLogout; }},
      {"DisconnectedVO", "Retry", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedVoiceOverUI*>(r)->OnReconnected; }},
      {"DisconnectedVO", "Continue", [](UIRoot* r) -> Engine::Event<>& { return static_cast<DisconnectedVoiceOverUI*>(r)->OnContinueWithoutVO; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.button);
    // Logged in again on each pass, because the Logout cases end logged out and the last check
    // compares the login state.
    auth->userId = "7";
    auto* dialog = Root<UIRoot>(c.id);
    int raised = 0;
    bool closedFirst = false;
    // The handle is declared after the locals its handler captures, so it is destroyed before them
    // at the end of the pass.
    auto counted = c.list(dialog).Scoped([&] {
      ++raised;
      // IsOpen is read inside the handler, because after the wait below the dialog is closed in
      // any case and the order could no longer be seen.
      closedFirst = !dialog->IsOpen();
    });
    dialog->Open();
    Press(std::string(c.id) + "/Card/Content/" + c.button);
    // Goes to the button directly, because the fixture's Press would fail the test if the first
    // press had made the button unusable.
    Find(std::string(c.id) + "/Card/Content/" + c.button)->GetComponent<Engine::Button>()->Press();  // a second press changes nothing
    ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 3));
    // Half a second more, so that a late second event would still be counted.
    runtime.RunFor(0.5);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(closedFirst);
    // Works in both directions: Logout must end the login, and the other buttons must leave it
    // alone.
    EXPECT_EQ(std::string(c.button) == "Logout", !auth->IsLoggedIn());
  }
}

// A voice line that gets no answer offers the "DisconnectedVO" dialog: retry loads it again,
// going on without voice switches voice-over off.
TEST_F(Dialogs, AVoiceLineWithoutAnswerOffersTheVoiceDialog) {
  auto* audio = Engine::Object::Create("Audio")->AddComponent<Tessary::AudioManager>();
  int requests = 0;
  // Replaces the clip request: the first one of a pass gets status 0 and an error, later ones get
  // a clip named after the file's stem. The counter is captured by reference, so setting requests
  // to 0 makes the next pass fail first again.
  audio->requestClip = [&](const std::filesystem::path& location, Tessary::AudioType) {
    Tessary::VOLoadAnswer answer;
    if (++requests == 1) {
      answer.statusCode = 0;
      answer.error = "no network";
    } else {
      answer.clip = Engine::AudioClip::Create(location.stem().string(), 1.0);
    }
    return Engine::Task<Tessary::VOLoadAnswer>::FromResult(answer);
  };
  for (const char* button : {"Retry", "Continue"}) {
    SCOPED_TRACE(button);
    requests = 0;
    // Each pass starts with voice-over not forced off, whatever the last pass chose.
    audio->forceVOOff = false;
    int loaded = 0, failed = 0;
    Tessary::AudioManager::LoadVoiceOver("Line/One", [&](Engine::AudioClipPtr) { ++loaded; }, [&] { ++failed; });
    auto* dialog = Root<Tessary::DisconnectedVoiceOverUI>("DisconnectedVO");
    ASSERT_TRUE(runtime.RunUntil([&] { return dialog->IsOpen(); }, 3));
    // The failure callback has already run when the dialog is up; it does not wait for the
    // player's choice.
    EXPECT_EQ(failed, 1);
    Press(std::string("DisconnectedVO/Card/Content/") + button);
    ASSERT_TRUE(runtime.RunUntil([&] { return !dialog->IsOpen(); }, 3));
    runtime.RunFor(0.5);
    bool retried = std::string(button) == "Retry";
    // With Retry the first request fails and the second brings the clip: loaded 1, requests 2,
    // voice-over still on. With Continue nothing more is asked for: loaded 0, requests 1,
    // voice-over off.
    EXPECT_EQ(loaded, retried ? 1 : 0);
    EXPECT_EQ(requests, retried ? 2 : 1);
    EXPECT_EQ(Tessary::AudioManager::IsVOEnabled(), retried);
  }
}

// The dialog is opened twice around SaveWithProgress, so the button and the timestamp must be
// worked out at each opening and not once when the dialog is built.
TEST_F(Dialogs, TheLoadDialogOffersThisDevicesGameOnlyWithProgress) {
  auto* dialog = Root<Tessary::DisconnectedLoadUI>("DisconnectedLoad");
  dialog->Open();
  EXPECT_FALSE(Shown("DisconnectedLoad/Card/Content/ContinueLocal"));
  dialog->Close();
  runtime.RunFor(0.5);
  SaveWithProgress();
  dialog->Open();
  EXPECT_TRUE(Shown("DisconnectedLoad/Card/Content/ContinueLocal"));
  EXPECT_EQ(dialog->timestampText->GetText(), Tessary::LocalTimeText(Tessary::Services::SaveManager->LastFlushed()));
}

class Login : public Dialogs {
 protected:
  Tessary::LoginMobile* Open() {
    auto* login = Root<Tessary::LoginMobile>("LoginMobile");
    login->Open();
    return login;
  }
  Engine::InputField* FieldAt(const char* name) { return Find(std::string("LoginMobile/Card/Form/") + name)->GetComponent<Engine::InputField>(); }
};

TEST_F(Login, TheAttemptButtonWaitsForBothFields) {
  Open();
  Press("LoginMobile/Card/Prompt/Login");
  runtime.Step();
  ASSERT_TRUE(Shown("LoginMobile/Card/Form"));
  auto* attempt = Find("LoginMobile/Card/Form/Attempt")->GetComponent<Engine::Button>();
  // No step runs between a change of text and its check, so the button has to follow the fields at
  // once, also when a filled field is emptied again.
  EXPECT_FALSE(attempt->IsInteractable());
  FieldAt("UserName")->SetText("ada");
  EXPECT_FALSE(attempt->IsInteractable());
  FieldAt("Password")->SetText("secret");
  EXPECT_TRUE(attempt->IsInteractable());
  EXPECT_EQ(FieldAt("Password")->DisplayText().find("secret"), std::string::npos);  // masked
  FieldAt("UserName")->SetText("");
  EXPECT_FALSE(attempt->IsInteractable());
  Press("LoginMobile/Card/Form/Cancel");
  runtime.Step();
  EXPECT_TRUE(Shown("LoginMobile/Card/Prompt"));
}

TEST_F(Login, EnterInThePasswordFieldSubmitsOnlyAFilledForm) {
  Open();
  Press("LoginMobile/Card/Prompt/Login");
  runtime.Step();
  Engine::InputField* password = FieldAt("Password");
  password->SetText("secret");
  password->Select();
  Engine::EventSystem::Current().KeyDown(Engine::Key::Enter);  // no user name yet: nothing happens
  runtime.RunFor(0.5);
  EXPECT_FALSE(Shown("LoginMobile/Card/Form/DisconnectError"));
  FieldAt("UserName")->SetText("ada");
  password->Select();
  Engine::EventSystem::Current().KeyDown(Engine::Key::Enter);
  runtime.RunFor(0.5);
  EXPECT_TRUE(Shown("LoginMobile/Card/Form/DisconnectError"));  // the fake service answers no login
}

// Skip closes within the press itself; no time is run before the check.
TEST_F(Login, SkipCloses) {
  auto* login = Open();
  ASSERT_TRUE(login->IsOpen());
  Press("LoginMobile/Card/Prompt/Skip");
  EXPECT_FALSE(login->IsOpen());
}

// An account service that wants no login prompt; GreetedAuth builds on it for the display name and
// turns the prompt back on.
class QuietAuth : public ServicesTest::FakeAuthService {
 public:
  bool ShowLoginPrompt() const override { return false; }
  std::optional<std::string> UserDisplayName() const override { return "Ada Lovelace"; }
};

TEST_F(Login, WithoutALoginPromptTheDialogNeverAppears) {
  // SetUp has already built the dialogs over the fakes, so this replacement works only if the
  // dialog asks the registry for its account service when it opens.
  UseServices(std::make_shared<QuietAuth>(), remote);
  auto* login = Open();
  EXPECT_FALSE(login->IsOpen());
  EXPECT_FALSE(login->GetObject()->ActiveSelf());
}

// A player who is logged in from the start, through the user id set in the constructor. Login
// counts its calls and answers at once with a default result, so a test can show that it was not
// called.
class GreetedAuth : public QuietAuth {
 public:
  GreetedAuth() { userId = "7"; }
  bool ShowLoginPrompt() const override { return true; }
  int logins = 0;
  Engine::Task<Tessary::LoginResult> Login(const std::string&, const std::string&) override {
    ++logins;
    return Engine::Task<Tessary::LoginResult>::FromResult({});
  }
};

TEST_F(Login, ALoggedInPlayerIsGreetedAndContinuesWithoutARequest) {
  auto greeted = std::make_shared<GreetedAuth>();
  UseServices(greeted, remote);
  auto* login = Open();
  EXPECT_TRUE(Shown("LoginMobile/Card/ChangeUser"));
  EXPECT_FALSE(Shown("LoginMobile/Card/Prompt"));
  EXPECT_EQ(Find("LoginMobile/Card/ChangeUser/Greeting")->GetComponent<Engine::Text>()->GetText(),
            "You are logged in as Ada Lovelace.");
  Press("LoginMobile/Card/ChangeUser/Continue");
  ASSERT_TRUE(runtime.RunUntil([&] { return !login->IsOpen(); }, 2));
  // Both services are watched: continuing must neither log in again nor load the remote save.
  EXPECT_EQ(greeted->logins, 0);
  EXPECT_EQ(remote->loads, 0);
}

// After logging out the dialog stays open and goes to the form, so another player can log in right
// away.
TEST_F(Login, LoggingOutShowsTheLoginForm) {
  UseServices(std::make_shared<GreetedAuth>(), remote);
  auto* login = Open();
  Press("LoginMobile/Card/ChangeUser/Logout");
  ASSERT_TRUE(runtime.RunUntil([&] { return Shown("LoginMobile/Card/Form"); }, 2));
  EXPECT_FALSE(Shown("LoginMobile/Card/ChangeUser"));
  EXPECT_TRUE(login->IsOpen());
}

TEST_F(Login, TheWebDialogHandsLoginAndRegisterToTheHostingPage) {
  // The page lives for this test only; the next test relies on there being none.
  TestSupport::ScopedHostPage page;
  auto* web = Root<Tessary::LoginWeb>("LoginWeb");
  web->Open();
  ASSERT_TRUE(web->IsOpen());
  Press("LoginWeb/Card/Login");
  Press("LoginWeb/Card/Register");
  // Compares the whole list, so a missing, repeated or swapped request fails.
  EXPECT_EQ(page->accountPages, (std::vector<std::string>{"login", "register"}));
  EXPECT_TRUE(web->IsOpen());  // the player may still come back and play without logging in
  Press("LoginWeb/Card/Skip");
  ASSERT_TRUE(runtime.RunUntil([&] { return !web->IsOpen(); }, 2));
}

// With no hosting page the press still has to raise OnLoginRequested, once, and must leave the
// dialog open.
TEST_F(Login, TheWebDialogWithoutAPageOnlyRaisesItsEvents) {
  auto* web = Root<Tessary::LoginWeb>("LoginWeb");
  int asked = 0;
  web->OnLoginRequested.Subscribe([&] { ++asked; });
  web->Open();
  Press("LoginWeb/Card/Login");
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(web->IsOpen());
}

}  // namespace
}  // namespace FrontendTest
