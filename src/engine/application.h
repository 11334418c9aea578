// Application and device information, and the focus notifications of the window or page.
#pragma once

#include <string>

#include "engine/event.h"

namespace Engine {

// The platforms a build can run on.
enum class RuntimePlatform { Editor, Windows, MacOS, Linux, IOS, Android, WebGL };

class Application {
 public:
  static RuntimePlatform Platform();           // the platform of this build (Linux for the desktop build)
  static void SetPlatform(RuntimePlatform p);  // overrides it, for tests of other platforms' behaviour
  static std::string Version();                // the game's version text
  static std::string DeviceModel();            // e.g. the machine's hardware name
  static std::string OperatingSystem();        // e.g. "Linux 6.1.0 x86_64"
  // The frame rate the real-time loop aims for; 0 or below: the runtime's own frame budget.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static bool IsFocused();
  // Called by the platform layer when the window or page gains (true) or loses (false) focus.
  static void SetFocused(bool focused);
  static Event<bool>& OnFocusChanged();        // raised by SetFocused when the focus changes
  static bool IsPaused();
  // Called by the platform layer when the application goes to the background (window hidden or
  // minimised, a phone's app switched away: true) and comes back (false).
  static void SetPaused(bool paused);
  static Event<bool>& OnPauseChanged();        // raised by SetPaused when the state changes
};

}  // namespace Engine
