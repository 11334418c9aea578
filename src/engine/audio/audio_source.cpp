/*
 * Plays one main voice plus a list of overlapping one-shots, and judges by the unscaled clock, not
 * by asking the device, whether each is still sounding. Play and PlayOneShot record a start time
 * and open a device voice. Pause freezes the time that Sounding compares against, and UnPause
 * shifts the start times to match. LateUpdate then drops ended voices and passes gain changes on
 * to the device.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/time.h"

namespace Engine {

AudioSource::~AudioSource() {
  StopVoice(main_);
  for (auto& v : oneShots_) StopVoice(v);
}

void AudioSource::Awake() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again must not interrupt it.
  if (clip == clip_) return;
  if (mainPlaying_) {
    StopVoice(main_);
    mainPlaying_ = false;
  }
  clip_ = std::move(clip);
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0;
  return std::clamp(volume, 0.0f, 1.0f) * std::clamp(duck, 0.0f, 1.0f) * AudioMixer::Main().GroupGain(outputGroup);
}

// A clip of 2 seconds started at 10 sounds until the clock reaches 12; paused at 11, it counts as
// sounding for as long as the pause lasts. A looping voice ends only when it is stopped.
bool AudioSource::Sounding(const Voice& v, double now) const {
  if (!v.clip) return false;
  if (v.loop) return true;
  double at = paused_ ? pausedAt_ : now;
  return at - v.start < v.clip->length;
}

void AudioSource::StopVoice(Voice& v) {
  if (v.id >= 0) AudioDevice::Output().StopVoice(v.id);
  // The reset puts the id back to -1 and releases the clip, so stopping the same voice twice
  // reaches the device once.
  v = Voice{};
}

void AudioSource::Play() {
  StopVoice(main_);
  mainPlaying_ = false;
  if (!clip_) return;
  if (paused_) {
    paused_ = false;  // playing again ends a pause
    for (auto& v : oneShots_)
      if (v.id >= 0) AudioDevice::Output().PauseVoice(v.id, false);
  }
  main_.clip = clip_;
  main_.start = Time::unscaledTime;
  main_.loop = loop;
  // The device may answer -1; the voice then still runs by the clock, and the id checks elsewhere
  // keep it away from the device.
  main_.id = AudioDevice::Output().StartVoice(*clip_, EffectiveGain(), loop, 0);
  mainPlaying_ = true;
  lastGain_ = EffectiveGain();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  Voice v;
  v.clip = clip;
  v.start = Time::unscaledTime;
  v.scale = std::clamp(volumeScale, 0.0f, 1.0f);
  v.id = AudioDevice::Output().StartVoice(*clip, EffectiveGain() * v.scale, false, 0);
  oneShots_.push_back(std::move(v));
}

void AudioSource::Stop() {
  StopVoice(main_);
  mainPlaying_ = false;
  for (auto& v : oneShots_) StopVoice(v);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_ || !IsPlaying()) return;
  paused_ = true;
  pausedAt_ = Time::unscaledTime;
  if (main_.id >= 0) AudioDevice::Output().PauseVoice(main_.id, true);
  for (auto& v : oneShots_)
    if (v.id >= 0) AudioDevice::Output().PauseVoice(v.id, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  // Example: started at 10, paused at 11, resumed at 15. The start moves by 4 to 14, so the clip
  // is still 1 second in.
  double away = Time::unscaledTime - pausedAt_;
  paused_ = false;
  main_.start += away;
  for (auto& v : oneShots_) v.start += away;
  if (main_.id >= 0) AudioDevice::Output().PauseVoice(main_.id, false);
  for (auto& v : oneShots_)
    if (v.id >= 0) AudioDevice::Output().PauseVoice(v.id, false);
}

bool AudioSource::IsPlaying() const {
  double now = Time::unscaledTime;
  if (mainPlaying_ && Sounding(main_, now)) return true;
  for (auto& v : oneShots_)
    if (Sounding(v, now)) return true;
  return false;
}

double AudioSource::PlaybackTime() const {
  if (!mainPlaying_ || !main_.clip) return 0;
  double at = (paused_ ? pausedAt_ : Time::unscaledTime) - main_.start;
  if (!Sounding(main_, Time::unscaledTime)) return 0;
  // Wraps the time into the clip: 5 seconds into a looping 2 second clip reads 1. A zero length is
  // left out because fmod by zero gives NaN.
  if (main_.loop && main_.clip->length > 0) at = std::fmod(at, main_.clip->length);
  return at;
}

void AudioSource::LateUpdate() {
  double now = Time::unscaledTime;
  if (mainPlaying_ && !Sounding(main_, now)) {
    StopVoice(main_);
    mainPlaying_ = false;
  }
  std::erase_if(oneShots_, [&](Voice& v) {
    if (Sounding(v, now)) return false;
    StopVoice(v);
    return true;
  });
  float gain = EffectiveGain();
  // The device hears about gain only when it changes; each one-shot's own scale is applied again
  // on top.
  if (gain != lastGain_) {
    if (main_.id >= 0) AudioDevice::Output().SetVoiceGain(main_.id, gain);
    for (auto& v : oneShots_)
      if (v.id >= 0) AudioDevice::Output().SetVoiceGain(v.id, gain * v.scale);
    lastGain_ = gain;
  }
}

}  // namespace Engine
