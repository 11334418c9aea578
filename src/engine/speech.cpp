/*
 * Passes text to a replaceable synthesizer and tracks whether it is speaking, in one state shared
 * by the whole program. SetSpeaking alone changes that flag, so OnSpeakingChanged is raised on
 * real changes only. Say and Stop set it directly, but the end of an utterance is noticed only
 * when Poll is called.
 */
#include "engine/speech.h"

namespace Engine {

namespace {

struct SpeechState {
  std::shared_ptr<SpeechSynthesizer> synthesizer;
  bool enabled = false;
  bool speaking = false;
  std::string language = "en";
};

SpeechState& State() {
  static SpeechState state;
  return state;
}

void SetSpeaking(bool speaking) {
  if (State().speaking == speaking) return;
  // Set before the event, so a listener that calls IsSpeaking sees the new value.
  State().speaking = speaking;
  Speech::OnSpeakingChanged().Raise(speaking);
}

}  // namespace

void Speech::SetSynthesizer(std::shared_ptr<SpeechSynthesizer> synthesizer) {
  // Silences the old synthesizer while it is still held. Null is accepted as the new one; Say then
  // does nothing.
  Stop();
  State().synthesizer = std::move(synthesizer);
}

SpeechSynthesizer* Speech::Synthesizer() { return State().synthesizer.get(); }
bool Speech::Enabled() { return State().enabled; }

void Speech::SetEnabled(bool enabled) {
  State().enabled = enabled;
  if (!enabled) Stop();
}

const std::string& Speech::Language() { return State().language; }
void Speech::SetLanguage(std::string code) { State().language = std::move(code); }

void Speech::Say(std::string_view text) {
  SpeechState& s = State();
  if (!s.enabled || !s.synthesizer || text.empty()) return;
  s.synthesizer->Speak(text, s.language);
  SetSpeaking(true);
}

void Speech::Stop() {
  if (auto* synth = State().synthesizer.get()) synth->Stop();
  SetSpeaking(false);
}

bool Speech::IsSpeaking() { return State().speaking; }

void Speech::Poll() {
  SpeechState& s = State();
  if (s.speaking && (!s.synthesizer || !s.synthesizer->IsSpeaking())) SetSpeaking(false);
}

Event<bool>& Speech::OnSpeakingChanged() {
  static Event<bool> event;
  return event;
}

}  // namespace Engine
