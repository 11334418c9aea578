// AudioSource: plays clips on an object, through a mixer group. Its playing state follows the clock
// (unscaled time), so on the virtual clock of a test a clip ends exactly when its length has passed.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/object.h"

namespace Engine {

class AudioSource : public Component {
 public:
  float volume = 1;          // 0..1
  bool mute = false;
  float duck = 1;            // 0..1, a further factor while something speaks over it (see Speech)
  bool loop = false;
  bool playOnAwake = false;
  std::string outputGroup;   // the mixer group it plays through; empty: straight to the output

  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);  // a different clip stops what the source plays

  void Play();                      // plays the clip from its start (again, when it is playing)
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);  // plays on top, overlapping
  void Stop();                      // stops the clip and every one-shot
  void Pause();
  void UnPause();
  bool IsPlaying() const;           // the clip or a one-shot is sounding (muted counts as sounding)
  bool IsPaused() const { return paused_; }
  double PlaybackTime() const;      // seconds into the clip; 0 when it is not playing

  float EffectiveGain() const;      // volume, mute and the mixer's groups together

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;       // hands the current gain to the device and frees ended voices

 private:
  struct Voice {
    int id = -1;
    AudioClipPtr clip;
    double start = 0;     // unscaled time it started (shifted by pauses)
    float scale = 1;
    bool loop = false;
  };
  bool Sounding(const Voice& v, double now) const;
  void StopVoice(Voice& v);
  AudioClipPtr clip_;
  Voice main_;
  bool mainPlaying_ = false;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  double pausedAt_ = 0;
  float lastGain_ = -1;
};

}  // namespace Engine
