// Titlescreen: the title with new game, continue and credits. New game asks for confirmation only
// when the save has progress (starting over would replace it); a second confirm cannot start a
// second game.
#pragma once

#include "engine/anim/timeline.h"
#include "engine/event.h"
#include "engine/ui/button.h"
#include "ui/ui_root.h"

namespace Tessary {

class Titlescreen : public UIRoot {
 public:
  Engine::Weak<Engine::Timeline> onTimeline;   // optional: played on opening
  Engine::Weak<Engine::Timeline> offTimeline;  // optional: played before hiding
  Engine::Weak<Engine::Object> confirmationPopup;  // asks whether to overwrite the progress
  Engine::Weak<Engine::Button> newButton, newConfirmButton, newCancelButton, continueButton, creditsButton;

  Engine::Event<> OnNewGame;
  Engine::Event<> OnContinueGame;
  Engine::Event<> OnCredits;
  Engine::Event<> OnCancel;

  void ToggleContinue(bool enabled);  // shows or hides the continue button
  bool NewGameClicked() const { return newGameClicked_; }

 protected:
  void HandleInitialize() override;  // wires the buttons
  void HandleOpen() override;
  void HandleClose() override;

 private:
  void NewClicked();
  void ConfirmClicked();
  void CancelClicked();
  bool newGameClicked_ = false;
  Engine::Subscription offStopped_;
  std::vector<Engine::Subscription> clicks_;
};

}  // namespace Tessary
