// Builders of the front end's screens, in the game's look, for the scene builders to call.
//
//   Core scene:     BuildLoader, BuildDialogs, BuildSettings (each under the scene's canvas)
//   Frontend scene: BuildFrontEnd (the controller, splash, title and credits)
//
// Every screen is a UIRoot under its registry id, built inactive, so the directory finds and
// registers it when the scene loads. Controls carry stable object names (tests and the autoplay run
// find them by path, e.g. "Titlescreen/Menu/NewGame"), and every text comes from the string tables.
// Pictures are loaded by name from assets/images and drawn as simple shapes until they exist.
#pragma once

#include <string>

#include "engine/object.h"

namespace Tessary {

class Frontend;
class Loader;
class LoginMobile;
class LoginWeb;
class DisconnectedLoadUI;
class DisconnectedNewUI;
class DisconnectedUploadUI;
class DisconnectedVoiceOverUI;
class ResolveSaveConflictUI;
class LocalSaveNotice;
class LoginEndedUI;
class SettingsPanel;
class SplashSequence;
class Titlescreen;
class Credits;

// Where the screens go: the scene's full-screen canvas, laid out for 1080x1920 when portrait.
struct ScreenCanvas {
  Engine::Object* canvas = nullptr;
  bool portrait = false;
};

struct DialogScreens {
  LoginMobile* login = nullptr;                       // "LoginMobile"
  LoginWeb* loginWeb = nullptr;                       // "LoginWeb" (opened only by a browser build)
  DisconnectedLoadUI* disconnectedLoad = nullptr;     // "DisconnectedLoad"
  DisconnectedNewUI* disconnectedNew = nullptr;       // "DisconnectedNew"
  DisconnectedUploadUI* disconnectedUpload = nullptr; // "DisconnectedUpload"
  DisconnectedVoiceOverUI* disconnectedVO = nullptr;  // "DisconnectedVO"
  ResolveSaveConflictUI* conflict = nullptr;          // "ResolveSaveConflict"
  LocalSaveNotice* localSaveNotice = nullptr;         // "LocalSaveNotice"
  LoginEndedUI* loginEnded = nullptr;                 // "LoginEnded"
};

struct FrontEndScreens {
  Frontend* frontend = nullptr;        // the controller; it starts the splash and the save retrieval
  SplashSequence* splash = nullptr;    // "Splash"
  Titlescreen* title = nullptr;        // "Titlescreen"
  Credits* credits = nullptr;          // "Credits"
};

Loader* BuildLoader(const ScreenCanvas& where);             // "Loader"
DialogScreens BuildDialogs(const ScreenCanvas& where);
SettingsPanel* BuildSettings(const ScreenCanvas& where);    // "Settings" (a VantorSettingsPanel)
FrontEndScreens BuildFrontEnd(const ScreenCanvas& where);
// The title's night scene over parent (what stands behind the login prompt before the title opens).
void BuildTitleBackdrop(Engine::Object* parent, bool portrait);

}  // namespace Tessary
