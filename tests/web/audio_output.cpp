// In the browser: the Web Audio sound device on its own, driven by the page (audio_output.test.mjs)
// through these functions: clips loaded from the module's files, voices started, paused, re-gained
// and stopped, clips destroyed. The page reads the device through Module.vantorAudio.stats().
#include <emscripten.h>

#include <map>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/log.h"
#include "engine/platform/web/web_audio_output.h"

namespace {
std::map<int, Engine::AudioClipPtr> clips;
int nextClip = 1;
}  // namespace

extern "C" {

// A clip of a file in the module (e.g. "/fixtures/tone_1250ms.ogg"); 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int vantor_test_clip(const char* path) {
  std::string error;
  auto clip = Engine::AudioClip::Load(path, &error);
  if (!clip) {
    Engine::Log::Error(std::string("test clip ") + path + ": " + error);
    return 0;
  }
  clips[nextClip] = clip;
  return nextClip++;
}

EMSCRIPTEN_KEEPALIVE int vantor_test_start(int clip, float gain, int loop) {
  auto it = clips.find(clip);
  return it == clips.end() ? -1 : Engine::AudioDevice::Output().StartVoice(*it->second, gain, loop != 0, 0);
}

EMSCRIPTEN_KEEPALIVE void vantor_test_pause(int voice, int paused) { Engine::AudioDevice::Output().PauseVoice(voice, paused != 0); }
EMSCRIPTEN_KEEPALIVE void vantor_test_gain(int voice, float gain) { Engine::AudioDevice::Output().SetVoiceGain(voice, gain); }
EMSCRIPTEN_KEEPALIVE void vantor_test_stop(int voice) { Engine::AudioDevice::Output().StopVoice(voice); }
// Destroys the clip (the device forgets its buffer and stops its voices).
EMSCRIPTEN_KEEPALIVE void vantor_test_destroy_clip(int clip) { clips.erase(clip); }

}  // extern "C"

int main() {
  Engine::Web::InstallWebAudio();
  return 0;
}
