#include "engine/audio/audio_output.h"

namespace Engine::AudioDevice {
namespace {
SilentAudioOutput& Silent() {
  static SilentAudioOutput silent;
  return silent;
}
IAudioOutput* current = nullptr;
}  // namespace

IAudioOutput& Output() { return current ? *current : Silent(); }
void SetOutput(IAudioOutput* output) { current = output; }

}  // namespace Engine::AudioDevice
