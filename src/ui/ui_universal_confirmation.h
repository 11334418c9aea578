// Tessary::UniversalConfirmation: the base of yes/no dialogs managed by a UIMgr. It shows localized
// texts on a timeline screen and forwards the two buttons to HandleConfirm and HandleCancel, which
// subclasses supply; clicks during the hide timeline are ignored.
#pragma once

#include "engine/event.h"
#include "engine/ui/button.h"
#include "text_audio/localized_text.h"
#include "ui/ui_timelined.h"

namespace Tessary {

class UniversalConfirmation : public UITimelined {
 public:
  Engine::Weak<Engine::Button> m_confirmButton;
  Engine::Weak<Engine::Button> m_cancelButton;
  Engine::Weak<Brindle::LocalizedText> m_content;
  Engine::Weak<Brindle::LocalizedText> m_confirmText;
  Engine::Weak<Brindle::LocalizedText> m_cancelText;

  void SetContent(const Brindle::LocalizationKey& key);
  void SetContent(const Brindle::LocalizationKey& key, const Brindle::LocalizationKey& confirmKey,
                  const Brindle::LocalizationKey& cancelKey);

 protected:
  void HandleOpen() override;   // the timeline opening, then listens to the buttons
  void HandleClose() override;  // the timeline closing, then stops listening
  virtual void HandleConfirm() = 0;
  virtual void HandleCancel() = 0;

 private:
  Engine::Subscription confirmClick_, cancelClick_;
};

}  // namespace Tessary
