#include "ui/dialogs/disconnected_ui.h"

#include "services/services.h"
#include "ui/dialogs/dialog_timelines.h"
#include "ui/dialogs/local_time_text.h"

namespace Tessary {

namespace {
void SetInteractable(std::initializer_list<const Engine::Weak<Engine::Button>*> buttons, bool interactable) {
  for (auto* button : buttons)
    if (auto* b = button->Get()) b->interactable = interactable;
}
}  // namespace

void DisconnectedUI::Wire(const Engine::Weak<Engine::Button>& button, std::function<void()> onClick) {
  if (auto* b = button.Get()) wiring_.push_back(b->onClick.Scoped(std::move(onClick)));
}

void DisconnectedUI::HandleOpen() {
  triggerOnClose_ = nullptr;
  // Undoes what a logout did in an earlier opening: locked buttons, hidden content and the
  // reconnecting view.
  SetButtonsInteractable(true);
  DialogTimelines::Show(content, true);
  DialogTimelines::Show(failedContent, false);
  DialogTimelines::Show(reconnecting, false);
  UIRoot::HandleOpen();
  DialogTimelines::Play(toOnTimeline);
}

void DisconnectedUI::HandleClose() {
  // Closing lasts as long as the hide timeline, so another request in the meantime is ignored.
  if (closing_.IsRunning()) return;
  closing_ = StartRoutine(CloseCR());
}

Engine::Routine DisconnectedUI::CloseCR() {
  co_await DialogTimelines::PlayAndWait(toOffTimeline);
  // Moved out before the close completes, so the choice cannot be raised twice. Null means the
  // dialog was closed without a choice, and nothing is raised.
  Engine::Event<>* raise = std::exchange(triggerOnClose_, nullptr);
  UIRoot::HandleClose();
  if (raise) raise->Raise();
}

void DisconnectedUI::CloseAndRaise(Engine::Event<>* list) {
  if (!IsOpen() || IsBusy()) return;  // one choice per opening
  triggerOnClose_ = list;
  Close();
}

void DisconnectedUI::LogoutAndRaise(Engine::Event<>* list) {
  if (!IsOpen() || IsBusy()) return;
  SetButtonsInteractable(false);
  DialogTimelines::Show(content, false);
  DialogTimelines::Show(reconnecting, true);
  busy_ = StartRoutine(LogoutCR(list));
}

Engine::Routine DisconnectedUI::LogoutCR(Engine::Event<>* list) {
  if (Services::SessionManager) co_await Services::SessionManager->Logout();
  // Set directly instead of through CloseAndRaise, which would refuse because busy_ is still
  // running this routine.
  triggerOnClose_ = list;
  Close();
}

void DisconnectedLoadUI::HandleInitialize() {
  Wire(retryButton, [this] { CloseAndRaise(&OnReconnected); });
  Wire(localSaveButton, [this] { CloseAndRaise(&OnContinueLocal); });
  Wire(logoutButton, [this] { LogoutAndRaise(&OnLogout); });
}

void DisconnectedLoadUI::HandleOpen() {
  // The game in memory, else this device's saved copy (a start without the services).
  std::optional<Engine::DateTime> saved;
  if (auto* saves = Services::SaveManager.get()) {
    if (saves->SaveState().HasProgress) saved = saves->LastFlushed();
    else if (auto local = saves->LocalCopyWithProgress()) saved = local->Updated;
  }
  bool progress = saved.has_value();
  if (auto* local = localSaveButton.Get()) local->GetObject()->SetActive(progress);
  if (auto* stamp = timestampText.Get()) {
    stamp->GetObject()->SetActive(progress);
    if (progress) stamp->SetText(LocalTimeText(*saved));
  }
  DisconnectedUI::HandleOpen();
}

void DisconnectedLoadUI::SetButtonsInteractable(bool interactable) {
  SetInteractable({&retryButton, &logoutButton, &localSaveButton}, interactable);
}

void DisconnectedNewUI::HandleInitialize() {
  Wire(retryButton, [this] { CloseAndRaise(&OnReconnected); });
  Wire(logoutButton, [this] { LogoutAndRaise(&OnLogout); });
}

void DisconnectedNewUI::SetButtonsInteractable(bool interactable) {
  SetInteractable({&retryButton, &logoutButton}, interactable);
}

void DisconnectedUploadUI::HandleInitialize() {
  Wire(retryButton, [this] { CloseAndRaise(&OnReconnected); });
  Wire(logoutButton, [this] { LogoutAndRaise(&OnLogout); });
}

void DisconnectedUploadUI::SetButtonsInteractable(bool interactable) {
  SetInteractable({&retryButton, &logoutButton}, interactable);
}

void LoginEndedUI::HandleInitialize() {
  Wire(loginButton, [this] { LogoutAndRaise(&OnLoginAgain); });
  Wire(localButton, [this] { CloseAndRaise(&OnContinueLocal); });
}

void LoginEndedUI::SetButtonsInteractable(bool interactable) {
  SetInteractable({&loginButton, &localButton}, interactable);
}

void DisconnectedVoiceOverUI::HandleInitialize() {
  Wire(retryButton, [this] { CloseAndRaise(&OnReconnected); });
  Wire(continueButton, [this] { CloseAndRaise(&OnContinueWithoutVO); });
}

void DisconnectedVoiceOverUI::SetButtonsInteractable(bool interactable) {
  SetInteractable({&retryButton, &continueButton}, interactable);
}

}  // namespace Tessary
