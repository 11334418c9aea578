// SelfVoicing: the screen-reader mode of the desktop build. While it is on, every control that takes
// keyboard focus is spoken ("Music, slider, 80") through the speech output the platform installs;
// without one, what would be spoken goes to the log only.
#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/object.h"

namespace Engine {
class Selectable;
}

namespace Tessary {

// The name a control is spoken by when it shows no text of its own (a slider beside its label).
class SpokenLabel : public Engine::Component {
 public:
  SpokenLabel() = default;
  explicit SpokenLabel(std::string labelKey) : key(std::move(labelKey)) {}
  std::string key;  // a string-table key, read in the current language
};

class SelfVoicing {
 public:
  using SpeechOutput = std::function<void(const std::string& utterance)>;

  static void SetSpeechOutput(SpeechOutput output);  // the platform's speech, or null
  static void SetEnabled(bool enabled);              // follows the engine's focus while on
  static bool IsEnabled();
  static void Speak(const std::string& utterance);   // speaks now when enabled
  // What is said for a control: its name, its kind and, for toggles and sliders, its state.
  static std::string Describe(const Engine::Selectable& control);
};

}  // namespace Tessary
