// The dialogs offered when a remote call fails: loading the save, starting a new game, uploading at
// the end of a game, fetching a voice line, and a login that has ended. Each reports exactly one choice, once
// it has finished closing, through the callback list of the button that closed it.
#pragma once

#include <vector>

#include "engine/anim/timeline.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "text_audio/audio_manager.h"
#include "ui/ui_root.h"

namespace Tessary {

class DisconnectedUI : public UIRoot {
 public:
  Engine::Weak<Engine::Object> content, failedContent, reconnecting;
  Engine::Weak<Engine::Timeline> toOnTimeline, toOffTimeline;

  bool IsBusy() const { return busy_.IsRunning() || closing_.IsRunning(); }

 protected:
  void HandleOpen() override;
  void HandleClose() override;
  virtual void SetButtonsInteractable(bool interactable) = 0;
  // Closes the dialog, then raises the list once.
  void CloseAndRaise(Engine::Event<>* list);
  // Logs out through the session manager, then closes and raises the list.
  void LogoutAndRaise(Engine::Event<>* list);
  void Wire(const Engine::Weak<Engine::Button>& button, std::function<void()> onClick);

 private:
  Engine::Routine LogoutCR(Engine::Event<>* list);
  Engine::Routine CloseCR();
  Engine::Event<>* triggerOnClose_ = nullptr;
  std::vector<Engine::Subscription> wiring_;
  Engine::RoutineHandle busy_, closing_;
};

// "DisconnectedLoad": retry, log out, or go on with this device's game (offered only when the game in
// memory or this device's saved copy has progress; the opener reads the saved copy in if needed).
class DisconnectedLoadUI : public DisconnectedUI {
 public:
  Engine::Weak<Engine::Button> retryButton, logoutButton, localSaveButton;
  Engine::Weak<Engine::Text> timestampText;  // when this device last saved
  Engine::Event<> OnReconnected, OnContinueLocal, OnLogout;

 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
  void SetButtonsInteractable(bool interactable) override;
};

// "DisconnectedNew": retry, or log out (and start anonymously).
class DisconnectedNewUI : public DisconnectedUI {
 public:
  Engine::Weak<Engine::Button> retryButton, logoutButton;
  Engine::Event<> OnReconnected, OnLogout;

 protected:
  void HandleInitialize() override;
  void SetButtonsInteractable(bool interactable) override;
};

// "DisconnectedUpload": retry the final upload, or log out.
class DisconnectedUploadUI : public DisconnectedUI {
 public:
  Engine::Weak<Engine::Button> retryButton, logoutButton;
  Engine::Event<> OnReconnected, OnLogout;

 protected:
  void HandleInitialize() override;
  void SetButtonsInteractable(bool interactable) override;
};

// "LoginEnded": the services answered that the login has ended (expired or revoked), which no retry
// can mend. Log in again (the ended session is logged out first; the opener then shows the login
// form), or go on with this device's game.
class LoginEndedUI : public DisconnectedUI {
 public:
  Engine::Weak<Engine::Button> loginButton, localButton;
  Engine::Event<> OnLoginAgain, OnContinueLocal;

 protected:
  void HandleInitialize() override;
  void SetButtonsInteractable(bool interactable) override;
};

// "DisconnectedVO": retry the voice line, or go on without voice. The audio manager opens it when a
// voice line fails to load for another reason than a missing file.
class DisconnectedVoiceOverUI : public DisconnectedUI, public IDisconnectedVODialog {
 public:
  Engine::Weak<Engine::Button> retryButton, continueButton;
  Engine::Event<> OnReconnected, OnContinueWithoutVO;

  Engine::Event<>& ReconnectedEvent() override { return OnReconnected; }
  Engine::Event<>& ContinueWithoutVOEvent() override { return OnContinueWithoutVO; }
  void Open() override { UIRoot::Open(); }

 protected:
  void HandleInitialize() override;
  void SetButtonsInteractable(bool interactable) override;
};

}  // namespace Tessary
