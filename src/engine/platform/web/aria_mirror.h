// AriaMirror: the engine's accessibility tree mirrored into the page as ARIA elements over the
// canvas, so a screen reader can play the game and browser tests find controls by role and name.
//
// Each frame in which the screen changed (or focus moved), the tree is listed (aria_list.h) and
// only the difference with the last list goes to the page (aria_diff.h, aria_mirror.js). Each
// object keeps one page element for as long as it lives and is listed: a change of name, role,
// state or place updates that element, never replaces it. The
// elements lie transparent over their controls; the page's input on them reaches the engine the
// way a player's does (pointer and touch are passed on to the canvas; a screen reader's click
// presses the control, Enter and Space go through the keyboard focus), the page's focus and the
// engine's keyboard focus follow each other, text fields are real inputs (the phone's keyboard
// opens), each dialogue line handed to self-voicing is put into a polite live region, and the
// page's language follows the game's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/web/aria_list.h"

namespace Engine {
class Runtime;
}

namespace Engine::Web {

struct MirrorOptions {
  std::string layerSelector = "#vantor-a11y";    // the layer element (made at the end of the body if missing)
  std::string canvasSelector = "#vantor-canvas";  // the canvas the layer lies over
  std::function<std::string()> language;          // the game's language code ("en", "es"); unset: left alone
};

class AriaMirror {
 public:
  explicit AriaMirror(Runtime& runtime, MirrorOptions options = {});
  ~AriaMirror();  // removes its hooks and empties the layer
  AriaMirror(const AriaMirror&) = delete;
  AriaMirror& operator=(const AriaMirror&) = delete;

 private:
  void TakePageActions();  // what the page did since the last frame: presses, focus, typing
  void Refresh();          // brings the layer up to date (at the end of a frame)
  void Activate(const MirrorEntry& entry);

  Runtime& runtime_;
  MirrorOptions options_;
  MirrorList list_;
  std::string language_;
  int inputHook_ = 0, frameHook_ = 0;
};

}  // namespace Engine::Web
