// The SDL_mixer device on SDL's dummy audio driver: voices start, change and stop on real files.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/platform/sdl_mixer/sdl_mixer_output.h"
#include "engine/runtime.h"
#include "source_dir.h"

namespace {

std::filesystem::path Fixture(const std::string& name) {
  return TestSupport::SourceDir() / "tests/engine/audio/fixtures" / name;
}

TEST(SdlMixerOutput, PlaysFilesThroughTheDevice) {
  // SDL reads the driver name when its audio starts, so this has to be set before the device is
  // opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto output = Engine::SdlMixerOutput::Open(&error);
  // A machine where the device cannot be opened skips the test instead of failing it.
  if (!output) GTEST_SKIP() << "no SDL audio driver here: " << error;
  for (auto name : {"tone_half_second.wav", "tone_1250ms.ogg"}) {
    auto clip = Engine::AudioClip::Load(Fixture(name));
    ASSERT_TRUE(clip) << name;
    int voice = output->StartVoice(*clip, 0.5f, false, 0);
    // Handles are 0 or above; -1 is kept for a voice that could not start, as in the last check.
    EXPECT_GE(voice, 0) << name;
    output->SetVoiceGain(voice, 0.2f);
    output->PauseVoice(voice, true);
    output->StopVoice(voice);
    output->StopVoice(voice);  // stopping twice is harmless
  }
  EXPECT_EQ(output->StartVoice(*Engine::AudioClip::Create("generated", 1), 1, false, 0), -1);  // no file: nothing to play
}

// Runs a source through the installed device and checks that its state still follows the runtime's
// clock: the half-second clip plays at 0.3 and is over at 0.6.
TEST(SdlMixerOutput, SourcesKeepTheirClockStateWithTheDeviceInstalled) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!Engine::SdlMixer::Install()) GTEST_SKIP() << "no SDL audio driver here";
  {
    // The inner block makes sure that the runtime is gone before the device is uninstalled.
    Engine::Runtime runtime;
    auto* source = Engine::Object::Create("Speaker")->AddComponent<Engine::AudioSource>();
    source->SetClip(Engine::AudioClip::Load(Fixture("tone_half_second.wav")));
    source->Play();
    runtime.RunFor(0.3);
    EXPECT_TRUE(source->IsPlaying());
    runtime.RunFor(0.3);
    EXPECT_FALSE(source->IsPlaying());
  }
  Engine::SdlMixer::Uninstall();
}

}  // namespace
