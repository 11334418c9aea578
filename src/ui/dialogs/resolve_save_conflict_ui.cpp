/*
 * Carries the player's choice between two differing saves to the save manager and reports how it
 * ended. SetContent picks the texts and buttons for a mode and runs before Open; HandleOpen then
 * resets the views. A choice goes through Resolve into ResolveCR, which closes the dialog, returns
 * to the content view or switches to the failed view. CloseThenCR raises OnResolved or OnQuit once
 * the dialog has closed, and the handles resolve_ and closing_ keep choices and closes from
 * overlapping.
 */
#include "ui/dialogs/resolve_save_conflict_ui.h"

#include "engine/log.h"
#include "services/services.h"
#include "text_audio/localized_text.h"
#include "ui/dialogs/dialog_timelines.h"
#include "ui/dialogs/local_time_text.h"

namespace Tessary {

namespace {
void ShowButton(const Engine::Weak<Engine::Button>& button, bool shown) {
  if (auto* b = button.Get()) b->GetObject()->SetActive(shown);
}
}  // namespace

void ResolveSaveConflictUI::HandleInitialize() {
  auto wire = [this](const Engine::Weak<Engine::Button>& button, std::function<void()> onClick) {
    if (auto* b = button.Get()) wiring_.push_back(b->onClick.Scoped(std::move(onClick)));
  };
  wire(chooseLocalButton, [this] { Resolve(ResolutionEnum::Local); });
  wire(overwriteButton, [this] { Resolve(ResolutionEnum::Local); });
  wire(chooseRemoteButton, [this] { Resolve(ResolutionEnum::Remote); });
  // Repeats the last choice: after a failed Remote, Retry asks for Remote again, which ResolveCR
  // passes on as false.
  wire(retryButton, [this] { Resolve(lastResolution_); });
  wire(quitButton, [this] {
    // Quit is refused while a choice is being settled, so OnQuit cannot be raised ahead of its
    // outcome.
    if (IsResolving() || closing_.IsRunning() || !IsOpen()) return;
    closing_ = StartRoutine(CloseThenCR(&OnQuit));
  });
}

void ResolveSaveConflictUI::SetContent(ModeEnum mode, std::optional<Engine::DateTime> remoteTimestamp,
                                       std::optional<Engine::DateTime> localTimestamp) {
  mode_ = mode;
  bool remoteOrLocal = mode == ModeEnum::RemoteOrLocal;
  if (remoteOrLocal) {
    if (auto* t = localTimestampText.Get()) t->SetText(LocalTimeText(localTimestamp));
    if (auto* t = remoteTimestampText.Get()) t->SetText(LocalTimeText(remoteTimestamp));
  }
  ShowButton(chooseLocalButton, remoteOrLocal);
  ShowButton(chooseRemoteButton, remoteOrLocal);
  ShowButton(quitButton, !remoteOrLocal);
  // The failed view may have left the offline label on this button, so each new setup puts the
  // quit label back.
  if (auto* quit = quitButton.Get())
    if (auto* label = quit->GetObject()->GetComponentInChildren<Brindle::LocalizedText>(true))
      label->SetKey(Brindle::LocalizationKey(quitLabelKey));
  ShowButton(overwriteButton, !remoteOrLocal);
  ShowButton(retryButton, false);
}

void ResolveSaveConflictUI::ResetView() {
  DialogTimelines::Show(content, true);
  DialogTimelines::Show(resolving, false);
  DialogTimelines::Show(failed, false);
  SetAllInteractable(true);
}

void ResolveSaveConflictUI::SetAllInteractable(bool interactable) {
  for (auto* button : {&retryButton, &chooseLocalButton, &chooseRemoteButton, &quitButton, &overwriteButton})
    if (auto* b = button->Get()) b->interactable = interactable;
}

void ResolveSaveConflictUI::HandleOpen() {
  ResetView();
  UIRoot::HandleOpen();
  DialogTimelines::Play(toOnTimeline);
}

void ResolveSaveConflictUI::HandleClose() {
  // A quit or a settled conflict may already be closing the dialog; a second routine would play
  // the animation again.
  if (closing_.IsRunning()) return;
  closing_ = StartRoutine(CloseThenCR(nullptr));
}

void ResolveSaveConflictUI::Resolve(ResolutionEnum resolution) {
  if (IsResolving() || closing_.IsRunning() || !IsOpen()) return;
  resolve_ = StartRoutine(ResolveCR(resolution));
}

Engine::Routine ResolveSaveConflictUI::ResolveCR(ResolutionEnum resolution) {
  lastResolution_ = resolution;
  DialogTimelines::Show(content, false);
  DialogTimelines::Show(resolving, true);
  DialogTimelines::Show(failed, false);
  SetAllInteractable(false);
  // Keeps the resolving view up for at least a second, even when the answer comes at once.
  co_await Engine::Seconds(1);
  if (!Services::SaveManager) {
    Engine::Log::Error("[ResolveSaveConflict] There is no save manager", this);
    co_return;
  }
  auto result = co_await Services::SaveManager->ResolveConflict(resolution == ResolutionEnum::Local);
  if (result.RemoteSuccess && result.Conflict) {  // the online copy moved again: choose again
    ResetView();
    co_return;
  }
  if (result.RemoteSuccess) {
    closing_ = StartRoutine(CloseThenCR(&OnResolved));
    co_return;
  }
  // Unreachable: Retry beside the mode's way out (quit to the title, or play on offline), so no dead end.
  ResetView();
  // ResetView is needed to make the buttons clickable again, but it also shows the content, so the
  // views are switched after it.
  DialogTimelines::Show(content, false);
  DialogTimelines::Show(resolving, false);
  DialogTimelines::Show(failed, true);
  ShowButton(chooseLocalButton, false);
  ShowButton(chooseRemoteButton, false);
  ShowButton(overwriteButton, false);
  ShowButton(quitButton, true);
  ShowButton(retryButton, true);
  if (auto* quit = quitButton.Get())
    if (auto* label = quit->GetObject()->GetComponentInChildren<Brindle::LocalizedText>(true))
      label->SetKey(Brindle::LocalizationKey(mode_ == ModeEnum::RemoteOrLocal ? offlineLabelKey : quitLabelKey));
}

Engine::Routine ResolveSaveConflictUI::CloseThenCR(Engine::Event<>* raise) {
  co_await DialogTimelines::PlayAndWait(toOffTimeline);
  // Closed before the event is raised, so a handler can move on to another dialog. A null event
  // means a plain close with no answer to report.
  UIRoot::HandleClose();
  if (raise) raise->Raise();
}

}  // namespace Tessary
