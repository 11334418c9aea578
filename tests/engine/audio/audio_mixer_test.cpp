/*
 * Configures a mixer from JSON and checks the gain each group ends up with. Parameters are in
 * decibels and gains are linear factors multiplied along the parent chain. Snapshots move the
 * parameters as the runtime's clock advances, except for those set by hand.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_mixer.h"
#include "engine/runtime.h"

namespace {

class AudioMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mixer.Configure(nlohmann::json::parse(R"({
      "groups": [{"name": "Master", "volumeParameter": "MasterVolume"},
                 {"name": "Voice", "parent": "Master", "volumeParameter": "VoiceVolume"},
                 {"name": "SFX", "parent": "Master"}],
      "snapshots": [{"name": "Normal", "values": {"MasterVolume": 0, "VoiceVolume": 0}},
                    {"name": "Quiet", "values": {"MasterVolume": -20, "VoiceVolume": -40}}]})")));
  }
  Engine::Runtime runtime;
  Engine::AudioMixer mixer;
};

TEST_F(AudioMixerTest, ParametersAreDecibelsMultipliedDownTheGroups) {
  // Starts at a value other than the expected 0, so a GetFloat that wrote nothing would be
  // noticed.
  float db = 1;
  EXPECT_TRUE(mixer.GetFloat("VoiceVolume", db));
  EXPECT_EQ(db, 0);
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -20));
  EXPECT_TRUE(mixer.SetFloat("VoiceVolume", -20));
  // -20 dB is a factor of 10^(-20/20) = 0.1, and Voice below Master gets 0.1 * 0.1 = 0.01.
  EXPECT_NEAR(mixer.GroupGain("Voice"), 0.01f, 1e-5);
  EXPECT_NEAR(mixer.GroupGain("SFX"), 0.1f, 1e-5);  // a group without a parameter follows its parent
  EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80));
  // -80 dB counts as full silence: the gain is exactly 0 and not the computed 0.0001.
  EXPECT_EQ(mixer.GroupGain("SFX"), 0);
  // A group nobody defined leaves the sound unchanged.
  EXPECT_EQ(mixer.GroupGain("Unknown"), 1);
  EXPECT_FALSE(mixer.SetFloat("Nope", 0));
  EXPECT_FALSE(mixer.GetFloat("Nope", db));
}

TEST_F(AudioMixerTest, SnapshotsMoveOverTimeExceptParametersSetByHand) {
  mixer.SetFloat("VoiceVolume", -6);
  mixer.TransitionToSnapshot(*mixer.FindSnapshot("Quiet"), 1.0);
  runtime.RunFor(0.5);
  float master = 0, voice = 0;
  mixer.GetFloat("MasterVolume", master);
  mixer.GetFloat("VoiceVolume", voice);
  // Half of the one-second move from 0 to -20 gives -10; the tolerance allows for whole frames.
  EXPECT_NEAR(master, -10, 0.5);
  EXPECT_EQ(voice, -6);
  runtime.RunFor(0.6);
  mixer.GetFloat("MasterVolume", master);
  EXPECT_EQ(master, -20);
  // Clearing hands the parameter back to the snapshot, whose -40 applies at once.
  mixer.ClearFloat("VoiceVolume");
  mixer.GetFloat("VoiceVolume", voice);
  EXPECT_EQ(voice, -40);
  // A duration of 0 takes effect without a frame being run.
  mixer.TransitionToSnapshot(*mixer.FindSnapshot("Normal"), 0);
  mixer.GetFloat("MasterVolume", master);
  EXPECT_EQ(master, 0);
}

TEST_F(AudioMixerTest, RejectsAMalformedDescription) {
  Engine::AudioMixer other;
  std::string error;
  EXPECT_FALSE(other.Configure(nlohmann::json::parse(R"({"groups": [{"parent": "Master"}]})"), &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
