// SettingsPanel ("Settings"): audio on or off, the voice, effects and music volumes, the language,
// glossary links and the screen-reader mode, and during a game the way back to the title. The values
// live in the save state; the panel copies them into its controls when it opens (and whenever the
// front end reports a retrieved, new or continued game), and writes them back on confirm.
//
// Volumes map 0..100 to decibels: 0 is OFF_DB, anything else lies on the line from LOWER_BOUND_DB
// (at 0) to UPPER_BOUND_DB (at 100), so 50 is -16 dB and 100 is 0 dB.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/timeline.h"
#include "engine/audio/audio_mixer.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "text_audio/localization_language.h"
#include "text_audio/localized_text.h"
#include "ui/ui_root.h"

namespace Tessary {

class BaseSaveState;

class SettingsPanel : public UIRoot {
 public:
  static constexpr float LOWER_BOUND_DB = -32;
  static constexpr float UPPER_BOUND_DB = 0;
  static constexpr float OFF_DB = -80;

  Engine::AudioMixer* masterAudioMixer = nullptr;  // the main mixer when null
  Engine::Weak<Engine::Toggle> masterAudioOnOff;
  Engine::Weak<Engine::Slider> voiceSlider, soundEffectsSlider, backgroundMusicSlider;  // 0..100
  Engine::Weak<Engine::Toggle> languageToggle;  // on: languageToggleOn, off: languageToggleOff
  Engine::Weak<Engine::Toggle> glossaryLinksOnOff;
  Engine::Weak<Engine::Toggle> screenReaderOnOff;
  Brindle::LanguagePtr languageToggleOn, languageToggleOff;
  // Used to find the two languages among the language manager's when they are not set.
  std::string languageToggleOnCode, languageToggleOffCode;
  std::string masterVolumeParam = "MasterVolume";
  std::string voiceVolumeParam = "VoiceVolume";
  std::string soundEffectsVolumeParam = "SoundEffectsVolume";
  std::string BGMVolumeParam = "BGMVolume";
  Engine::Weak<Engine::Button> exitToTitleButton;  // optional; shown only during a game
  // Asks before leaving the game: the question (per login state) with its two answers.
  Engine::Weak<Engine::Object> exitConfirmation;
  Engine::Weak<Brindle::LocalizedText> exitQuestion;
  Engine::Weak<Engine::Button> exitConfirmButton, exitCancelButton;
  std::string returnToTitleKey = "UI/Settings/ExitConfirm/LoggedIn";
  std::string returnToTitleKeyNotLoggedIn = "UI/Settings/ExitConfirm/NotLoggedIn";
  Engine::Weak<Engine::Button> confirmButton;
  std::string titleScreenSceneName = "Frontend";
  Engine::Weak<Engine::Timeline> toOnTimeline, toOffTimeline;  // optional

  // The screen-reader mode is kept on this device (not in the save), so it is on from the start.
  std::string screenReaderKey = "Settings/ScreenReaderEnabled";

  Engine::Event<bool> OnScreenReaderChange;  // the screen-reader toggle changed (or was restored on)
  Engine::Event<> OnExitToTitle;             // the player confirmed leaving the game for the title

  static float MapSliderValueToDb(float value);

  void LoadSettings();  // save state -> controls
  void SetSettings();   // controls -> save state
  // Applies the front end's announcements from now on (the live front end, if any).
  void FollowFrontend();

 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
  void HandleClose() override;
  void OnDestroy() override;
  std::vector<Engine::Subscription> wiring_;

 private:
  void HandleLanguageChange(const Brindle::LanguagePtr& language);
  // What each control sets: the mixer, the language manager, the glossary manager.
  std::vector<std::pair<Engine::Weak<Engine::Slider>*, const std::string*>> VolumeSliders();
  void ApplyMasterAudio(bool on);
  void ApplyVolume(const std::string& parameter, float value);
  void ApplyLanguage(bool on);
  static void ApplyGlossaryLinks(bool on);
  void ApplyAll();  // every control's value to its target, changed or not
  void StoreScreenReader(bool on);
  void RestoreScreenReader();
  void HandleLoadEnd();
  Engine::Routine CloseCR();
  Engine::AudioMixer& Mixer() const;
  void ResolveToggleLanguages();
  std::vector<Engine::Subscription> frontend_;  // dropped when the front end goes
  Engine::Subscription languageChanged_;
  Engine::RoutineHandle closing_;
};

}  // namespace Tessary

namespace Vantor {

// The game's settings panel: its screen-reader toggle switches self-voicing, and opening it stops
// any voice line that is playing.
class VantorSettingsPanel : public Tessary::SettingsPanel {
 protected:
  void HandleInitialize() override;
  void HandleOpen() override;
};

}  // namespace Vantor
