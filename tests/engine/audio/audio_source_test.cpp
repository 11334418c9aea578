/*
 * Drives an AudioSource against a recording device and a simulated clock, so no sound hardware is
 * involved. The source decides from the clock and the clip's length when a sound is over, and the
 * device only receives start, gain, pause and stop requests. The tests look at both sides: the
 * source's own state and the requests recorded for each voice. Device and main mixer are static,
 * so the fixture resets them after each test.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime.h"

namespace {

// A device that remembers what the sources asked of it.
class RecordingOutput : public Engine::IAudioOutput {
 public:
  struct Voice {
    std::string clip;
    float gain = 0;
    bool loop = false, paused = false, stopped = false;
  };
  // Voices are keyed by the handle given out, starting at 1, and stay here after they are stopped
  // so that a test can still inspect them.
  std::map<int, Voice> voices;
  int StartVoice(const Engine::AudioClip& clip, float gain, bool loop, double) override {
    // The remaining flags, paused and stopped, keep their default of false. The last argument of
    // the call is ignored.
    voices[next] = {clip.name, gain, loop};
    return next++;
  }
  void SetVoiceGain(int v, float gain) override { voices[v].gain = gain; }
  void PauseVoice(int v, bool paused) override { voices[v].paused = paused; }
  void StopVoice(int v) override { voices[v].stopped = true; }
  bool IsAudible() const override { return true; }
  int next = 1;
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::AudioDevice::SetOutput(&output); }
  // The device must be detached here, while the output member still exists; it is destroyed with
  // the fixture afterwards.
  void TearDown() override {
    Engine::AudioMixer::Main().Clear();
    Engine::AudioDevice::SetOutput(nullptr);
  }
  Engine::Runtime runtime;
  RecordingOutput output;
  // The source is created before SetUp installs the output, so it has to look up the device when
  // it plays.
  Engine::AudioSource* source = Engine::Object::Create("Speaker")->AddComponent<Engine::AudioSource>();
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOnTheClock) {
  source->SetClip(Engine::AudioClip::Create("line", 1.0));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  runtime.RunFor(0.5);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.5, 0.02);
  // Brings the total to 1.05 seconds, just past the end of the one-second clip.
  runtime.RunFor(0.55);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(output.voices[1].stopped);  // the device voice is freed once the clip is over
}

TEST_F(AudioSourceTest, LoopsUntilStopped) {
  source->loop = true;
  source->SetClip(Engine::AudioClip::Create("music", 0.2));
  source->Play();
  // Five times the clip's length, so the source has to start over several times to be still
  // playing.
  runtime.RunFor(1.0);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(output.voices[1].stopped);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndCountAsPlaying) {
  auto click = Engine::AudioClip::Create("click", 0.3);
  source->PlayOneShot(click);
  // The first click lasts from 0 to 0.3 and the second from 0.2 to 0.5. The checks below fall at
  // about 0.4, with only the second left, and at about 0.6, with none.
  runtime.RunFor(0.2);
  source->PlayOneShot(click, 0.5f);
  EXPECT_EQ(output.voices.size(), 2u);
  EXPECT_FLOAT_EQ(output.voices[2].gain, 0.5f);
  runtime.RunFor(0.2);
  EXPECT_TRUE(source->IsPlaying());  // the second is still sounding
  runtime.RunFor(0.2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaybackPosition) {
  source->SetClip(Engine::AudioClip::Create("line", 1.0));
  source->Play();
  runtime.RunFor(0.4);
  source->Pause();
  // The pause lasts longer than the whole clip but must not count. Played time is 0.4 before it,
  // then 0.9 and finally 1.1 of 1.0 seconds.
  runtime.RunFor(2.0);
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  runtime.RunFor(0.5);
  EXPECT_TRUE(source->IsPlaying());
  runtime.RunFor(0.2);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MuteAndMixerVolumeReachTheDevice) {
  Engine::AudioMixer::Main().AddGroup("Master", "", "MasterVolume");
  Engine::AudioMixer::Main().AddGroup("Music", "Master", "BGMVolume");
  source->outputGroup = "Music";
  source->SetClip(Engine::AudioClip::Create("music", 10));
  source->Play();
  EXPECT_FLOAT_EQ(output.voices[1].gain, 1.0f);
  source->mute = true;
  // mute is a plain field, so the device learns of the change only when the next frame is run; the
  // same holds for the mixer volume below.
  runtime.Step();
  EXPECT_FLOAT_EQ(output.voices[1].gain, 0.0f);
  EXPECT_TRUE(source->IsPlaying());  // muted sound keeps its place
  source->mute = false;
  // -6.0206 dB is a factor of 10^(-0.30103) = 0.5. It is set on Master and reaches the voice
  // through its child group Music.
  Engine::AudioMixer::Main().SetFloat("MasterVolume", -6.0206f);
  runtime.Step();
  EXPECT_NEAR(output.voices[1].gain, 0.5f, 1e-3);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsIt) {
  source->SetClip(Engine::AudioClip::Create("a", 5));
  source->Play();
  // A new clip ends the old voice and does not start by itself.
  source->SetClip(Engine::AudioClip::Create("b", 5));
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(output.voices[1].stopped);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsIt) {
  source->SetClip(Engine::AudioClip::Create("a", 5));
  source->Play();
  source->GetObject()->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
