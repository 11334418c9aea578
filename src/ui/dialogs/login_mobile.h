// LoginMobile: the login dialog shown at start-up. Three panels: a prompt (log in or skip), the login
// form (user name and password, masked, never logged) and, for a player already logged in, a
// change-user panel greeting them by name. Enter in the password field submits the form. A wrong password (400) shows the login error; anything
// else (no network, a server fault) the disconnect error; the typed values stay.
#pragma once

#include <vector>

#include "engine/anim/timeline.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "text_audio/localized_text.h"
#include "ui/ui_root.h"

namespace Tessary {

class LoginMobile : public UIRoot {
 public:
  Engine::Weak<Engine::Object> promptPanel;
  Engine::Weak<Engine::Button> loginButton, skipButton;
  Engine::Weak<Engine::Object> loginPanel;
  Engine::Weak<Engine::InputField> usernameField, passwordField;
  Engine::Weak<Engine::Button> attemptLoginButton, cancelButton;
  Engine::Weak<Engine::Object> unverifiedError, loginError, disconnectError;
  Engine::Weak<Engine::Object> changeUserPanel;
  Engine::Weak<Brindle::LocalizedText> loggedInUserName;  // its text is a format with {0}
  Engine::Weak<Engine::Button> logoutButton, continueAsUserButton;
  Engine::Weak<Engine::Timeline> changeUserToOnTimeline, changeUserToOffTimeline, promptToOnTimeline,
      promptToOffTimeline, loginToOnTimeline, loginToOffTimeline;

  bool IsBusy() const { return busy_.IsRunning(); }  // a login, logout or panel change is running
  void OpenLoginForm();  // opens the dialog on the login form itself (for a player who is logged out)

 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
  void HandleClose() override;

 private:
  void RefreshLoginButton();
  void FillGreeting();
  Engine::Routine ShowLoginCR();
  Engine::Routine AttemptLoginCR();
  Engine::Routine CancelCR();
  Engine::Routine LogoutCR();
  Engine::Routine CloseCR();
  void Run(Engine::Routine routine);
  std::vector<Engine::Subscription> wiring_;
  Engine::RoutineHandle busy_, closing_;
};

// LoginWeb: the browser build's login prompt; login and register are handed to the hosting page
// (Engine::IHostPage::RequestAccountPage with "login" or "register"), skip closes it.
class LoginWeb : public UIRoot {
 public:
  Engine::Weak<Engine::Button> loginButton, registerButton, skipButton;
  Engine::Weak<Engine::Timeline> toOnTimeline, toOffTimeline;

  Engine::Event<> OnLoginRequested;     // raised as the button is handed to the page
  Engine::Event<> OnRegisterRequested;

 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
  void HandleClose() override;

 private:
  Engine::Routine CloseCR();
  std::vector<Engine::Subscription> wiring_;
  Engine::RoutineHandle closing_;
};

}  // namespace Tessary
