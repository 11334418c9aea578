#include "ui/settings/settings_panel.h"

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "services/services.h"
#include "text_audio/audio_manager.h"
#include "text_audio/glossary/glossary_manager.h"
#include "text_audio/language_manager.h"
#include "ui/dialogs/dialog_timelines.h"
#include "ui/frontend/frontend_base.h"
#include "ui/settings/self_voicing.h"

namespace Tessary {

namespace {
BaseSaveState* State() { return Services::SaveManager ? &Services::SaveManager->SaveState() : nullptr; }

bool IsEnglish(const Brindle::LanguagePtr& language) {
  return language && language->GetLanguageCode().ToString() == "en";
}
}  // namespace

// Zero needs its own case because the line alone would give -32 dB there, not -80. A value of 25
// gives 0.25 * 32 - 32 = -24 dB.
float SettingsPanel::MapSliderValueToDb(float value) {
  if (value == 0) return OFF_DB;
  return (value - 0) / (100 - 0) * (UPPER_BOUND_DB - LOWER_BOUND_DB) + LOWER_BOUND_DB;
}

Engine::AudioMixer& SettingsPanel::Mixer() const {
  return masterAudioMixer ? *masterAudioMixer : Engine::AudioMixer::Main();
}

void SettingsPanel::HandleInitialize() {
  if (auto* master = masterAudioOnOff.Get())
    wiring_.push_back(master->onValueChanged.Scoped([this](bool on) { ApplyMasterAudio(on); }));
  for (auto [slider, parameter] : VolumeSliders())
    if (auto* s = slider->Get())
      wiring_.push_back(s->onValueChanged.Scoped([this, param = parameter](float value) { ApplyVolume(*param, value); }));
  if (auto* language = languageToggle.Get())
    wiring_.push_back(language->onValueChanged.Scoped([this](bool on) { ApplyLanguage(on); }));
  if (auto* glossary = glossaryLinksOnOff.Get())
    wiring_.push_back(glossary->onValueChanged.Scoped([](bool on) { ApplyGlossaryLinks(on); }));
  if (auto* reader = screenReaderOnOff.Get())
    wiring_.push_back(reader->onValueChanged.Scoped([this](bool on) {
      if (auto* music = backgroundMusicSlider.Get(); on && music && music->Value() > 0) music->SetValue(0);
      StoreScreenReader(on);
      OnScreenReaderChange.Raise(on);
    }));
  if (auto* confirm = confirmButton.Get())
    wiring_.push_back(confirm->onClick.Scoped([this] {
      if (!closing_.IsRunning() && IsOpen()) closing_ = StartRoutine(CloseCR());
    }));
  if (auto* exit = exitToTitleButton.Get())
    wiring_.push_back(exit->onClick.Scoped([this] {
      bool loggedIn = Services::SessionManager && Services::SessionManager->IsLoggedIn();
      if (auto* question = exitQuestion.Get())
        question->SetKey(Brindle::LocalizationKey(loggedIn ? returnToTitleKey : returnToTitleKeyNotLoggedIn));
      if (auto* confirmation = exitConfirmation.Get()) confirmation->SetActive(true);
      else OnExitToTitle.Raise();
    }));
  if (auto* yes = exitConfirmButton.Get())
    wiring_.push_back(yes->onClick.Scoped([this] {
      DialogTimelines::Show(exitConfirmation, false);
      SetSettings();
      Close();
      OnExitToTitle.Raise();
    }));
  if (auto* no = exitCancelButton.Get())
    wiring_.push_back(no->onClick.Scoped([this] { DialogTimelines::Show(exitConfirmation, false); }));
  RestoreScreenReader();
  FollowFrontend();
  // A front end created later (the player returns to the title) is followed too.
  wiring_.push_back(FrontendBase::Started.Scoped([this](FrontendBase*) { FollowFrontend(); }));
}

std::vector<std::pair<Engine::Weak<Engine::Slider>*, const std::string*>> SettingsPanel::VolumeSliders() {
  return {{&voiceSlider, &voiceVolumeParam}, {&soundEffectsSlider, &soundEffectsVolumeParam}, {&backgroundMusicSlider, &BGMVolumeParam}};
}

void SettingsPanel::ApplyMasterAudio(bool on) { Mixer().SetFloat(masterVolumeParam, on ? MapSliderValueToDb(100) : OFF_DB); }

void SettingsPanel::ApplyVolume(const std::string& parameter, float value) {
  Mixer().SetFloat(parameter, MapSliderValueToDb(value));
}

void SettingsPanel::ApplyLanguage(bool on) {
  ResolveToggleLanguages();
  auto* languages = Brindle::LanguageManager::Instance();
  auto& target = on ? languageToggleOn : languageToggleOff;
  if (languages && target && languages->Current() != target) languages->ChangeLanguage(target);
}

void SettingsPanel::ApplyGlossaryLinks(bool on) {
  if (auto* manager = Brindle::GlossaryManager::Instance()) manager->SetLinksEnabled(on);
}

void SettingsPanel::ApplyAll() {
  if (auto* master = masterAudioOnOff.Get()) ApplyMasterAudio(master->IsOn());
  for (auto [slider, parameter] : VolumeSliders())
    if (auto* s = slider->Get()) ApplyVolume(*parameter, s->Value());
  if (auto* glossary = glossaryLinksOnOff.Get()) ApplyGlossaryLinks(glossary->IsOn());
}

void SettingsPanel::StoreScreenReader(bool on) {
  Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
  store.SetInt(screenReaderKey, on ? 1 : 0);
  if (!store.Save()) Engine::Log::Warning("The screen-reader setting could not be kept on this device.", this);
}

void SettingsPanel::RestoreScreenReader() {
  auto* reader = screenReaderOnOff.Get();
  if (!reader || Engine::KeyValueStore::Default().GetInt(screenReaderKey, 0) != 1) return;
  reader->SetIsOnWithoutNotify(true);
  OnScreenReaderChange.Raise(true);
}

void SettingsPanel::FollowFrontend() {
  // Dropping the old subscriptions first keeps a repeated call from running HandleLoadEnd twice
  // for one event.
  frontend_.clear();
  auto* frontend = FrontendBase::Instance();
  if (!frontend) return;
  frontend_.push_back(frontend->OnContinueGame().Scoped([this] { HandleLoadEnd(); }));
  frontend_.push_back(frontend->OnNewGame().Scoped([this] { HandleLoadEnd(); }));
  frontend_.push_back(frontend->OnSaveRetrieved().Scoped([this] { HandleLoadEnd(); }));
}

void SettingsPanel::ResolveToggleLanguages() {
  auto* languages = Brindle::LanguageManager::Instance();
  if (!languages) return;
  for (const auto& language : languages->GetAvailableLanguages()) {
    if (!language) continue;
    const std::string& code = language->GetLanguageCode().ToString();
    // A language already set is kept, so fields filled in beforehand win over the codes, and of
    // several matches the first counts.
    if (!languageToggleOn && code == languageToggleOnCode) languageToggleOn = language;
    if (!languageToggleOff && code == languageToggleOffCode) languageToggleOff = language;
  }
}

void SettingsPanel::LoadSettings() {
  BaseSaveState* state = State();
  if (!state) return;
  ResolveToggleLanguages();
  auto* languages = Brindle::LanguageManager::Instance();
  if (auto* master = masterAudioOnOff.Get()) master->SetIsOnWithoutNotify(state->IsAudioEnabled);
  if (auto* voice = voiceSlider.Get()) voice->SetValueWithoutNotify(voice->maxValue * state->VoiceVolume);
  if (auto* effects = soundEffectsSlider.Get()) effects->SetValueWithoutNotify(effects->maxValue * state->SfxVolume);
  if (auto* music = backgroundMusicSlider.Get()) music->SetValueWithoutNotify(music->maxValue * state->BgmVolume);
  if (languages && state->LanguageCode) {
    for (const auto& language : languages->GetAvailableLanguages())
      if (language && language->GetLanguageCode().ToString() == *state->LanguageCode) {
        if (auto* toggle = languageToggle.Get()) toggle->SetIsOnWithoutNotify(language == languageToggleOn);
        if (languages->Current() != language) languages->ChangeLanguage(language);
        break;
      }
  } else if (languages && languages->Current()) {
    // No language saved yet: the toggle shows the one in use (changing nothing).
    if (auto* toggle = languageToggle.Get()) toggle->SetIsOnWithoutNotify(languages->Current() == languageToggleOn);
  }
  if (auto* voice = voiceSlider.Get(); voice && languages) voice->interactable = IsEnglish(languages->Current());
  if (auto* glossary = glossaryLinksOnOff.Get()) glossary->SetIsOnWithoutNotify(state->IsGlossaryLinksEnabled);
  // Set quietly and applied together: a control notifies only on a change, a loaded value always applies.
  ApplyAll();
}

void SettingsPanel::SetSettings() {
  BaseSaveState* state = State();
  if (!state) return;
  if (auto* master = masterAudioOnOff.Get()) state->IsAudioEnabled = master->IsOn();
  // Inverse of the scaling in LoadSettings: 80 of 100 is stored as 0.8. A slider whose maxValue is
  // zero stores 0 and avoids the division.
  auto normalized = [](Engine::Slider* slider) { return slider->maxValue > 0 ? slider->Value() / slider->maxValue : 0.0f; };
  if (auto* voice = voiceSlider.Get()) state->VoiceVolume = normalized(voice);
  if (auto* effects = soundEffectsSlider.Get()) state->SfxVolume = normalized(effects);
  if (auto* music = backgroundMusicSlider.Get()) state->BgmVolume = normalized(music);
  // Read from the language manager and not from the toggle, so a language outside the toggle's
  // pair is stored under its own code.
  if (auto* languages = Brindle::LanguageManager::Instance(); languages && languages->Current())
    state->LanguageCode = languages->Current()->GetLanguageCode().ToString();
  if (auto* glossary = glossaryLinksOnOff.Get()) state->IsGlossaryLinksEnabled = glossary->IsOn();
}

// Loading first lets the saved values reach the controls; writing back then fills in what the save
// lacked, such as a language code. Reversed, the controls' old values would overwrite the
// retrieved ones.
void SettingsPanel::HandleLoadEnd() {
  LoadSettings();
  SetSettings();
}

void SettingsPanel::HandleOpen() {
  DialogTimelines::Show(exitConfirmation, false);
  UIRoot::HandleOpen();
  LoadSettings();
  if (auto* exit = exitToTitleButton.Get())
    exit->GetObject()->SetActive(Engine::Scenes().GetSceneByName(titleScreenSceneName) == nullptr);
  DialogTimelines::Play(toOnTimeline);
  // Held while the panel is open, until HandleClose resets it, so the voice slider follows a
  // language change made on this panel.
  if (auto* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr& language) {
      HandleLanguageChange(language);
    });
}

void SettingsPanel::HandleLanguageChange(const Brindle::LanguagePtr& language) {
  if (auto* voice = voiceSlider.Get()) voice->interactable = IsEnglish(language);
}

Engine::Routine SettingsPanel::CloseCR() {
  co_await DialogTimelines::PlayAndWait(toOffTimeline);
  BaseSaveState* state = State();
  // Taken before SetSettings, because the comparison below needs the state as it was; taken later,
  // it would already contain the new values.
  std::string before = state ? state->ToString() : std::string();
  SetSettings();
  Close();
  // On the title no checkpoint may follow for a while: keep the changed settings now.
  bool onTitle = Engine::Scenes().GetSceneByName(titleScreenSceneName) != nullptr;
  // Unchanged settings cause no save, nor does a state that has not been loaded yet.
  if (state && onTitle && Services::SaveManager->HasLoaded() && state->ToString() != before)
    (void)Services::SaveManager->Save();
}

void SettingsPanel::HandleClose() {
  UIRoot::HandleClose();
  languageChanged_.Reset();
}

void SettingsPanel::OnDestroy() {
  // Replaces the root's step: the game manager unregisters "Settings" itself.
  languageChanged_.Reset();
  frontend_.clear();
  wiring_.clear();
}

}  // namespace Tessary

namespace Vantor {

void VantorSettingsPanel::HandleInitialize() {
  // Subscribed first: the panel's initialization restores a kept screen-reader mode through it.
  wiring_.push_back(OnScreenReaderChange.Scoped([](bool on) { Tessary::SelfVoicing::SetEnabled(on); }));
  SettingsPanel::HandleInitialize();
}

void VantorSettingsPanel::HandleOpen() {
  SettingsPanel::HandleOpen();
  Tessary::AudioManager::StopVO();
}

}  // namespace Vantor
