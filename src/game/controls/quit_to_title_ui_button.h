// QuitToTitleUIButton: on click asks "return to the title?" in the shared confirmation dialog (the
// text depends on whether the player is logged in); confirming returns to the title screens.
// Without a dialog it returns to the title at once, so the button is never dead.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {
class Button;
}

namespace Vantor {

class UniversalConfirmation;

class QuitToTitleUIButton : public Engine::Component {
 public:
  Engine::Weak<UniversalConfirmation> universalConfirmation;
  std::string returnToTitleKey = "UI/Settings/ExitConfirm/LoggedIn";
  std::string returnToTitleKeyNotLoggedIn = "UI/Settings/ExitConfirm/NotLoggedIn";
  bool exitedToTitle = false;

  void OnClick();

 protected:
  void Awake() override;  // listens to the button on the same object (added before this)
  void OnDestroy() override;

 private:
  void Answer(bool confirmed);
  Engine::Subscription click_, confirm_, cancel_;
};

}  // namespace Vantor
