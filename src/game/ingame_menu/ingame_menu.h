// InGameMenu: the game screens' menu. A small paper button in the bottom-right corner (and Escape, or
// the phone's back key, when no dialog is open) opens a card with Resume, Settings and Title screen.
// Resume closes the card; Settings closes it and opens the settings panel ("Settings" in the UI
// directory); Title screen asks the quit question first (QuitToTitleUIButton on that button). The
// menu lives in the game scene, above the interview and the certificate, below the core's dialogs.
#pragma once

#include "engine/event.h"
#include "engine/object.h"
#include "engine/ui/button.h"

namespace Vantor {

class InGameMenu : public Engine::Component {
 public:
  Engine::Weak<Engine::Button> menuButton;  // the corner button
  Engine::Weak<Engine::Object> panel;       // the card and its scrim
  Engine::Weak<Engine::Button> resumeButton, settingsButton, titleScreenButton;

  void Open();   // shows the card, focusing Resume; nothing while the scene changes
  void Close();  // hides the card
  bool IsOpen() const;
  void OpenSettings();  // closes the card and opens the settings panel

 protected:
  void Start() override;  // listens to the buttons and to Escape
  void OnDestroy() override;

 private:
  Engine::Subscription open_, resume_, settings_, escape_;
};

}  // namespace Vantor
