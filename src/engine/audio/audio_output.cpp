#include "engine/audio/audio_output.h"

namespace Engine::AudioDevice {
namespace {
// Never destroyed: clips held by other static objects still reach it while the program exits.
SilentAudioOutput& Silent() {
  static SilentAudioOutput* silent = new SilentAudioOutput;
  return *silent;
}
IAudioOutput* current = nullptr;
}  // namespace

IAudioOutput& Output() { return current ? *current : Silent(); }
void SetOutput(IAudioOutput* output) { current = output; }

}  // namespace Engine::AudioDevice
