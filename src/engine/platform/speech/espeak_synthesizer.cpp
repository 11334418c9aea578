/*
 * Speaks text with espeak-ng, either aloud or silently while counting samples. The library's state
 * is shared by the whole process, so the sample callback reaches the current object through a
 * global pointer that Speak sets and the destructor clears. Create must succeed before anything
 * else is called.
 */
#include "engine/platform/speech/espeak_synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include "engine/log.h"

namespace Engine::Speak {

namespace {

long* countTarget = nullptr;  // where the silent output's callback adds its samples

// Returning 0 tells espeak-ng to carry on; 1 would abort the synthesis.
int CountSamples(short*, int count, espeak_EVENT*) {
  if (countTarget && count > 0) *countTarget += count;
  return 0;
}

// The espeak-ng voice for a language of the game: Latin American Spanish for "es".
std::string VoiceFor(std::string_view language) {
  // Matches by prefix, so "es-MX" and "es-ES" both give "es-419".
  if (language.rfind("es", 0) == 0) return "es-419";
  if (language.empty()) return "en-us";
  if (language == "en") return "en-us";
  return std::string(language);
}

}  // namespace

std::shared_ptr<EspeakSynthesizer> EspeakSynthesizer::Create(Output output) {
  espeak_AUDIO_OUTPUT mode = output == Output::Device ? AUDIO_OUTPUT_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
  // Returns the sample rate in Hz, or a negative value on failure.
  int rate = espeak_Initialize(mode, 0, nullptr, 0);
  if (rate <= 0 && output == Output::Device) {
    Log::Warning("Speech cannot use the sound device; self-voicing stays silent", "Speech");
    return nullptr;
  }
  if (rate <= 0) {
    Log::Error("espeak-ng could not start (its voice data may be missing)", "Speech");
    return nullptr;
  }
  auto synth = std::shared_ptr<EspeakSynthesizer>(new EspeakSynthesizer(output));
  if (output == Output::Silent) espeak_SetSynthCallback(CountSamples);
  return synth;
}

EspeakSynthesizer::~EspeakSynthesizer() {
  espeak_Cancel();
  if (countTarget == &samples_) countTarget = nullptr;
  espeak_Terminate();
}

void EspeakSynthesizer::Speak(std::string_view text, std::string_view language) {
  espeak_Cancel();  // a new utterance cuts off the old one
  std::string voice = VoiceFor(language);
  if (voice != voice_) {
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK && espeak_SetVoiceByName(std::string(language).c_str()) != EE_OK)
      Log::Warning("espeak-ng has no voice for '" + std::string(language) + "'", "Speech");
    // Stored even when neither name was found, so the warning is not repeated for each utterance
    // in that language.
    voice_ = voice;
  }
  samples_ = 0;
  countTarget = &samples_;
  // A string_view need not end in a null, so it is copied; the size passed includes the
  // terminator.
  std::string copy(text);
  espeak_Synth(copy.c_str(), copy.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  // Waits for the synthesis to finish, so SamplesMade is final when Speak returns.
  if (output_ == Output::Silent) espeak_Synchronize();
}

void EspeakSynthesizer::Stop() { espeak_Cancel(); }

bool EspeakSynthesizer::IsSpeaking() const { return output_ == Output::Device && espeak_IsPlaying() == 1; }

}  // namespace Engine::Speak
