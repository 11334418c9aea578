// Where sound goes: the device the sources start their voices on. Without a device (headless runs and
// tests) a silent one keeps the same state, so nothing else needs to know whether sound is audible.
#pragma once

#include "engine/audio/audio_clip.h"

namespace Engine {

// One playing sound of a clip is a voice; a device identifies it by a number (-1: none).
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  // Starts the clip at offset seconds with a linear gain 0..1; returns the voice, or -1 if it cannot play.
  virtual int StartVoice(const AudioClip& clip, float gain, bool loop, double offset) = 0;
  virtual void SetVoiceGain(int voice, float gain) = 0;
  virtual void PauseVoice(int voice, bool paused) = 0;
  virtual void StopVoice(int voice) = 0;
  // Called when a clip is destroyed, so a device may free what it decoded for it.
  virtual void ForgetClip(const AudioClip& clip) { (void)clip; }
  virtual bool IsAudible() const = 0;
};

// A device that plays nothing.
class SilentAudioOutput final : public IAudioOutput {
 public:
  int StartVoice(const AudioClip&, float, bool, double) override { return nextVoice_++; }
  void SetVoiceGain(int, float) override {}
  void PauseVoice(int, bool) override {}
  void StopVoice(int) override {}
  bool IsAudible() const override { return false; }

 private:
  int nextVoice_ = 1;
};

namespace AudioDevice {
IAudioOutput& Output();              // the device in use (the silent one unless another was set)
void SetOutput(IAudioOutput* output);  // null goes back to the silent device
}  // namespace AudioDevice

}  // namespace Engine
