// UniversalConfirmation: the shared yes/no dialog. It shows a localized question with two localized
// answers, fires OnConfirm or OnCancel when an answer is clicked, and plays its show and hide
// timelines. Closing fires nothing: whoever listens to the answers decides when to close it.
#pragma once

#include "engine/anim/timeline.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "text_audio/localized_text.h"

namespace Vantor {

class UniversalConfirmation : public Engine::Component {
 public:
  Engine::Weak<Engine::Button> confirmButton;
  Engine::Weak<Engine::Button> cancelButton;
  Engine::Weak<Brindle::LocalizedText> content;      // the question
  Engine::Weak<Brindle::LocalizedText> confirmText;  // the two answers' labels
  Engine::Weak<Brindle::LocalizedText> cancelText;
  Engine::Weak<Engine::Timeline> toOnTimeline;       // played whenever the dialog becomes active
  Engine::Weak<Engine::Timeline> toOffTimeline;      // played by Close before the dialog hides

  Engine::Event<> OnConfirm;
  Engine::Event<> OnCancel;

  void SetContent(const Brindle::LocalizationKey& key);
  void SetContent(const Brindle::LocalizationKey& key, const Brindle::LocalizationKey& confirmKey,
                  const Brindle::LocalizationKey& cancelKey);
  void Open();   // activates the dialog (which plays the show timeline); during its hide, keeps it shown
  void Close();  // plays the hide timeline, then deactivates; nothing when the dialog is not shown
  bool IsClosing() const;  // the hide timeline is playing

 protected:
  void OnEnable() override;  // listens to the buttons (once) and plays the show timeline

 private:
  Engine::Routine CloseCR();
  void PlayShowTimeline();
  void Answer(bool confirmed);
  Engine::Subscription confirmClick_, cancelClick_;
  Engine::RoutineHandle closing_;  // the running Close
};

}  // namespace Vantor
