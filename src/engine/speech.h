// Speech: what self-voicing says, through a speech synthesiser the platform installs (espeak-ng on
// the desktop). Each new utterance interrupts the one before. Tests install a synthesiser that
// records the words instead of sounding them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"

namespace Engine {

// A text-to-speech voice.
class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;
  // Starts saying text in a language ("en", "es"), cutting off whatever it was saying.
  virtual void Speak(std::string_view text, std::string_view language) = 0;
  virtual void Stop() = 0;
  virtual bool IsSpeaking() const = 0;
};

class Speech {
 public:
  static void SetSynthesizer(std::shared_ptr<SpeechSynthesizer> synthesizer);  // null: silent
  static SpeechSynthesizer* Synthesizer();
  static bool Enabled();                     // the self-voicing setting (off until turned on)
  static void SetEnabled(bool enabled);      // turning it off stops the voice
  static const std::string& Language();      // the language utterances are spoken in ("en" by default)
  static void SetLanguage(std::string code);
  // Says text (when enabled and not empty), interrupting the previous utterance.
  static void Say(std::string_view text);
  static void Stop();
  static bool IsSpeaking();
  // Notices the end of an utterance; called once a frame (SelfVoicing does).
  static void Poll();
  // Raised when speaking starts (true) and ends (false): the audio manager ducks the music meanwhile.
  static Event<bool>& OnSpeakingChanged();
};

}  // namespace Engine
