// The settings panel: volumes in decibels, the voice slider's language rule, the language toggle,
// the screen-reader mode, the exit button, and settings kept from the title.
#include <gtest/gtest.h>

#include "engine/speech.h"
#include "engine/ui/self_voicing.h"
#include "engine/audio/audio_mixer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "frontend_fixture.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "engine/ui/button.h"
#include "ui/settings/language_toggles.h"
#include "ui/settings/self_voicing.h"
#include "ui/settings/settings_panel.h"

namespace FrontendTest {
namespace {

using Tessary::SettingsPanel;

// The tests find the panel's controls by name under its card, change them as a player would, and
// compare three places that can differ: the control, the mixer and the save state. The mixer
// follows a control at once, while the save state changes only on confirm.
class Settings : public FrontendFixture {
 protected:
  void SetUp() override { UseFakes(); }
  SettingsPanel* Open() {
    auto* panel = Root<SettingsPanel>("Settings");
    panel->Open();
    return panel;
  }
  Engine::Slider* SliderAt(const char* name) { return Find(std::string("Settings/Card/") + name)->GetComponent<Engine::Slider>(); }
  Engine::Toggle* ToggleAt(const char* name) { return Find(std::string("Settings/Card/") + name)->GetComponent<Engine::Toggle>(); }
  // Starts at 1 because the decibel values expected in these tests are zero or below, so a
  // parameter that was not found can't pass for a right one. The parameter's name is printed when
  // the lookup fails.
  float Db(const char* parameter) {
    float db = 1;
    EXPECT_TRUE(Engine::AudioMixer::Main().GetFloat(parameter, db)) << parameter;
    return db;
  }
  // Asks the services each time and keeps no reference, because a test may put a new save manager
  // in place through UseFakes.
  Tessary::BaseSaveState& State() { return Tessary::Services::SaveManager->SaveState(); }
};

TEST(SettingsVolume, SliderValuesMapToDecibels) {
  struct Case {
    float value, db;
  };
  // From 1 to 100 the values lie on a line of 0.32 dB a step: 1 gives -32 + 0.32 = -31.68, 50
  // gives -16 and 100 gives 0. Zero stands apart: the line would give -32, but the result is -80,
  // so the bottom of the slider is silence and not just quiet.
  for (Case c : {Case{0, -80}, Case{1, -31.68f}, Case{50, -16}, Case{100, 0}})
    EXPECT_NEAR(SettingsPanel::MapSliderValueToDb(c.value), c.db, 1e-4) << c.value;
}

TEST_F(Settings, ControlsSetTheMixerAndConfirmWritesTheSaveState) {
  LoadCore();
  auto* panel = Open();
  SliderAt("Voice")->SetValue(50);
  // Read straight after the slider moves, before any confirm, so that the player hears the change
  // while choosing.
  EXPECT_NEAR(Db("VoiceVolume"), -16, 1e-4);
  SliderAt("Effects")->SetValue(0);
  EXPECT_NEAR(Db("SoundEffectsVolume"), -80, 1e-4);
  // The toggle works on the master volume alone: -80 when off, 0 when on, whatever the single
  // sliders say.
  ToggleAt("Audio")->SetIsOn(false);
  EXPECT_NEAR(Db("MasterVolume"), -80, 1e-4);
  ToggleAt("Audio")->SetIsOn(true);
  EXPECT_NEAR(Db("MasterVolume"), 0, 1e-4);
  ToggleAt("GlossaryLinks")->SetIsOn(false);
  EXPECT_TRUE(State().IsGlossaryLinksEnabled);  // nothing written before confirm
  Press("Settings/Card/Confirm");
  ASSERT_TRUE(runtime.RunUntil([&] { return !panel->IsOpen(); }, 2));
  // The save state holds fractions and not slider steps or decibels, so 50 is stored as 0.5.
  EXPECT_FLOAT_EQ(State().VoiceVolume, 0.5f);
  EXPECT_FLOAT_EQ(State().SfxVolume, 0);
  EXPECT_FALSE(State().IsGlossaryLinksEnabled);
  EXPECT_EQ(State().LanguageCode, "en");
}

TEST_F(Settings, TheVoiceSliderWorksOnlyInEnglish) {
  LoadCore("es");
  Open();
  EXPECT_FALSE(SliderAt("Voice")->IsInteractable());
  EXPECT_TRUE(ToggleAt("Language")->IsOn());  // the Spanish toggle follows the language in use
  // Turning the toggle off goes back to English, and the voice slider must unlock while the panel
  // stays open.
  ToggleAt("Language")->SetIsOn(false);
  EXPECT_EQ(Brindle::LanguageManager::Instance()->Current()->GetLanguageCode().ToString(), "en");
  EXPECT_TRUE(SliderAt("Voice")->IsInteractable());
}

TEST_F(Settings, ASavedSpanishLanguageTurnsTheToggleOnAndChangesTheLanguage) {
  LoadCore("en");
  // Set after the core has started in English, so the change of language checked below can only
  // come from opening the panel.
  State().LanguageCode = "es";
  Open();
  EXPECT_TRUE(ToggleAt("Language")->IsOn());
  EXPECT_EQ(Brindle::LanguageManager::Instance()->Current()->GetLanguageCode().ToString(), "es");
}

TEST_F(Settings, TheScreenReaderSpeaksTheFocusedControlAndMutesTheMusic) {
  // What the engine's speech output would say, read from a recording synthesiser instead of audio.
  struct Recorder : Engine::SpeechSynthesizer {
    // Holds a reference to the test's own list, so that what is spoken can be read there after the
    // synthesiser has been handed over.
    explicit Recorder(std::vector<std::string>& lines) : said(lines) {}
    void Speak(std::string_view text, std::string_view) override { said.emplace_back(text); }
    void Stop() override {}
    bool IsSpeaking() const override { return false; }
    std::vector<std::string>& said;
  };
  std::vector<std::string> spoken;
  Engine::Speech::SetSynthesizer(std::make_shared<Recorder>(spoken));
  LoadCore();
  // Two classes share this name: the engine's component, added here, does the speaking, and the
  // Tessary one, asked below, tells whether the mode is on.
  Engine::Object::Create("SelfVoicing", Find("Settings")->Parent())->AddComponent<Engine::SelfVoicing>();
  Open();
  // Any value but zero would do; it makes the drop to 0 visible when the screen reader is turned
  // on.
  SliderAt("Music")->SetValue(70);
  ToggleAt("ScreenReader")->SetIsOn(true);
  EXPECT_EQ(SliderAt("Music")->Value(), 0);
  EXPECT_NEAR(Db("BGMVolume"), -80, 1e-4);
  EXPECT_TRUE(Tessary::SelfVoicing::IsEnabled());
  Engine::EventSystem::Current().SetFocus(SliderAt("Effects"));
  // Has to be an assertion that stops the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(spoken.empty());
  // The line is made of the control's label, its kind and its value; a button, as below, has no
  // value to add.
  EXPECT_EQ(spoken.back(), "Sound effects, slider, 100");
  Engine::EventSystem::Current().SetFocus(Find("Settings/Card/Confirm")->GetComponent<Engine::Selectable>());
  EXPECT_EQ(spoken.back(), "Done, button");
  ToggleAt("ScreenReader")->SetIsOn(false);
  EXPECT_EQ(SliderAt("Music")->Value(), 0);  // turning it off does not bring the music back
  // The count is taken after the toggle is off, since turning it off may itself say something.
  // From here on a change of focus must add no line.
  size_t before = spoken.size();
  Engine::EventSystem::Current().SetFocus(SliderAt("Voice"));
  EXPECT_EQ(spoken.size(), before);
}

TEST_F(Settings, ExitToTitleIsOfferedOnlyDuringAGameAndAsksFirst) {
  LoadCore();
  auto* panel = Open();
  int exits = 0;
  panel->OnExitToTitle.Subscribe([&] { ++exits; });
  Press("Settings/Card/ExitToTitle");
  ASSERT_TRUE(Shown("Settings/ExitConfirm"));
  // Compared with the language's own entry and not with fixed words, so the text can be reworded
  // without touching the test; what matters is that the variant for a player who isn't logged in
  // is chosen.
  EXPECT_EQ(Find("Settings/ExitConfirm/Card/Question")->GetComponent<Engine::Text>()->GetText(),
            Brindle::LanguageManager::Instance()->Current()->Get("UI/Settings/ExitConfirm/NotLoggedIn"));
  Press("Settings/ExitConfirm/Card/Cancel");
  EXPECT_FALSE(Shown("Settings/ExitConfirm"));
  EXPECT_EQ(exits, 0);
  Press("Settings/Card/ExitToTitle");
  Press("Settings/ExitConfirm/Card/Confirm");
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(panel->IsOpen());
  // With the front end loaded the same panel counts as opened from the title, where there is no
  // game to leave, so the button is hidden.
  LoadFrontend();
  panel->Open();
  EXPECT_FALSE(Shown("Settings/Card/ExitToTitle"));
}

TEST_F(Settings, SettingsChangedOnTheTitleAreSavedAtOnce) {
  LoadCore();
  LoadFrontend();
  // The retrieval sets the sliders from the save, so the slider is moved only once that is over.
  ASSERT_TRUE(runtime.RunUntil([&] { return retrieved == 1; }, 5));
  Open();
  SliderAt("Music")->SetValue(30);
  Press("Settings/Card/Confirm");
  // Gives the write time to finish before the save manager is replaced.
  runtime.RunFor(1);
  // A fresh save manager reading this device's files sees the new volume.
  UseFakes();
  runtime.RunUntilComplete(Tessary::Services::SaveManager->Load());
  EXPECT_FLOAT_EQ(State().BgmVolume, 0.3f);
}

TEST_F(Settings, TheFrontEndsAnnouncementsApplyTheSavedSettings) {
  SaveWithProgress();
  State().BgmVolume = 0.25f;
  // SaveWithProgress has already written its file, so the changed volume needs a second save to be
  // there when the front end retrieves it.
  runtime.RunUntilComplete(Tessary::Services::SaveManager->Save());
  LoadCore();
  LoadFrontend();  // created after the panel: the panel follows it anyway
  ASSERT_TRUE(runtime.RunUntil([&] { return retrieved == 1; }, 5));
  // The panel is never opened here: the retrieval alone must move the slider, 0.25 becoming 25,
  // and the mixer with it, to -32 + 0.32 * 25 = -24 dB.
  EXPECT_EQ(SliderAt("Music")->Value(), 25);
  EXPECT_NEAR(Db("BGMVolume"), SettingsPanel::MapSliderValueToDb(25), 1e-4);
}

TEST_F(Settings, SavedSettingsThatMatchTheControlsStillReachTheirTargets) {
  auto* glossary = Engine::Object::Create("Glossary")->AddComponent<Brindle::GlossaryManager>();
  SaveWithProgress();
  State().IsAudioEnabled = false;
  State().IsGlossaryLinksEnabled = false;
  runtime.RunUntilComplete(Tessary::Services::SaveManager->Save());
  Engine::AudioMixer::Main().SetFloat("MasterVolume", 0);  // a fresh start: sound on, links on
  glossary->SetLinksEnabled(true);
  LoadCore();
  LoadFrontend();
  ASSERT_TRUE(runtime.RunUntil([&] { return retrieved == 1; }, 5));
  EXPECT_FALSE(ToggleAt("Audio")->IsOn());
  EXPECT_NEAR(Db("MasterVolume"), -80, 1e-4);
  EXPECT_FALSE(ToggleAt("GlossaryLinks")->IsOn());
  EXPECT_FALSE(glossary->LinksEnabled());
}

TEST_F(Settings, TheScreenReaderStaysOnAcrossARestart) {
  LoadCore();
  Open();
  ToggleAt("ScreenReader")->SetIsOn(true);
  Engine::Speech::SetEnabled(false);  // the program ends
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Core"));
  LoadCore();
  EXPECT_TRUE(ToggleAt("ScreenReader")->IsOn());
  EXPECT_TRUE(Tessary::SelfVoicing::IsEnabled());
  ToggleAt("ScreenReader")->SetIsOn(false);
  runtime.RunUntilComplete(runtime.Scenes().UnloadAsync("Core"));
  LoadCore();
  EXPECT_FALSE(ToggleAt("ScreenReader")->IsOn());
  EXPECT_FALSE(Tessary::SelfVoicing::IsEnabled());
}

}  // namespace
}  // namespace FrontendTest

namespace FrontendTest {
namespace {

TEST_F(Settings, TheLanguageButtonOffersTheOtherLanguageAndTheSliderShowsItsGroups) {
  LoadCore("en");
  auto* languages = Brindle::LanguageManager::Instance();
  // Relies on the order of the available languages: English first, Spanish second.
  auto en = languages->GetAvailableLanguages()[0], es = languages->GetAvailableLanguages()[1];
  Engine::Object* row = Engine::Object::Create("LanguageRow");
  auto* button = row->AddComponent<Engine::Button>();
  Engine::Text* label = Engine::Object::Create("Label", row)->AddComponent<Engine::Text>();
  // The row is switched off while the component is added and its fields are filled, so that it
  // comes alive with its label and both languages in place.
  row->SetActive(false);
  auto* toggle = row->AddComponent<Tessary::LanguageToggleButton>();
  toggle->label = label;
  toggle->language1 = en;
  toggle->language2 = es;
  row->SetActive(true);
  runtime.Step();
  EXPECT_EQ(label->GetText(), es->Get("Core/ChangeLanguage"));  // offers Spanish, written in Spanish
  // The language and the label are both read right after the press, so the label has to follow the
  // change of language without waiting for a frame.
  button->Press();
  EXPECT_EQ(languages->Current(), es);
  EXPECT_EQ(label->GetText(), en->Get("Core/ChangeLanguage"));

  Engine::Object* sliderRow = Engine::Object::Create("LanguageSlider");
  auto* slider = sliderRow->AddComponent<Engine::Slider>();
  // A range of 0 to 1 in whole numbers leaves two positions: 0 for the first language and 1 for
  // the second.
  slider->maxValue = 1;
  slider->wholeNumbers = true;
  Engine::Object* englishMark = Engine::Object::Create("English", sliderRow);
  Engine::Object* spanishMark = Engine::Object::Create("Spanish", sliderRow);
  auto* two = sliderRow->AddComponent<Tessary::LanguageSlider>();
  two->language1 = en;
  two->language2 = es;
  two->language1OnGroup = {englishMark};
  two->language2OnGroup = {spanishMark};
  runtime.Step();
  // Spanish is in use after the button above. Going to 1 first makes the following 0 a real change
  // of value, whichever side the slider started on.
  slider->SetValue(1);
  slider->SetValue(0);
  EXPECT_EQ(languages->Current(), en);
  // Each group is shown only while its own language is the current one, so every move must switch
  // one on and the other off.
  EXPECT_TRUE(englishMark->ActiveSelf());
  EXPECT_FALSE(spanishMark->ActiveSelf());
  slider->SetValue(1);
  EXPECT_EQ(languages->Current(), es);
  EXPECT_FALSE(englishMark->ActiveSelf());
  EXPECT_TRUE(spanishMark->ActiveSelf());
}

}  // namespace
}  // namespace FrontendTest
