// SelfVoicing: the screen-reader mode of the desktop build. While it is on, every control that takes
// keyboard focus is spoken as the accessibility tree describes it ("Music, slider, 80") through the
// speech output the platform installs; without one, what would be spoken goes to the log only.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"

namespace Engine {
class Selectable;
}

namespace Tessary {

class SelfVoicing {
 public:
  using SpeechOutput = std::function<void(const std::string& utterance)>;

  static void SetSpeechOutput(SpeechOutput output);  // the platform's speech, or null
  static void SetEnabled(bool enabled);              // follows the engine's focus while on
  static bool IsEnabled();
  static void Speak(const std::string& utterance);   // speaks now when enabled
  // What is said for a control: the accessibility tree's utterance ("Music, slider, 80").
  static std::string Describe(const Engine::Selectable& control);
  // Lets the accessibility tree read string-table keys (Accessible::labelKey) in the current language.
  static void InstallStringTableNames();
};

}  // namespace Tessary
