#include "game/controls/quit_to_title_ui_button.h"

#include "engine/ui/button.h"
#include "game/vantor_game_manager.h"
#include "services/services.h"
#include "ui/universal_confirmation.h"

namespace Vantor {

void QuitToTitleUIButton::Awake() {
  if (auto* button = GetComponent<Engine::Button>()) click_ = button->onClick.Scoped([this] { OnClick(); });
}

void QuitToTitleUIButton::OnDestroy() {
  click_.Reset();
  confirm_.Reset();
  cancel_.Reset();
}

void QuitToTitleUIButton::OnClick() {
  exitedToTitle = true;
  UniversalConfirmation* dialog = universalConfirmation.Get();
  if (!dialog) {
    Answer(true);
    return;
  }
  bool loggedIn = Tessary::Services::SessionManager && Tessary::Services::SessionManager->IsLoggedIn();
  dialog->SetContent(Brindle::LocalizationKey(loggedIn ? returnToTitleKey : returnToTitleKeyNotLoggedIn));
  // The dialog is shared, so the button listens only until Answer resets both; otherwise it would
  // react to answers meant for another caller.
  confirm_ = dialog->OnConfirm.Scoped([this] { Answer(true); });
  cancel_ = dialog->OnCancel.Scoped([this] { Answer(false); });
  dialog->Open();
}

void QuitToTitleUIButton::Answer(bool confirmed) {
  confirm_.Reset();
  cancel_.Reset();
  if (UniversalConfirmation* dialog = universalConfirmation.Get()) dialog->Close();
  if (!confirmed) return;
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadTitleScreen();
}

}  // namespace Vantor
