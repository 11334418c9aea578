// Adds the front end's screens to the game's scenes and connects them to the game flow:
//   Core:     "Loader", "Dialogs" (login, conflict and disconnected dialogs), "Settings"
//   Frontend: "FrontEnd" (controller, splash, title, credits)
// and installs the dialog hooks the save wrapper and the director use. Every control the autoplay
// run presses (title, dialog answers, login) carries its AutoplayHint.
#pragma once

namespace Vantor {

class ScreenRegistry;

void RegisterFrontendScreens(ScreenRegistry& registry);

// Opens "ResolveSaveConflict" (overwrite or quit) and "DisconnectedUpload" for the game flow.
void InstallFrontendDialogHooks();

}  // namespace Vantor
