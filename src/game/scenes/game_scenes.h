// The game's scenes, each a registered builder composed from the screens in the ScreenRegistry (a
// part nobody registered is logged as an error and left out):
//   "Boot"            the start-up routine and the game's initializer (Startup, VantorGameInitializer)
//   "Core"            always loaded: the game manager, UI directory, language, glossary and audio
//                     managers, the fader and input blocker, the loader, the dialogs, the settings
//   "Frontend"        the title screens and the FrontendManager
//   "Game"            the director, the banner, the five views and the certificate
//   "TEST_Interview"  the interview screen and its controller, loaded on top of "Game"
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/credential_store.h"
#include "services/config_file.h"

namespace Engine {
class SceneManager;
}

namespace Vantor {

struct GameSceneOptions {
  std::string language = "en";                        // the language the run starts in
  std::optional<Tessary::ServiceConfigFile> config;   // overrides the built-in service addresses
  bool useSystemCredentialStore = true;               // false in headless runs and tests
  std::shared_ptr<Engine::ICredentialStore> credentialStore;  // a session cookie given in hand (--login); null: none
};

// Registers the five scenes (and the shipped screens, once).
void RegisterGameScenes(Engine::SceneManager& scenes, const GameSceneOptions& options);

}  // namespace Vantor
