// SelfVoicing: the screen-reader mode of the desktop build. While it is on, the engine's speech
// output (Engine::Speech, espeak-ng on the desktop) says every control that takes keyboard focus as
// the accessibility tree describes it ("Music, slider, 80") and each new dialogue line, in the
// current language. The focus is followed by an Engine::SelfVoicing component in the core scene.
#pragma once

#include <string>

namespace Engine {
class Selectable;
}

namespace Tessary {

class SelfVoicing {
 public:
  static void SetEnabled(bool enabled);  // turns the engine's speech on or off, in the current language
  static bool IsEnabled();
  static void Speak(const std::string& utterance);  // speaks now when enabled
  // What is said for a control: the accessibility tree's utterance ("Music, slider, 80").
  static std::string Describe(const Engine::Selectable& control);
  // Lets the accessibility tree read string-table keys (Accessible::labelKey) in the current language.
  static void InstallStringTableNames();
};

}  // namespace Tessary
