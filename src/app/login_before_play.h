// --login NAME: the vantor executable logs an account in before the game starts (the password is
// the first line of standard input), and hands the session to the game, whose silent login then
// plays as that account: saves and events go to the configured services as the player's.
#pragma once

#include <iosfwd>

#include "app/app_options.h"
#include "game/scenes/game_scenes.h"

namespace Engine {
class Runtime;
}

namespace Vantor::App {

// Logs options.login in against the services of gameOptions.config and sets
// gameOptions.credentialStore. False, with the reason written to err, when it cannot (no
// configuration, no password, refused, no answer). The password is never written anywhere.
bool LogInBeforePlay(Engine::Runtime& runtime, const AppOptions& options, GameSceneOptions& gameOptions,
                     std::istream& in, std::ostream& err);

}  // namespace Vantor::App
