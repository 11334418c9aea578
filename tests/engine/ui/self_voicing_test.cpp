#include "engine/ui/self_voicing.h"

#include "engine/speech.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace Engine::Testing {
namespace {

// Records what would be spoken; "speaking" lasts until the test says it ended.
class RecordingSynthesizer : public SpeechSynthesizer {
 public:
  void Speak(std::string_view text, std::string_view language) override {
    said.push_back(std::string(language) + ": " + std::string(text));
    speaking = true;
  }
  void Stop() override {
    // Logged only when it cuts speech short, so an idle stop leaves the log unchanged.
    if (speaking) said.push_back("(stop)");
    speaking = false;
  }
  bool IsSpeaking() const override { return speaking; }
  std::vector<std::string> said;
  bool speaking = false;
};

class SelfVoicingTest : public UiTest {
 protected:
  SelfVoicingTest() { Speech::SetSynthesizer(synth); }
  ~SelfVoicingTest() override {
    Speech::SetEnabled(false);
    Speech::SetSynthesizer(nullptr);
    Speech::SetLanguage("en");
  }
  std::shared_ptr<RecordingSynthesizer> synth = std::make_shared<RecordingSynthesizer>();
};

TEST_F(SelfVoicingTest, WithTheSettingOnTheFocusedControlAndNewLinesAreSpoken) {
  Object* screen = Screen();
  screen->AddComponent<SelfVoicing>();
  Button* ok = Widgets::MakeButton(screen, "Ok", "Continue");
  ok->GetObject()->Transform().Place({0, 0}, {300, 80}, {0, 0});
  Toggle* subtitles = Widgets::MakeCheckbox(screen, "Subtitles", "Subtitles", true);
  subtitles->GetObject()->Transform().Place({0, 0}, {300, 60}, {0, 100});
  std::vector<bool> speaking;
  // Declared after the vector its callback writes to, so the subscription handle is destroyed
  // first.
  auto ducking = Speech::OnSpeakingChanged().Scoped([&](bool s) { speaking.push_back(s); });

  Events().SetFocus(ok);  // the setting is off: silence
  EXPECT_TRUE(synth->said.empty());
  // Turning speech on does not announce the control already focused; the first entry comes from
  // tabbing to Subtitles.
  Speech::SetEnabled(true);
  Events().KeyDown(Key::Tab);
  Speech::SetLanguage("es");
  SelfVoicing::SpeakLine("Buenos días, señor presidente.");
  EXPECT_EQ(synth->said, (std::vector<std::string>{"en: Subtitles, toggle, checked", "es: Buenos días, señor presidente."}));
  EXPECT_EQ(speaking, (std::vector<bool>{true}));  // one stretch of speech: the music stays ducked
  synth->speaking = false;  // the utterance ends
  // The end of the utterance is noticed during a step, which then reports false.
  runtime.Step();
  EXPECT_EQ(speaking, (std::vector<bool>{true, false}));
  Speech::SetEnabled(false);
  Events().KeyDown(Key::Tab);
  EXPECT_EQ(synth->said.size(), 2u);
}

TEST_F(SelfVoicingTest, UnloadingAScreensSceneWithdrawsTheLinesSaidOnIt) {
  Screen()->AddComponent<SelfVoicing>();
  runtime.Scenes().Register("Interview", [](Scene&) {});
  runtime.RunUntilComplete(runtime.Scenes().LoadAdditiveAsync("Interview"));
  int withdrawn = 0;
  auto listening = SelfVoicing::OnLinesWithdrawn().Scoped([&] { ++withdrawn; });
  SelfVoicing::SpeakLine("The rockets are ready.");
  EXPECT_EQ(withdrawn, 0);
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Interview"));
  EXPECT_EQ(withdrawn, 1);
}

}  // namespace
}  // namespace Engine::Testing
