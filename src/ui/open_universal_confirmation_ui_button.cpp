/*
 * Turns a click on the neighbouring button into opening the shared dialog, choosing the text at
 * click time so that it follows the login state of that moment.
 */
#include "ui/open_universal_confirmation_ui_button.h"

#include "engine/ui/button.h"
#include "services/services.h"

namespace Vantor {

void OpenUniversalConfirmationUIButton::Awake() {
  if (auto* button = GetComponent<Engine::Button>()) click_ = button->onClick.Scoped([this] { OnClick(); });
}

void OpenUniversalConfirmationUIButton::OnClick() {
  auto* dialog = universalConfirmation.Get();
  if (!dialog) return;
  auto& session = Tessary::Services::SessionManager;
  // A missing session manager counts as not logged in.
  bool loggedIn = session && session->IsLoggedIn();
  dialog->SetContent(loggedIn ? returnToTitleKey : returnToTitleKeyNotLoggedIn);
  dialog->Open();
}

}  // namespace Vantor
