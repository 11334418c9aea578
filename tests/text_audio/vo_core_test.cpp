/*
 * Drives voice sources, their button and its container through their manager on a live runtime,
 * with the loading of clips replaced by answers made in memory. A key given to a source turns into
 * a file request, the answer arrives as a finished task, and a runtime step lets the source act on
 * it. That is why the tests step the runtime between playing and checking. The shared language
 * objects supply the change to Spanish, under which playing is stopped and nothing new loads.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "text_audio/vo_core.h"
#include "text_audio_fixture.h"

using namespace Tessary;

namespace {

class VoiceCoreTest : public ::testing::Test {
 protected:
  VoiceCoreTest() {
    manager = Engine::Object::Create("VO")->AddComponent<VOManager>();
    // Each request is recorded relative to the VO folder, so the key "Core/Intro" shows up as
    // "Core/Intro.mp3". A file whose stem is "Missing" gets status 404 and no clip; other files
    // get a clip of 1 s.
    manager->requestClip = [this](const std::filesystem::path& location, AudioType) {
      requested.push_back(location.lexically_relative(Engine::Files::ReadOnlyDataPath() / "VO").string());
      VOLoadAnswer answer;
      if (location.stem() == "Missing") answer.statusCode = 404;
      else answer.clip = Engine::AudioClip::Create(location.stem().string(), 1.0);
      return Engine::Task<VOLoadAnswer>::FromResult(answer);
    };
    l.runtime.Step();
  }
  VOSource* MakeSource(const std::string& key) {
    auto* object = Engine::Object::Create("Line");
    // The source is added while its object is inactive, so activation finds it complete. With
    // None, activation requests nothing and a test decides when to play.
    object->SetActive(false);
    auto* source = object->AddComponent<VOSource>(key, VOSource::EnableBehavior::None);
    object->SetActive(true);
    return source;
  }
  TextAudioTest::Languages l;
  VOManager* manager = nullptr;
  std::vector<std::string> requested;
};

TEST_F(VoiceCoreTest, ASourcePlaysItsLineAndReportsTheEnd) {
  auto* source = MakeSource("Core/Intro");
  int completed = 0, played = 0;
  source->OnComplete.Subscribe([&] { ++completed; });
  manager->OnPlay.Subscribe([&](VOSource*) { ++played; });
  source->Play();
  l.runtime.Step();
  EXPECT_EQ(requested, std::vector<std::string>{"Core/Intro.mp3"});  // no key replacement by default
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(played, 1);
  // 1.1 s runs just past the 1 s clip, so the end has been noticed.
  l.runtime.RunFor(1.1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(completed, 1);
  source->SetKeySuffix("_B");
  EXPECT_EQ(source->key, "Core/Intro_B");
}

TEST_F(VoiceCoreTest, LosingVoiceOverStopsEverySource) {
  auto* a = MakeSource("A");
  auto* b = MakeSource("B");
  b->stopAllVO = false;
  a->Play();
  b->Play();
  l.runtime.Step();
  ASSERT_TRUE(a->IsPlaying() && b->IsPlaying());
  int stops = 0;
  manager->OnStop.Subscribe([&] { ++stops; });
  l.manager->ChangeLanguage(l.spanish);
  // The language change also stops b, although it has stopAllVO off, and the manager raises OnStop
  // once for both sources.
  EXPECT_FALSE(a->IsPlaying() || b->IsPlaying());
  EXPECT_EQ(stops, 1);
  b->Play();
  l.runtime.Step();
  EXPECT_FALSE(b->IsPlaying());  // nothing loads in Spanish
}

TEST_F(VoiceCoreTest, FailuresAreAlwaysLoggedAndReported) {
  Engine::LogCapture log;
  std::vector<std::string> failed;
  manager->OnFailure.Subscribe([&](const std::string& key) { failed.push_back(key); });
  MakeSource("Missing")->Play();
  l.runtime.Step();
  EXPECT_EQ(failed, std::vector<std::string>{"Missing"});
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[VOManager] Failed to load VO for 'Missing'"));
  // The duplicate is reported while the component is being added, so no step is needed before the
  // check.
  Engine::Object::Create("Second")->AddComponent<VOManager>();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "There is already a VOManager instance!"));
}

TEST_F(VoiceCoreTest, TheButtonPlaysAndTheContainerFollowsTheLanguage) {
  auto* object = Engine::Object::Create("Speak");
  object->SetActive(false);
  auto* button = object->AddComponent<Engine::Button>();
  auto* source = object->AddComponent<VOSource>("Line", VOSource::EnableBehavior::None);
  object->AddComponent<VOButton>();
  auto* container = object->AddComponent<VOButtonContainer>();
  object->SetActive(true);
  button->Press();
  l.runtime.Step();
  EXPECT_TRUE(source->IsPlaying());
  l.manager->ChangeLanguage(l.spanish);
  // The container sits on the object that gets hidden, so it must still hear the change back to
  // English while that object is inactive.
  EXPECT_FALSE(object->ActiveSelf());
  l.manager->ChangeLanguage(l.english);
  EXPECT_TRUE(object->ActiveSelf());
  (void)container;
}

}  // namespace
