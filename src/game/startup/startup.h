// Startup: the boot scene's start-up routine. It loads the core scene, runs the initializer on the
// same object (the services), tries the silent login, shows the login dialog ("LoginMobile", or
// "LoginWeb" in a browser whose page has its own account pages) until it closes, starts an analytics
// session with "appLaunch", loads the game scenes that follow login, makes the core scene active and
// unloads the boot scene.
//
// Nothing here stops the game: services that failed to initialise are rebuilt from the built-in
// configuration (anonymous play with local saves), a failed login plays anonymously, and a missing
// login dialog is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace Vantor {

class Startup : public Engine::Component {
 public:
  std::string coreScene = "Core";
  std::vector<std::string> gameScenes{"Frontend"};
  // Called once the services exist (before the login), to wire the game to them.
  std::function<void()> onServicesReady;

  bool IsDone() const { return done_; }
  // The login dialog start-up opens: "LoginWeb" when a hosting page shows its own login and register
  // forms, else "LoginMobile".
  static const char* LoginDialogId();
  Engine::Event<> OnStartupComplete;  // the boot scene is about to be unloaded

 protected:
  void Start() override;

 private:
  Engine::Routine StartupCR();
  bool done_ = false;
};

}  // namespace Vantor
