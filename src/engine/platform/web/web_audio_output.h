// The browser's sound device: the engine's voices played through Web Audio (web_audio_output.js).
// One AudioContext, made (or resumed) on the page's first pointer, touch or key press, as browsers
// allow sound only after a gesture. Each clip is decoded once by the browser from the file's bytes;
// each voice is a buffer source through its own gain to the speakers. A voice started before sound
// is allowed waits, and starts where it would be by then (a looping theme joins in at its place); a
// short effect that would already have ended is dropped. All sound pauses while the page is hidden.
// The page can read Module.vantorAudio.stats() (state, voices, clips decoded, voice files fetched).
#pragma once

#include <map>

#include "engine/audio/audio_output.h"

namespace Engine::Web {

class WebAudioOutput final : public IAudioOutput {
 public:
  WebAudioOutput();   // installs the page's gesture and visibility listeners
  ~WebAudioOutput() override;

  int StartVoice(const AudioClip& clip, float gain, bool loop, double offset) override;
  void SetVoiceGain(int voice, float gain) override;
  void PauseVoice(int voice, bool paused) override;
  void StopVoice(int voice) override;
  void ForgetClip(const AudioClip& clip) override;
  bool IsAudible() const override { return true; }

 private:
  int ClipIdFor(const AudioClip& clip);  // hands the file's bytes to the page once; -1 when unreadable
  std::map<const AudioClip*, int> clipIds_;  // -1 remembers a file that could not be read
  int nextClip_ = 1;
  int nextVoice_ = 1;
};

// Makes a WebAudioOutput the engine's sound device for the rest of the run. Call once at start-up.
void InstallWebAudio();

}  // namespace Engine::Web
