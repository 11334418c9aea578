/*
 * Turns button clicks into the title's events and plays its opening and closing timelines. With an
 * off timeline, closing is finished by that timeline's Stopped event; without one it finishes at
 * once. newGameClicked_ records that a game was asked for, and cancelling clears it.
 */
#include "ui/frontend/titlescreen.h"

#include "services/services.h"

namespace Tessary {

namespace {
bool SaveHasProgress() {
  // A missing save manager counts as no progress, so new game then starts without asking.
  return Services::SaveManager && Services::SaveManager->SaveState().HasProgress;
}
void ShowObject(const Engine::Weak<Engine::Object>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void Titlescreen::HandleInitialize() {
  auto wire = [this](const Engine::Weak<Engine::Button>& button, std::function<void()> onClick) {
    if (auto* b = button.Get()) clicks_.push_back(b->onClick.Scoped(std::move(onClick)));
  };
  wire(continueButton, [this] { OnContinueGame.Raise(); });
  wire(creditsButton, [this] { OnCredits.Raise(); });
  wire(newButton, [this] { NewClicked(); });
  wire(newCancelButton, [this] { CancelClicked(); });
  wire(newConfirmButton, [this] { ConfirmClicked(); });
}

void Titlescreen::HandleOpen() {
  ShowObject(confirmationPopup, false);
  // Dropped before off is stopped below, or a close still pending would hide the screen being
  // opened.
  offStopped_.Reset();
  if (auto* object = GetObject()) object->SetActive(true);
  if (auto* off = offTimeline.Get()) off->Stop();
  if (auto* on = onTimeline.Get()) on->Play();
  SetIsOpen(true);
  DispatchOnOpen();
}

void Titlescreen::HandleClose() {
  auto* off = offTimeline.Get();
  if (!off) {
    UIRoot::HandleClose();
    return;
  }
  // Subscribed before off plays, so its end cannot be missed.
  offStopped_ = off->Stopped.Scoped([this](Engine::Timeline*) {
    offStopped_.Reset();
    UIRoot::HandleClose();
  });
  if (auto* on = onTimeline.Get()) on->Stop();
  off->Play();
}

void Titlescreen::ToggleContinue(bool enabled) {
  if (auto* b = continueButton.Get()) b->GetObject()->SetActive(enabled);
}

void Titlescreen::NewClicked() {
  if (SaveHasProgress()) {
    ShowObject(confirmationPopup, true);
    return;
  }
  newGameClicked_ = true;
  OnNewGame.Raise();
}

void Titlescreen::ConfirmClicked() {
  if (newGameClicked_) return;
  // Leaves the flag clear when nobody listens, so a later confirm still works.
  if (OnNewGame.Empty()) return;
  newGameClicked_ = true;
  OnNewGame.Raise();
}

void Titlescreen::CancelClicked() {
  newGameClicked_ = false;
  if (!OnCancel.Empty()) {
    OnCancel.Raise();
    return;
  }
  ShowObject(confirmationPopup, false);
}

}  // namespace Tessary
