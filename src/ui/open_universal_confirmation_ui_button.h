// OpenUniversalConfirmationUIButton: next to a Button, opens the shared confirmation dialog with the
// exit-to-title question, worded for a logged-in player or an anonymous one. It adds no answer
// handling of its own; without a dialog a click does nothing.
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "text_audio/localization_types.h"
#include "ui/universal_confirmation.h"

namespace Vantor {

class OpenUniversalConfirmationUIButton : public Engine::Component {
 public:
  Engine::Weak<UniversalConfirmation> universalConfirmation;
  Brindle::LocalizationKey returnToTitleKey{"UI/Settings/ExitConfirm/LoggedIn"};
  Brindle::LocalizationKey returnToTitleKeyNotLoggedIn{"UI/Settings/ExitConfirm/NotLoggedIn"};

  void OnClick();  // what a click of the button does

 protected:
  void Awake() override;  // listens to the Button on the same object

 private:
  Engine::Subscription click_;
};

}  // namespace Vantor
