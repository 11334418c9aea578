/*
 * Follows a voice line from its key to a sounding clip: a widget finds the key, the manager turns
 * it into a file request, and the answer starts the line, fails quietly or opens a dialog. The
 * fixture answers requests from a table of status codes, so a test can change the outcome between
 * a failure and its retry. The last tests use the manager's own loader, on files on disk and on
 * files fetched first. Results are handled as the runtime advances, so it is stepped before
 * outcomes are checked.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/on_demand_files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "text_audio/audio_manager.h"
#include "text_audio/localized_text.h"
#include "text_audio/vo_widget.h"
#include "temp_data_folder.h"
#include "text_audio_fixture.h"

using namespace Tessary;

namespace {

// A "DisconnectedVO" dialog that records how often it was opened.
struct FakeDialog : IDisconnectedVODialog {
  // The dialog owns both events and hands them out by reference; raising one in a test plays the
  // part of the player's choice.
  Engine::Event<> reconnected, continueWithout;
  int opened = 0;
  Engine::Event<>& ReconnectedEvent() override { return reconnected; }
  Engine::Event<>& ContinueWithoutVOEvent() override { return continueWithout; }
  void Open() override { ++opened; }
};

class VoiceOverTest : public ::testing::Test {
 protected:
  VoiceOverTest() {
    // The lookup is shared by the whole program and returns the address of this fixture's dialog,
    // so the destructor has to clear it.
    FindDisconnectedVODialog = [this] { return &dialog; };
    manager = Engine::Object::Create("Audio")->AddComponent<AudioManager>();
    // Answers requests from a table of status codes by file name; 200 gives a clip of 1 s.
    manager->requestClip = [this](const std::filesystem::path& location, AudioType) -> Engine::Task<VOLoadAnswer> {
      requested.push_back(location);
      // count comes first because operator[] would insert 0 for an unlisted file, and 0 is treated
      // as a failure. Unlisted files therefore answer 200.
      auto status = statusByFile.count(location.filename().string()) ? statusByFile[location.filename().string()] : 200;
      VOLoadAnswer answer;
      answer.statusCode = status;
      if (status == 200) answer.clip = Engine::AudioClip::Create(location.stem().string(), 1.0);
      else answer.error = "status " + std::to_string(status);
      return Engine::Task<VOLoadAnswer>::FromResult(answer);
    };
  }
  ~VoiceOverTest() override { FindDisconnectedVODialog = nullptr; }

  // A widget with a localized text showing key, built inactive and then activated.
  VOWidget* MakeWidget(const std::string& key, VOWidget::EnableBehavior behaviour = VOWidget::EnableBehavior::None) {
    auto* object = Engine::Object::Create("Reply");
    object->SetActive(false);
    object->AddComponent<Engine::Text>();
    object->AddComponent<Brindle::LocalizedText>(Brindle::LocalizationKey(key));
    auto* widget = object->AddComponent<VOWidget>(behaviour);
    // The button has an object of its own below the widget's, so it can be hidden while the widget
    // stays active.
    auto* replay = Engine::Object::Create("Replay", object)->AddComponent<Engine::Button>();
    object->SetActive(true);
    widget->SetReplayButton(replay);
    return widget;
  }

  TextAudioTest::Languages l;
  FakeDialog dialog;
  AudioManager* manager = nullptr;
  std::vector<std::filesystem::path> requested;
  std::map<std::string, int> statusByFile;
};

TEST_F(VoiceOverTest, AKeyBecomesAFileInTheVoiceFolder) {
  bool loaded = false;
  AudioManager::LoadVoiceOver("Interviews/Moon/Reply", [&](Engine::AudioClipPtr clip) {
    loaded = true;
    EXPECT_EQ(clip->name, "Interviews/Moon/Reply");  // named by the key as given
  }, [] {});
  // The loader above names its clip by the file stem, "Interviews_Moon_Reply", so the check in the
  // callback shows that the clip is renamed to the key before it is handed over.
  l.runtime.Step();
  ASSERT_EQ(requested.size(), 1u);
  EXPECT_EQ(requested[0], Engine::Files::ReadOnlyDataPath() / "VO" / "Interviews_Moon_Reply.mp3");
  EXPECT_TRUE(loaded);
  manager->audioType = AudioType::OGGVORBIS;
  EXPECT_EQ(manager->VOFileName("A/B"), "A_B.ogg");
  // An empty pattern turns the replacement off, so the slash stays in the name.
  manager->regexPattern = "";
  EXPECT_EQ(manager->VOFileName("A/B"), "A/B.ogg");
  // VOFileName throws for this type instead of returning a name.
  manager->audioType = AudioType::AIFF;
  EXPECT_THROW(manager->VOFileName("A"), std::runtime_error);
}

TEST_F(VoiceOverTest, GenderVariantsOfAKey) {
  struct Case {
    Gender gender;
    bool prefix;
    const char* expected;
  };
  // The mark goes behind the key, or in front of it with the underscore still leading: "Key_M"
  // becomes "_MKey". Unassigned leaves the key as it is.
  for (const Case& c : {Case{Gender::Male, false, "Key_M"}, Case{Gender::Female, false, "Key_F"},
                        Case{Gender::NonBinary, false, "Key_NB"}, Case{Gender::Unassigned, false, "Key"},
                        Case{Gender::Male, true, "_MKey"}}) {
    manager->useAsPrefix = c.prefix;
    EXPECT_EQ(AudioManager::ApplyGenderSuffix(c.gender, "Key"), c.expected);
  }
}

TEST_F(VoiceOverTest, InSpanishNothingLoadsOrPlays) {
  auto* widget = MakeWidget("Interviews/Moon/Reply");
  l.manager->ChangeLanguage(l.spanish);
  EXPECT_FALSE(widget->ReplayButton()->GetObject()->ActiveSelf());
  int callbacks = 0;
  // With voice-over off neither callback runs, not even the failure one, so a caller must not wait
  // for one of them.
  AudioManager::LoadVoiceOver("A", [&](Engine::AudioClipPtr) { ++callbacks; }, [&] { ++callbacks; });
  widget->Play();
  l.runtime.RunFor(0.1);
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(requested.empty());
  l.manager->ChangeLanguage(l.english);
  EXPECT_TRUE(widget->ReplayButton()->GetObject()->ActiveSelf());
}

TEST_F(VoiceOverTest, PlayingTheSameKeyTwiceLoadsOnce) {
  auto* widget = MakeWidget("Interviews/Moon/Reply");
  widget->Play();
  l.runtime.Step();
  EXPECT_TRUE(manager->m_VOSource->IsPlaying());
  // Lets the 1 s clip end, so the press starts it anew. No step follows the press: the clip is
  // already loaded and plays at once.
  l.runtime.RunFor(1.2);
  widget->ReplayButton()->Press();
  EXPECT_TRUE(manager->m_VOSource->IsPlaying());
  EXPECT_EQ(requested.size(), 1u);
  // The suffix also switches the lookup mode. The key becomes "Interviews/Moon/Reply_Lee", which
  // differs from the loaded one and so causes a second request.
  widget->SetKeySuffix("_Lee");
  EXPECT_EQ(widget->keyLookupMode, VOWidget::KeyLookupMode::LocalizedTextWithPrefixAndSuffix);
  widget->Play();
  l.runtime.Step();
  ASSERT_EQ(requested.size(), 2u);
  EXPECT_EQ(requested[1].filename(), "Interviews_Moon_Reply_Lee.mp3");
}

TEST_F(VoiceOverTest, AMissingFileFailsQuietly) {
  statusByFile["Missing.mp3"] = 404;
  auto* widget = MakeWidget("Missing");
  int failures = 0;
  widget->OnFailure.Subscribe([&] { ++failures; });
  widget->Play();
  l.runtime.Step();
  EXPECT_EQ(failures, 1);
  // A 404 reaches the widget's failure event but does not open the dialog, unlike the status 0
  // used in the next test.
  EXPECT_EQ(dialog.opened, 0);
  widget->Play();  // the key is the last one tried: no second request
  l.runtime.Step();
  EXPECT_EQ(requested.size(), 1u);
}

TEST_F(VoiceOverTest, OtherFailuresOfferTheDialogToRetryOrGoOnWithout) {
  statusByFile["Flaky.mp3"] = 0;
  manager->showLoadErrors = true;
  Engine::LogCapture log;
  auto* widget = MakeWidget("Flaky");
  widget->Play();
  l.runtime.Step();
  EXPECT_EQ(dialog.opened, 1);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[VOManager] Failed to load VO for 'Flaky' from '"));
  // Must come before the event is raised, so that the repeated request is answered with 200.
  statusByFile.erase("Flaky.mp3");
  dialog.reconnected.Raise();  // retry: the widget switches voice-over on and the load runs again
  l.runtime.Step();
  EXPECT_EQ(requested.size(), 2u);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "reconnected"));
  EXPECT_TRUE(widget->LastLoadedClip());

  statusByFile["Other.mp3"] = 0;
  // Changing the text's key is enough: the widget looks it up again when it plays.
  widget->GetObject()->GetComponent<Brindle::LocalizedText>()->SetKey("Other");
  widget->Play();
  l.runtime.Step();
  EXPECT_EQ(dialog.opened, 2);
  dialog.continueWithout.Raise();
  // Going on without voices turns voice-over off for the whole manager, which also hides the
  // replay button.
  EXPECT_TRUE(manager->forceVOOff);
  EXPECT_FALSE(AudioManager::IsVOEnabled());
  EXPECT_FALSE(widget->ReplayButton()->GetObject()->ActiveSelf());
  dialog.reconnected.Raise();  // the one-shot handlers are gone: nothing loads again
  l.runtime.Step();
  // Two requests for Flaky and one for Other; a handler left behind would have made a fourth.
  EXPECT_EQ(requested.size(), 3u);
}

TEST_F(VoiceOverTest, AWidgetDestroyedWhileTheRetryDialogIsOpenIsLeftAlone) {
  statusByFile["Flaky.mp3"] = 0;
  auto* widget = MakeWidget("Flaky");
  widget->Play();
  l.runtime.Step();
  ASSERT_EQ(dialog.opened, 1);
  Engine::Object::Destroy(widget->GetObject());  // the screen goes while the dialog is open
  l.runtime.Step();
  dialog.reconnected.Raise();  // the retry fails again, with no widget left to tell
  l.runtime.Step();
  EXPECT_EQ(requested.size(), 2u);
  EXPECT_EQ(dialog.opened, 2);
  statusByFile.erase("Flaky.mp3");
  dialog.reconnected.Raise();  // and a retry that succeeds has no widget to hand the clip to
  l.runtime.Step();
  // First try, failed retry and successful retry make three requests, so the retry does not depend
  // on the widget that started it.
  EXPECT_EQ(requested.size(), 3u);
}

TEST_F(VoiceOverTest, KeyErrorsAreLoggedAndNothingPlays) {
  Engine::LogCapture log;
  // This widget has neither a static key nor a text component, while the one below has a text
  // whose key is empty. Each case has its own message, logged within Play.
  auto* bare = Engine::Object::Create("Bare")->AddComponent<VOWidget>(VOWidget::EnableBehavior::None);
  bare->Play();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "No key or LocalizedText assigned!"));
  auto* widget = MakeWidget("");
  widget->Play();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "LocalizedText was assigned but was not given a key!"));
  l.runtime.Step();
  EXPECT_TRUE(requested.empty());
}

TEST_F(VoiceOverTest, ActivationPlaysAfterTheDelayAndDeactivationStopsItsLine) {
  auto* object = Engine::Object::Create("Line");
  object->SetActive(false);
  auto* widget = object->AddComponent<VOWidget>(VOWidget::EnableBehavior::PlayOnEnable, VOWidget::KeyLookupMode::Static, "Core/Intro");
  // Set before activation, because activation starts the delay. After 0.3 s the clip is loaded but
  // silent; after 0.6 s the 0.5 s are over and it plays.
  widget->m_enableDelay = 0.5f;
  object->SetActive(true);
  l.runtime.RunFor(0.3);
  EXPECT_EQ(requested.size(), 1u);  // loaded at once, played later
  EXPECT_FALSE(manager->m_VOSource->IsPlaying());
  l.runtime.RunFor(0.3);
  EXPECT_TRUE(manager->m_VOSource->IsPlaying());
  object->SetActive(false);
  EXPECT_FALSE(manager->m_VOSource->IsPlaying());
}

TEST_F(VoiceOverTest, ARealFileLoadsFromTheVoiceFolder) {
  manager->requestClip = nullptr;  // back to the files on disk
  // The static load functions go through the first manager, so this second one serves only to
  // supply the default loader, which is copied across.
  auto* fresh = Engine::Object::Create("Audio2")->AddComponent<AudioManager>();
  ASSERT_TRUE(fresh->requestClip);
  manager->requestClip = fresh->requestClip;
  manager->audioType = AudioType::WAV;
  manager->VOPath = "tests/engine/audio/fixtures";
  Engine::AudioClipPtr loaded;
  int failures = 0;
  // The slashes become underscores, giving tone_half_second.wav in the fixtures folder, which
  // VOPath names relative to the data path.
  AudioManager::LoadVoiceOver("tone/half/second", [&](Engine::AudioClipPtr c) { loaded = c; }, [&] { ++failures; });
  AudioManager::LoadVoiceOver("no/such/line", [&](Engine::AudioClipPtr c) { loaded = c; }, [&] { ++failures; });
  l.runtime.RunFor(0.1);
  ASSERT_TRUE(loaded);
  EXPECT_NEAR(loaded->length, 0.5, 1e-3);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(dialog.opened, 0);  // missing files never open the dialog
}

// Voice files fetched on demand (as the browser build does): the file arrives before it is read, a
// missing one fails quietly, a fetch without an answer offers the retry dialog.
TEST_F(VoiceOverTest, VoiceFilesFetchedOnDemandLoadOrFail) {
  TestSupport::TempDataFolder served("vantor-vo-fetch");
  manager->requestClip = Engine::Object::Create("Audio2")->AddComponent<AudioManager>()->requestClip;
  manager->audioType = AudioType::WAV;
  manager->VOPath = "VO";
  // From here voice files are looked for in the temporary folder, where a file exists only once a
  // case below has put it there.
  Engine::Files::SetReadOnlyDataPath(served.Path());
  struct Case {
    const char* key;
    int status;
    bool loads;
    int dialogs;
  } cases[] = {{"line/fetched", 200, true, 0}, {"line/missing", 404, false, 0}, {"line/offline", 0, false, 1}};
  std::vector<std::string> fetched;
  std::optional<Engine::TaskSource<Engine::OnDemandFiles::Answer>> pending;
  // Handles only files directly inside the VO folder and declines other paths. Each fetch gets a
  // fresh source, whose task stays open until the test sets a result; that is how the waiting
  // state can be observed.
  Engine::OnDemandFiles::SetFetcher([&](const std::filesystem::path& path) -> std::optional<Engine::Task<Engine::OnDemandFiles::Answer>> {
    if (path.parent_path() != served.Path() / "VO") return std::nullopt;
    fetched.push_back(path.filename().string());
    pending.emplace();
    return pending->GetTask();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    dialog.opened = 0;
    Engine::AudioClipPtr loaded;
    int failures = 0;
    AudioManager::LoadVoiceOver(c.key, [&](Engine::AudioClipPtr clip) { loaded = clip; }, [&] { ++failures; });
    l.runtime.RunFor(0.1);
    ASSERT_TRUE(pending);
    EXPECT_FALSE(loaded || failures);  // the load waits for its fetch
    // The file is put in place before the answer is given, since the load reads it as soon as the
    // fetch reports success.
    if (c.status == 200) {
      auto target = served.Path() / "VO" / fetched.back();
      std::filesystem::create_directories(target.parent_path());
      std::filesystem::copy_file(TestSupport::SourceDir() / "tests/engine/audio/fixtures/tone_half_second.wav", target);
    }
    pending->SetResult(Engine::OnDemandFiles::Answer{c.status, c.status ? "refused" : "no network"});
    // Emptied so that the check for a pending fetch in the next round proves a new one began.
    pending.reset();
    l.runtime.RunFor(0.1);
    EXPECT_EQ(static_cast<bool>(loaded), c.loads);
    if (loaded) {
      EXPECT_NEAR(loaded->length, 0.5, 1e-3);
    }
    EXPECT_EQ(failures, c.loads ? 0 : 1);
    EXPECT_EQ(dialog.opened, c.dialogs);
  }
  EXPECT_EQ(fetched, (std::vector<std::string>{"line_fetched.wav", "line_missing.wav", "line_offline.wav"}));
  // The fetcher refers to local variables of this test, so it is removed before they go out of
  // scope.
  Engine::OnDemandFiles::SetFetcher(nullptr);
}

}  // namespace
