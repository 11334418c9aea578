#include "engine/platform/web/web_audio_output.h"

#include <algorithm>
#include <string>

#include "engine/files.h"
#include "engine/log.h"

// The page side, in web_audio_output.js.
extern "C" {
void vantor_audio_init();
void vantor_audio_shutdown();
void vantor_audio_add_clip(int clip, const char* name, const char* bytes, int size, double length);
void vantor_audio_forget_clip(int clip);
void vantor_audio_start(int voice, int clip, float gain, int loop, double offset);
void vantor_audio_gain(int voice, float gain);
void vantor_audio_pause(int voice, int paused);
void vantor_audio_stop(int voice);
}

namespace Engine::Web {

WebAudioOutput::WebAudioOutput() { vantor_audio_init(); }

WebAudioOutput::~WebAudioOutput() {
  if (&AudioDevice::Output() == this) AudioDevice::SetOutput(nullptr);  // clips destroyed later must not reach it
  vantor_audio_shutdown();
}

int WebAudioOutput::ClipIdFor(const AudioClip& clip) {
  if (auto it = clipIds_.find(&clip); it != clipIds_.end()) return it->second;
  std::string error;
  auto bytes = Files::ReadAllText(clip.path, &error);
  int id = -1;
  if (!bytes) {
    Log::Warning("Sound '" + clip.path.string() + "' cannot be read: " + error);
  } else {
    id = nextClip_++;
    vantor_audio_add_clip(id, clip.path.string().c_str(), bytes->data(), static_cast<int>(bytes->size()), clip.length);
  }
  clipIds_[&clip] = id;  // a failure is remembered too, so it is reported once
  return id;
}

int WebAudioOutput::StartVoice(const AudioClip& clip, float gain, bool loop, double offset) {
  if (clip.path.empty()) return -1;  // a clip made in code has no sound to play
  int clipId = ClipIdFor(clip);
  if (clipId < 0) return -1;
  int voice = nextVoice_++;
  vantor_audio_start(voice, clipId, std::clamp(gain, 0.0f, 1.0f), loop ? 1 : 0, std::max(0.0, offset));
  return voice;
}

void WebAudioOutput::SetVoiceGain(int voice, float gain) { vantor_audio_gain(voice, std::clamp(gain, 0.0f, 1.0f)); }

void WebAudioOutput::PauseVoice(int voice, bool paused) { vantor_audio_pause(voice, paused ? 1 : 0); }

void WebAudioOutput::StopVoice(int voice) { vantor_audio_stop(voice); }

void WebAudioOutput::ForgetClip(const AudioClip& clip) {
  auto it = clipIds_.find(&clip);
  if (it == clipIds_.end()) return;
  if (it->second >= 0) vantor_audio_forget_clip(it->second);  // also stops its voices
  clipIds_.erase(it);
}

void InstallWebAudio() {
  static WebAudioOutput* output = nullptr;  // never destroyed: the browser never ends main's loop
  if (!output) output = new WebAudioOutput;
  AudioDevice::SetOutput(output);
}

}  // namespace Engine::Web
