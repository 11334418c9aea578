/*
 * Adds button handling to the timeline screen: an opening subscribes to both buttons, their clicks
 * go to the subclass's handlers, and a closing drops the subscriptions.
 */
#include "ui/ui_universal_confirmation.h"

namespace Tessary {

namespace {
void SetKey(const Engine::Weak<Brindle::LocalizedText>& text, const Brindle::LocalizationKey& key) {
  // An unset label is skipped, so a dialog can do without some of its texts.
  if (auto* t = text.Get()) t->SetKey(key);
}
}  // namespace

void UniversalConfirmation::SetContent(const Brindle::LocalizationKey& key) { SetKey(m_content, key); }

void UniversalConfirmation::SetContent(const Brindle::LocalizationKey& key, const Brindle::LocalizationKey& confirmKey,
                                       const Brindle::LocalizationKey& cancelKey) {
  SetKey(m_content, key);
  SetKey(m_confirmText, confirmKey);
  SetKey(m_cancelText, cancelKey);
}

void UniversalConfirmation::HandleOpen() {
  UITimelined::HandleOpen();
  if (auto* button = m_confirmButton.Get())
    confirmClick_ = button->onClick.Scoped([this] {
      if (IsNotAnimatingOff()) HandleConfirm();
    });
  if (auto* button = m_cancelButton.Get())
    cancelClick_ = button->onClick.Scoped([this] {
      if (IsNotAnimatingOff()) HandleCancel();
    });
}

void UniversalConfirmation::HandleClose() {
  UITimelined::HandleClose();
  // With a hide timeline, the base call has only started the hide, so the buttons go quiet from
  // its start, not its end.
  confirmClick_.Reset();
  cancelClick_.Reset();
}

}  // namespace Tessary
