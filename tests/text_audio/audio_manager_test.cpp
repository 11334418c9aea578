/*
 * Checks how music, voice and effects behave over simulated time, and which sounds the UI controls
 * make. The tests call AudioManager's static functions, let the runtime advance, then read the
 * volume, clip and mute flag of the manager's sources, since fades progress only while the runtime
 * runs. Most use a fixture with clips made in code; others load the shipped sound table or run
 * with no manager at all. The last two tests cover the mixer snapshot switcher and the sounds
 * attached to buttons and toggles. The main mixer is shared between tests, so those that fill it
 * clear it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/application.h"
#include "engine/audio/audio_mixer.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "text_audio/audio_manager.h"
#include "text_audio/ui_sounds.h"
#include "text_audio_fixture.h"

using namespace Tessary;
using Engine::AudioClip;

namespace {

// Gives each test a manager whose tables are filled by hand, so ids such as "theme" and "collect"
// resolve without reading files.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    manager = Engine::Object::Create("Audio")->AddComponent<AudioManager>();
    manager->m_additionalMusic = {{"theme", theme}, {"other", other}};
    manager->m_additionalSounds = {{"collect", AudioClip::Create("collect", 0.5)}, {"line", AudioClip::Create("line", 1.0)}};
    manager->m_selectableStateSounds = {{"default", AudioClip::Create("hover", 0.1), AudioClip::Create("click", 0.1),
                                         AudioClip::Create("disabled", 0.1)}};
    manager->m_TitleMusic = AudioClip::Create("title", 30);
  }
  // The main mixer outlives the fixture, so what one test leaves in it would reach the next.
  ~AudioManagerTest() override { Engine::AudioMixer::Main().Clear(); }
  Engine::AudioSource& Music() { return *manager->m_MusicSource; }
  Engine::AudioSource& Voice() { return *manager->m_VOSource; }

  TextAudioTest::Languages l;
  // Members are initialised before the constructor body runs, so both clips exist when the music
  // table takes them. Tests compare against these same pointers.
  Engine::AudioClipPtr theme = AudioClip::Create("theme", 60), other = AudioClip::Create("other", 60);
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheTitleMusicFadesIn) {
  AudioManager::PlayTitleMusic();
  EXPECT_EQ(Music().Clip()->name, "title");
  // The volume must be 0 as soon as the call returns, before a frame has run, or the title would
  // start with a burst of full volume.
  EXPECT_EQ(Music().volume, 0);
  // A full fade takes about half a second: 0.25 s in, the volume is near 0.5, and at 0.55 s it is
  // exactly 1 and the routine has ended. The tolerance allows for whole frames.
  l.runtime.RunFor(0.25);
  EXPECT_NEAR(Music().volume, 0.5f, 0.05f);
  l.runtime.RunFor(0.3);
  EXPECT_EQ(Music().volume, 1);
  EXPECT_FALSE(manager->IsMusicRoutineRunning());
}

TEST_F(AudioManagerTest, MusicByIdCrossFadesAndDoesNotRestartTheSameClip) {
  AudioManager::PlayMusicById("theme");
  l.runtime.RunFor(0.6);
  EXPECT_EQ(Music().Clip(), theme);
  EXPECT_EQ(Music().volume, 1);
  l.runtime.RunFor(1.0);
  // No frame runs between the two position readings, so they must be equal; a restart would put
  // the position back to the beginning.
  double position = Music().PlaybackTime();
  AudioManager::PlayMusicById("theme");
  EXPECT_FALSE(manager->IsMusicRoutineRunning());
  EXPECT_EQ(Music().PlaybackTime(), position);
  AudioManager::PlayMusicById("other");  // out over one fade, in over another
  // The halves run one after the other. At 0.25 s the old clip is halfway down; at 0.75 s the 0.5
  // s fade-out is over and the new clip is 0.25 s into its rise, so both readings are near 0.5.
  l.runtime.RunFor(0.25);
  EXPECT_EQ(Music().Clip(), theme);
  EXPECT_NEAR(Music().volume, 0.5f, 0.05f);
  l.runtime.RunFor(0.5);
  EXPECT_EQ(Music().Clip(), other);
  EXPECT_NEAR(Music().volume, 0.5f, 0.06f);
  // Asked while "other" is still rising, so this also shows that an unknown id doesn't cancel the
  // fade under way. The 0.4 s takes the change to 1.15 s, past its end at about 1 s.
  AudioManager::PlayMusicById("nothing");  // unknown: nothing changes
  l.runtime.RunFor(0.4);
  EXPECT_EQ(Music().Clip(), other);
  EXPECT_EQ(Music().volume, 1);
}

TEST_F(AudioManagerTest, AVoiceLineDucksTheMusicUntilItEnds) {
  AudioManager::PlayMusic(theme);
  l.runtime.RunFor(0.6);
  // The line lasts 1.5 s and the checks fall at 0.6, 1.1, 1.6 and 2.1 s after its start: ducked to
  // a quarter, still ducked, rising again just after the end, and back at full volume.
  AudioManager::PlayVO(AudioClip::Create("Line/One", 1.5));
  l.runtime.RunFor(0.6);
  EXPECT_FLOAT_EQ(Music().volume, 0.25f);
  l.runtime.RunFor(0.5);
  EXPECT_FLOAT_EQ(Music().volume, 0.25f);  // still speaking
  l.runtime.RunFor(0.5);
  EXPECT_GT(Music().volume, 0.25f);
  l.runtime.RunFor(0.5);
  EXPECT_EQ(Music().volume, 1);
}

TEST_F(AudioManagerTest, AVoiceLineDuringACrossFadeDucksFromWhereTheFadeIs) {
  AudioManager::PlayMusic(theme);
  // Stops the fade-in about halfway, so the volume is neither 0 nor 1 when the voice starts.
  l.runtime.RunFor(0.25);
  float reached = Music().volume;
  ASSERT_GT(reached, 0.3f);
  AudioManager::PlayVO(AudioClip::Create("line", 0.2));
  // A single frame is enough to tell the cases apart: a duck starting from 1 would exceed the
  // volume reached, and one starting from 0 would lie below 0.25.
  l.runtime.Step();
  EXPECT_LE(Music().volume, reached);  // heading down from there, not up from 0
  EXPECT_GT(Music().volume, 0.25f);
}

TEST_F(AudioManagerTest, AVoiceLineDuringTheFadeOutHalfOfAThemeChangeKeepsTheChange) {
  AudioManager::PlayMusic(theme);
  l.runtime.RunFor(0.6);
  AudioManager::PlayMusic(other);
  // After 0.2 s of a 0.5 s fade-out the volume is about 1 - 0.2 / 0.5 = 0.6, which is where the
  // 0.61 limit below comes from.
  l.runtime.RunFor(0.2);  // the old theme is fading out
  ASSERT_EQ(Music().Clip(), theme);
  AudioManager::PlayVO(AudioClip::Create("line", 1.0));
  l.runtime.RunFor(0.9);
  EXPECT_LE(Music().volume, 0.61f);  // never back up to full meanwhile
  // This ends 2.1 s after the line began, 1.1 s after it finished, which leaves time for the
  // postponed theme change to complete.
  l.runtime.RunFor(1.2);  // the line has ended: the new theme has come in
  EXPECT_EQ(Music().Clip(), other);
  EXPECT_EQ(Music().volume, 1);
  // The interrupted change must still have recorded "other" as the current request, or this call
  // would start another fade.
  AudioManager::PlayMusic(other);  // already the one asked for: nothing to do
  EXPECT_FALSE(manager->IsMusicRoutineRunning());
}

TEST_F(AudioManagerTest, FadesStartFromTheVolumeTheMusicHasNow) {
  struct Case {
    const char* what;
    std::function<void()> start;
  };
  const Case cases[] = {
      {"fade-out", [] { AudioManager::FadeOutMusic(); }},
      {"cross-fade", [this] { AudioManager::PlayMusic(other); }},
  };
  for (const Case& c : cases) {
    // Each round goes back to the first theme at full volume, because the round before leaves the
    // music faded out or on another clip.
    AudioManager::PlayMusic(theme, true);
    l.runtime.RunFor(0.6);
    // Five seconds is longer than the rest of the round needs, so the music is still ducked at
    // 0.25 when the fade under test begins.
    AudioManager::PlayVO(AudioClip::Create("long line", 5.0));
    l.runtime.RunFor(0.6);
    ASSERT_FLOAT_EQ(Music().volume, 0.25f) << c.what;
    c.start();
    float highest = 0;
    for (int frame = 0; frame < 10; ++frame) {
      l.runtime.Step();
      // Only frames that still play the old theme count, since the new clip of a cross-fade may
      // rise above 0.25. A fade that began from full volume would show in the first frames.
      if (Music().Clip() == theme) highest = std::max(highest, Music().volume);
    }
    EXPECT_LE(highest, 0.25f) << c.what << ": the ducked music jumped up before fading";
    // Ends the long line now, so that it can't duck the music of the next round.
    AudioManager::StopVO();
    l.runtime.RunFor(1.2);
  }
}

TEST_F(AudioManagerTest, OnlyTheLastOfTwoQuickLinesRestoresTheMusic) {
  AudioManager::PlayMusic(theme);
  l.runtime.RunFor(0.6);
  AudioManager::PlayVO(AudioClip::Create("first", 0.3));
  l.runtime.RunFor(0.1);
  AudioManager::PlayVO(AudioClip::Create("second", 2.0));
  // The second line starts at 0.1 s and ends at 2.1 s. This check, at 1.1 s, lies well past the
  // first line's end at 0.3 s; the last one, at 2.8 s, leaves 0.7 s for the music to return.
  l.runtime.RunFor(1.0);  // the first line's own end has passed: the music stays ducked
  EXPECT_FLOAT_EQ(Music().volume, 0.25f);
  l.runtime.RunFor(1.7);
  EXPECT_EQ(Music().volume, 1);
}

TEST_F(AudioManagerTest, SpanishStopsTheVoiceAndFocusMutesEverything) {
  // The line has seconds left to play, so the silence checked below comes from the language change
  // and not from the clip running out.
  AudioManager::PlayVO(AudioClip::Create("line", 5));
  l.manager->ChangeLanguage(l.spanish);
  EXPECT_FALSE(Voice().IsPlaying());
  EXPECT_FALSE(AudioManager::IsVOEnabled());

  // Starts a fade, so that a routine is running when the focus is lost.
  AudioManager::PlayTitleMusic();
  Engine::Application::SetFocused(false);
  for (auto* s : {manager->m_MusicSource.Get(), manager->m_SFXSource.Get(), manager->m_VOSource.Get()}) EXPECT_TRUE(s->mute);
  EXPECT_TRUE(manager->IsMusicRoutineRunning());  // the fade keeps its place
  Engine::Application::SetFocused(true);
  for (auto* s : {manager->m_MusicSource.Get(), manager->m_SFXSource.Get(), manager->m_VOSource.Get()}) EXPECT_FALSE(s->mute);
  // The platform pausing the application (window minimised, phone app switched away) mutes it too.
  Engine::Application::SetPaused(true);
  EXPECT_TRUE(Music().mute);
  Engine::Application::SetPaused(false);
  EXPECT_FALSE(Music().mute);
}

TEST_F(AudioManagerTest, EffectsAndButtonSoundsFindTheirClipsById) {
  AudioManager::PlaySFXById("collect");
  AudioManager::PlaySFXById("collect");  // overlapping one-shots
  EXPECT_TRUE(manager->m_SFXSource->IsPlaying());
  // This variant puts the clip on the effects source itself, so Clip() can name it; for the
  // one-shots above the test asks only whether the source is playing.
  AudioManager::PlaySFXByIdNonOneShot("line");
  EXPECT_EQ(manager->m_SFXSource->Clip()->name, "line");
  // Unknown ids must pass quietly: neither call may throw, and the voice line below still starts.
  AudioManager::PlaySFXById("unknown");
  AudioManager::PlayButtonSFX("unknown", SelectableStateSounds::ClickState::Click);
  AudioManager::PlayVOBySFXId("line");
  EXPECT_EQ(Voice().Clip()->name, "line");
  // The key has to match the clip being spoken. "other" leaves the line playing, "line" stops it.
  AudioManager::StopVOWithKey("other");
  EXPECT_TRUE(Voice().IsPlaying());
  AudioManager::StopVOWithKey("line");
  EXPECT_FALSE(Voice().IsPlaying());
}

TEST_F(AudioManagerTest, ControlSoundsFollowTheInteractableFlag) {
  TextAudioTest::HeardClips heard;
  auto* ok = Engine::Object::Create("Ok");
  auto* button = ok->AddComponent<Engine::Button>();
  auto* clickSfx = ok->AddComponent<ClickableUISFX>();
  auto* volume = Engine::Object::Create("Volume");
  auto* slider = volume->AddComponent<Engine::Slider>();
  auto* sliderSfx = volume->AddComponent<SliderSFX>();
  // Each round makes the same five calls. The interactable round gives four sounds and the other
  // gives two, "disabled" twice, so hovering is silent on a disabled control and a whole drag
  // makes one sound, not two.
  for (bool interactable : {true, false}) {
    button->interactable = slider->interactable = interactable;
    clickSfx->OnPointerEnter({});
    clickSfx->OnPointerClick({});
    sliderSfx->OnPointerEnter({});
    sliderSfx->OnBeginDrag({});
    sliderSfx->OnEndDrag({});
  }
  // Enter on the focused button sounds like a click.
  button->interactable = true;
  Engine::EventSystem::Current().SetFocus(button);
  Engine::EventSystem::Current().KeyDown(Engine::Key::Enter);
  EXPECT_EQ(heard.names,
            (std::vector<std::string>{"hover", "click", "hover", "click", "disabled", "disabled", "click"}));
}

TEST(AudioManagerTables, TheShippedTableHoldsEverySoundTheGamePlays) {
  TextAudioTest::Languages l;
  auto* manager = Engine::Object::Create("Audio")->AddComponent<AudioManager>();
  Engine::LogCapture log;
  // The table is asked for by a path relative to the assets folder, so this root must be set
  // before LoadTables.
  Engine::Files::SetReadOnlyDataPath(TextAudioTest::SourceDir() / "assets");  // where the game finds them
  ASSERT_TRUE(manager->LoadTables("audio/sounds.json"));
  // The streamed message is evaluated only when the check fails, and then the log holds at least
  // one entry, so front() is valid.
  EXPECT_TRUE(log.Matching(Engine::LogLevel::Error).empty()) << log.Entries().front().message;
  for (auto id : {"collect", "chime01", "chime02", "chime03", "paperScribble", "paperRustle", "paperFlip", "star"}) {
    auto it = std::find_if(manager->m_additionalSounds.begin(), manager->m_additionalSounds.end(),
                           [&](auto& e) { return e.SoundId() == id; });
    // Has to be an ASSERT: going on after a failed search would dereference the end iterator.
    ASSERT_NE(it, manager->m_additionalSounds.end()) << id;
    EXPECT_GT(it->Clip()->length, 0) << id;
  }
  auto theme = std::find_if(manager->m_additionalMusic.begin(), manager->m_additionalMusic.end(),
                            [](auto& e) { return e.SoundId() == "theme_kennedy"; });
  ASSERT_NE(theme, manager->m_additionalMusic.end());
  EXPECT_TRUE(theme->Clip());
  ASSERT_TRUE(manager->m_TitleMusic);
  EXPECT_EQ(manager->m_MusicSource->outputGroup, "Music");
  float db = 1;
  // True only if loading the table also set up the mixer parameter of this name.
  EXPECT_TRUE(Engine::AudioMixer::Main().GetFloat("SoundEffectsVolume", db));
  EXPECT_FALSE(manager->LoadTables("audio/missing.json"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "missing.json"));
  // No fixture cleans up here, so the test itself empties the mixer that the table filled.
  Engine::AudioMixer::Main().Clear();
}

TEST(AudioManagerWithoutInstance, DisablingVoiceOverWarns) {
  Engine::Runtime runtime;
  Engine::LogCapture log;
  AudioManager::DisableVO(true);
  // Gives no expected message; the call only has to return without an instance to play on.
  AudioManager::PlayMusicById("theme");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Cannot disable VO, no instance found!"));
}

}  // namespace

namespace {

TEST(AudioMixerSnapshotSwitcher, MovesToItsSnapshotAtTheEndOfTheActivatingFrame) {
  Engine::Runtime runtime;
  auto& mixer = Engine::AudioMixer::Main();
  mixer.AddGroup("Music", "", "BGMVolume");
  mixer.AddSnapshot("Menu", {{"BGMVolume", -12}});
  auto* object = Engine::Object::Create("Menu");
  // Kept inactive while the fields are set, so that activation, which starts the transition, finds
  // the snapshot and duration in place.
  object->SetActive(false);
  auto* switcher = object->AddComponent<Tessary::AudioMixerSnapshotSwitcher>();
  switcher->snapshot = "Menu";
  switcher->transitionDuration = 1.0f;
  object->SetActive(true);
  // Starts at a value that no check expects, so a GetFloat that wrote nothing would fail the test.
  float db = 1;
  mixer.GetFloat("BGMVolume", db);
  EXPECT_EQ(db, 0);  // not before the frame ends
  runtime.Step();
  // Halfway through the 1 s transition from 0 to -12 the value is about -6. The further 0.6 s
  // passes the end, where it must be exactly -12.
  runtime.RunFor(0.5);
  mixer.GetFloat("BGMVolume", db);
  EXPECT_NEAR(db, -6, 0.5);
  runtime.RunFor(0.6);
  mixer.GetFloat("BGMVolume", db);
  EXPECT_EQ(db, -12);
  Engine::LogCapture log;
  // An unknown snapshot gives a warning that names it.
  switcher->snapshot = "Nope";
  switcher->Transition();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Nope"));
  mixer.Clear();
}

}  // namespace

namespace {

TEST(ControlOwnSounds, ButtonAndToggleSoundsFollowTheirState) {
  Engine::Runtime runtime;
  TextAudioTest::HeardClips heard;
  auto clip = [](const char* name) { return Engine::AudioClip::Create(name, 0.1); };
  auto* b = Engine::Object::Create("Button");
  auto* button = b->AddComponent<Engine::Button>();
  auto* buttonSounds = b->AddComponent<Halden::UI::ButtonSounds>();
  buttonSounds->downSfx = clip("down");
  buttonSounds->upSfx = clip("up");
  buttonSounds->hoverSfx = clip("hover");
  buttonSounds->disabledClickSfx = clip("refused");
  auto* t = Engine::Object::Create("Toggle");
  auto* toggle = t->AddComponent<Engine::Toggle>();
  auto* toggleSounds = t->AddComponent<Halden::UI::ToggleSounds>();
  toggleSounds->clickOnSfx = clip("on");
  toggleSounds->clickOffSfx = clip("off");
  toggleSounds->disabledClickSfx = clip("locked");
  for (bool interactable : {true, false}) {
    button->interactable = toggle->interactable = interactable;
    buttonSounds->OnPointerEnter({});
    buttonSounds->OnPointerDown({});
    buttonSounds->OnPointerUp({});
    buttonSounds->OnPointerClick({});
    // The state changes before the click handler runs, so the sound matches the state just
    // reached: "on" after true, "off" after false. While the toggle is disabled, both clicks give
    // "locked" whatever its state.
    toggle->SetIsOn(true);
    toggleSounds->OnPointerClick({});
    toggle->SetIsOn(false);
    toggleSounds->OnPointerClick({});
  }
  // The first five names come from the enabled round, where the button's OnPointerClick adds
  // nothing to "down" and "up". In the disabled round its four pointer calls give a single
  // "refused".
  EXPECT_EQ(heard.names, (std::vector<std::string>{"hover", "down", "up", "on", "off", "refused", "locked", "locked"}));
}

}  // namespace
