// The SDL_mixer sound device: makes the engine's audio sources audible (wav, ogg and mp3).
// Nothing else in the engine knows about SDL_mixer; the sources keep their state on the clock either way.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace Engine {

class SdlMixerOutput final : public IAudioOutput {
 public:
  // Opens the default audio device; null (with the reason) when there is none.
  static std::unique_ptr<SdlMixerOutput> Open(std::string* error = nullptr);
  ~SdlMixerOutput() override;

  int StartVoice(const AudioClip& clip, float gain, bool loop, double offset) override;
  void SetVoiceGain(int voice, float gain) override;
  void PauseVoice(int voice, bool paused) override;
  void StopVoice(int voice) override;
  void ForgetClip(const AudioClip& clip) override;
  bool IsAudible() const override { return true; }

 private:
  SdlMixerOutput() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int ChannelOf(int voice) const;  // -1 when the voice no longer owns a channel
  std::map<const AudioClip*, Mix_Chunk*> chunks_;  // decoded sound per clip, freed when the clip goes
  std::map<int, int> voiceChannel_;           // voice → channel
  std::map<int, int> channelVoice_;           // channel → the voice that started on it last
  int nextVoice_ = 1;
};

namespace SdlMixer {
// Opens the device and makes it the engine's sound output; false (logged, sound stays silent) when
// no device is available. Call once at start-up.
bool Install();
// Closes the device and goes back to the silent output.
void Uninstall();
}  // namespace SdlMixer

}  // namespace Engine
