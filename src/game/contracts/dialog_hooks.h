// How the game flow opens the shared dialogs of the core scene without knowing their classes. The
// dialogs' owner installs these when it builds them; a hook left empty makes the flow log the
// situation and go on (the player keeps playing with local saves).
//
// Each hook opens its dialog and calls exactly one of the two handlers when the player answers.
#pragma once

#include <functional>

namespace Vantor {

struct DialogHooks {
  using Handler = std::function<void()>;
  // "ResolveSaveConflict" in overwrite-or-quit mode: onResolved after the conflict is settled,
  // onQuit when the player chose to quit to the title.
  static inline std::function<void(Handler onResolved, Handler onQuit)> openSaveConflict;
  // "DisconnectedUpload": onReconnected to try again, onLogout to give up.
  static inline std::function<void(Handler onReconnected, Handler onLogout)> openDisconnectedUpload;

  static void Clear() {
    openSaveConflict = nullptr;
    openDisconnectedUpload = nullptr;
  }
};

}  // namespace Vantor
