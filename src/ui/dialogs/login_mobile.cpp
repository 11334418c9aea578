#include "ui/dialogs/login_mobile.h"

#include "engine/host_page.h"
#include "services/services.h"
#include "ui/dialogs/dialog_timelines.h"

namespace Tessary {

using DialogTimelines::PlayAndWait;
using DialogTimelines::Show;

namespace {
bool Visible(const Engine::Weak<Engine::Object>& panel) {
  auto* p = panel.Get();
  return p && p->ActiveSelf();
}
void SetInteractable(const Engine::Weak<Engine::Button>& button, bool interactable) {
  if (auto* b = button.Get()) b->interactable = interactable;
}
// A missing field reads as empty, which keeps the login button disabled in RefreshLoginButton.
std::string FieldText(const Engine::Weak<Engine::InputField>& field) {
  auto* f = field.Get();
  return f ? f->GetText() : std::string();
}
}  // namespace

void LoginMobile::HandleInitialize() {
  for (auto* field : {&usernameField, &passwordField})
    if (auto* f = field->Get()) wiring_.push_back(f->onValueChanged.Scoped([this](const std::string&) { RefreshLoginButton(); }));
  auto wire = [this](const Engine::Weak<Engine::Button>& button, std::function<void()> onClick) {
    if (auto* b = button.Get()) wiring_.push_back(b->onClick.Scoped(std::move(onClick)));
  };
  wire(loginButton, [this] { Run(ShowLoginCR()); });
  wire(skipButton, [this] {
    if (IsOpen() && !IsBusy()) Close();
  });
  wire(attemptLoginButton, [this] { Run(AttemptLoginCR()); });
  // Enter in the password field submits the form, as the attempt button does (when it could be pressed).
  if (auto* password = passwordField.Get())
    wiring_.push_back(password->onSubmit.Scoped([this](const std::string&) {
      auto* attempt = attemptLoginButton.Get();
      if (attempt && attempt->IsInteractable() && Visible(loginPanel)) Run(AttemptLoginCR());
    }));
  wire(cancelButton, [this] { Run(CancelCR()); });
  wire(continueAsUserButton, [this] {
    if (IsBusy()) return;
    SetInteractable(continueAsUserButton, false);
    SetInteractable(logoutButton, false);
    if (IsOpen()) Close();
  });
  wire(logoutButton, [this] { Run(LogoutCR()); });
  if (auto* greeting = loggedInUserName.Get()) wiring_.push_back(greeting->OnRefresh().Scoped([this] { FillGreeting(); }));
}

void LoginMobile::Run(Engine::Routine routine) {
  // closing_ is checked as well, because a successful login ends busy_ while the off animation may
  // still be playing.
  if (IsBusy() || closing_.IsRunning()) return;  // one step at a time
  busy_ = StartRoutine(std::move(routine));
}

void LoginMobile::FillGreeting() {
  auto* greeting = loggedInUserName.Get();
  auto* session = Services::SessionManager.get();
  if (!greeting || !session || !session->IsLoggedIn()) return;
  auto* text = greeting->GetTextComponent();
  if (!text) return;
  // The name replaces the three characters of {0}: with the name Ann, "Hello {0}" becomes "Hello
  // Ann". A text without {0} is written back unchanged, so a repeated fill does no harm, and a
  // missing display name leaves a blank.
  std::string format = text->GetText();
  std::string name = session->UserDisplayName().value_or("");
  if (auto at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, name);
  text->SetText(format);
}

void LoginMobile::RefreshLoginButton() {
  SetInteractable(attemptLoginButton, !FieldText(usernameField).empty() && !FieldText(passwordField).empty());
}

void LoginMobile::HandleOpen() {
  Show(loginError, false);
  Show(unverifiedError, false);
  Show(disconnectError, false);
  // Cleared without notifying, so RefreshLoginButton does not run from here; the login button is
  // therefore disabled explicitly below.
  for (auto* field : {&usernameField, &passwordField})
    if (auto* f = field->Get()) f->SetTextWithoutNotify("");
  SetInteractable(attemptLoginButton, false);
  SetInteractable(cancelButton, true);
  SetInteractable(continueAsUserButton, true);
  SetInteractable(logoutButton, true);
  auto* session = Services::SessionManager.get();
  if (!session || !session->ShowLoginPrompt()) return;  // never shown: start-up goes on at once
  bool loggedIn = session->IsLoggedIn();
  Show(changeUserPanel, loggedIn);
  Show(promptPanel, !loggedIn);
  Show(loginPanel, false);
  if (auto* object = GetObject()) object->SetActive(true);
  if (loggedIn) {
    // After an earlier fill the text no longer holds {0}, so the format has to be back before the
    // current name can go in.
    if (auto* greeting = loggedInUserName.Get()) greeting->Refresh();
    FillGreeting();
  }
  if (Visible(promptPanel)) DialogTimelines::Play(promptToOnTimeline);
  else if (Visible(changeUserPanel)) DialogTimelines::Play(changeUserToOnTimeline);
  SetIsOpen(true);
  DispatchOnOpen();
}

void LoginMobile::OpenLoginForm() {
  Open();
  if (IsOpen() && Visible(promptPanel)) Run(ShowLoginCR());
}

Engine::Routine LoginMobile::ShowLoginCR() {
  if (loginToOnTimeline.Get() && promptToOffTimeline.Get()) co_await PlayAndWait(promptToOffTimeline);
  Show(promptPanel, false);
  Show(loginPanel, true);
  DialogTimelines::Play(loginToOnTimeline);
  if (auto* field = usernameField.Get()) field->Select();
}

Engine::Routine LoginMobile::AttemptLoginCR() {
  Show(loginError, false);
  Show(unverifiedError, false);
  Show(disconnectError, false);
  // Typing during the login can enable this button again through RefreshLoginButton; a click then
  // still fails the busy check in Run.
  SetInteractable(attemptLoginButton, false);
  SetInteractable(cancelButton, false);
  LoginResult result;
  if (Services::SessionManager)
    result = co_await Services::SessionManager->Login(FieldText(usernameField), FieldText(passwordField));
  if (result.Success) {
    // Started as a routine of its own, so busy_ ends here and closing_ takes over blocking further
    // steps.
    if (IsOpen()) closing_ = StartRoutine(CloseCR());
    co_return;
  }
  Show(result.StatusCode == 400 ? loginError : disconnectError, true);
  // The fields are not disabled during the login, so the button follows what they hold now instead
  // of simply being turned on.
  RefreshLoginButton();
  SetInteractable(cancelButton, true);
}

Engine::Routine LoginMobile::CancelCR() {
  if (loginToOffTimeline.Get() && promptToOnTimeline.Get()) co_await PlayAndWait(loginToOffTimeline);
  Show(loginPanel, false);
  Show(promptPanel, true);
  DialogTimelines::Play(promptToOnTimeline);
}

Engine::Routine LoginMobile::LogoutCR() {
  SetInteractable(logoutButton, false);
  SetInteractable(continueAsUserButton, false);
  // The logout is requested before the animation and awaited after it, so the next panel appears
  // only once the logout has finished.
  Engine::Task<void> logout = Services::SessionManager ? Services::SessionManager->Logout() : Engine::Task<void>::Completed();
  bool animated = changeUserToOffTimeline.Get() && loginToOnTimeline.Get();
  if (animated) co_await PlayAndWait(changeUserToOffTimeline);
  Show(changeUserPanel, false);
  co_await logout;
  if (animated) {
    Show(promptPanel, true);
    DialogTimelines::Play(promptToOnTimeline);
  } else {
    Show(loginPanel, true);
  }
}

void LoginMobile::HandleClose() {
  if (closing_.IsRunning()) return;
  closing_ = StartRoutine(CloseCR());
}

Engine::Routine LoginMobile::CloseCR() {
  // Only the panel in view is animated. The change-user panel has no branch here, so the dialog
  // closes from it without a wait.
  if (Visible(promptPanel) && promptToOffTimeline.Get()) co_await PlayAndWait(promptToOffTimeline);
  else if (Visible(loginPanel) && loginToOffTimeline.Get()) co_await PlayAndWait(loginToOffTimeline);
  UIRoot::HandleClose();
}

void LoginWeb::HandleInitialize() {
  auto wire = [this](const Engine::Weak<Engine::Button>& button, std::function<void()> onClick) {
    if (auto* b = button.Get()) wiring_.push_back(b->onClick.Scoped(std::move(onClick)));
  };
  // The hosting page shows its own login and register forms.
  auto toPage = [](std::string_view which) {
    if (Engine::IHostPage* page = Engine::HostPage::Current()) page->RequestAccountPage(which);
  };
  wire(loginButton, [this, toPage] {
    OnLoginRequested.Raise();
    toPage("login");
  });
  wire(registerButton, [this, toPage] {
    OnRegisterRequested.Raise();
    toPage("register");
  });
  wire(skipButton, [this] {
    if (IsOpen()) Close();
  });
}

void LoginWeb::HandleOpen() {
  // Returning before UIRoot::HandleOpen leaves the prompt unopened when no login is wanted.
  if (!Services::SessionManager || !Services::SessionManager->ShowLoginPrompt()) return;
  for (auto* button : {&loginButton, &registerButton, &skipButton}) SetInteractable(*button, true);
  UIRoot::HandleOpen();
  DialogTimelines::Play(toOnTimeline);
}

void LoginWeb::HandleClose() {
  // A second close during the off animation is ignored, so neither the animation nor the final
  // UIRoot::HandleClose is started again.
  if (closing_.IsRunning()) return;
  closing_ = StartRoutine(CloseCR());
}

Engine::Routine LoginWeb::CloseCR() {
  co_await PlayAndWait(toOffTimeline);
  UIRoot::HandleClose();
}

}  // namespace Tessary
