// The headless autoplay run of the vantor executable: the game from its boot scene, played by the
// autoplay driver on the virtual clock until the certificate shows or it gets stuck.
#pragma once

#include <iosfwd>

#include "app/app_options.h"

namespace Engine {
class Runtime;
}

namespace Vantor::App {

// Runs the loaded game to its end; 0 at the certificate, 3 when stuck or out of time (the stage and
// the reason are written to err).
int RunAutoplay(Engine::Runtime& runtime, const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace Vantor::App
