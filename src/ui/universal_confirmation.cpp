/*
 * Showing and hiding work through the object's active state: Open activates it, OnEnable then
 * hooks the buttons and plays the show timeline, and Close starts a routine that deactivates it
 * after the hide timeline. The closing_ handle lets Open call off a running hide and keeps a
 * second Close from starting another. Clicks pass through Answer, which raises one of the two
 * events and leaves the dialog open.
 */
#include "ui/universal_confirmation.h"

namespace Vantor {

namespace {
void SetKey(const Engine::Weak<Brindle::LocalizedText>& text, const Brindle::LocalizationKey& key) {
  if (auto* t = text.Get()) t->SetKey(key);
}
}  // namespace

void UniversalConfirmation::SetContent(const Brindle::LocalizationKey& key) { SetKey(content, key); }

void UniversalConfirmation::SetContent(const Brindle::LocalizationKey& key, const Brindle::LocalizationKey& confirmKey,
                                       const Brindle::LocalizationKey& cancelKey) {
  SetKey(content, key);
  SetKey(confirmText, confirmKey);
  SetKey(cancelText, cancelKey);
}

void UniversalConfirmation::Open() {
  auto* object = GetObject();
  if (!object) return;
  if (closing_.IsRunning()) {  // still shown, hiding: it stays, and shows itself again
    closing_.Stop();
    if (auto* off = toOffTimeline.Get()) off->Stop();
    // The object is still active during a hide, so no activation follows to run OnEnable, and the
    // show timeline has to be started here.
    PlayShowTimeline();
    return;
  }
  object->SetActive(true);
}

void UniversalConfirmation::Close() {
  auto* object = GetObject();
  if (!object || !object->ActiveInHierarchy() || closing_.IsRunning()) return;
  closing_ = StartRoutine(CloseCR());
}

void UniversalConfirmation::PlayShowTimeline() {
  if (auto* on = toOnTimeline.Get()) {
    on->Stop();
    on->Play();
  }
}

bool UniversalConfirmation::IsClosing() const {
  auto* off = toOffTimeline.Get();
  return off && off->IsPlaying();
}

void UniversalConfirmation::OnEnable() {
  // The subscriptions are kept while the dialog is hidden, so a later activation finds them set
  // and does not subscribe twice.
  if (!confirmClick_)
    if (auto* button = confirmButton.Get()) confirmClick_ = button->onClick.Scoped([this] { Answer(true); });
  if (!cancelClick_)
    if (auto* button = cancelButton.Get()) cancelClick_ = button->onClick.Scoped([this] { Answer(false); });
  PlayShowTimeline();
}

void UniversalConfirmation::Answer(bool confirmed) {
  if (IsClosing()) return;  // a click during the hide animation is too late
  if (confirmed) OnConfirm.Raise();
  else OnCancel.Raise();
}

Engine::Routine UniversalConfirmation::CloseCR() {
  if (auto* off = toOffTimeline.Get()) {
    off->Stop();
    off->Play();
    co_await Engine::Until([this] { return !IsClosing(); });
  }
  // Without a hide timeline this is reached with no wait.
  if (auto* object = GetObject()) object->SetActive(false);
}

}  // namespace Vantor
