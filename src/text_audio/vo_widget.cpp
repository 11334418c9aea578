/*
 * Composes the key of a text's voice line, loads it through AudioManager and plays it on the
 * shared voice channel. Play goes through Load, which remembers the last key: a new key drops the
 * old clip and starts a load, while the same key is answered from the kept clip. Enabling the
 * widget may play, preload or wait first, depending on its behaviour setting. The disconnected
 * dialog's events turn voice-over off or on in AudioManager, and the replay button is refreshed
 * after each such switch, on enabling and on language changes.
 */
#include "text_audio/vo_widget.h"

#include "engine/log.h"
#include "engine/wait.h"
#include "text_audio/audio_manager.h"
#include "text_audio/language_manager.h"

namespace Tessary {

// Finds the text when first needed and subscribes to its refresh once, so repeated calls are
// harmless.
Brindle::LocalizedText* VOWidget::Text() {
  if (!localizedText) localizedText = GetComponent<Brindle::LocalizedText>();
  if (auto* text = localizedText.Get(); text && !textRefresh_)
    textRefresh_ = text->OnRefresh().Scoped([this] { OnLocalizedTextRefresh.Raise(); });
  return localizedText.Get();
}

void VOWidget::Awake() {
  Text();
  IDisconnectedVODialog* dialog = FindDisconnectedVODialog ? FindDisconnectedVODialog() : nullptr;
  if (!dialog) {
    Engine::Log::Warning("DisconnectedVO object not found, cannot disable/enable audio buttons!", this);
    return;
  }
  // Remembered so that OnDestroy warns only when a dialog found here has since disappeared.
  dialogFound_ = true;
  dialogContinue_ = dialog->ContinueWithoutVOEvent().Scoped([this] { DisableVO(); });
  dialogReconnect_ = dialog->ReconnectedEvent().Scoped([this] { EnableVO(); });
}

void VOWidget::OnDestroy() {
  if (dialogFound_ && !(FindDisconnectedVODialog && FindDisconnectedVODialog()))
    Engine::Log::Warning("Couldn't remove method from DisconnectedVO!", this);
  dialogContinue_.Reset();
  dialogReconnect_.Reset();
  textRefresh_.Reset();
  replayClick_.Reset();
  languageChanged_.Reset();
  pendingLoad_.Stop();
}

void VOWidget::SetReplayButton(Engine::Button* button) {
  m_ReplayButton = button;
  // The previous button's subscription goes first, so only the current button replays; passing
  // null leaves none.
  replayClick_.Reset();
  if (button) replayClick_ = button->onClick.Scoped([this] { Replay(); });
  CheckToEnableAudioReplayButton();
}

std::string VOWidget::ComposeKey(Gender gender) const {
  auto* text = localizedText.Get();
  std::string textKey = text ? text->Key().ToString() : std::string();
  std::string key;
  switch (keyLookupMode) {
    case KeyLookupMode::LocalizedText: key = textKey; break;
    case KeyLookupMode::LocalizedTextWithPrefixAndSuffix: key = m_prefix + textKey + m_suffix; break;
    case KeyLookupMode::Static: key = m_staticKey; break;
    case KeyLookupMode::StaticWithPrefixAndSuffix: key = m_prefix + m_staticKey + m_suffix; break;
  }
  // The gender variant is applied last, to the whole key: prefix "a_", text key "line" and suffix
  // "_b" first give "a_line_b", and that is what gets changed.
  if (gender != Gender::Unassigned && m_UseGenderPrefixSuffix) key = AudioManager::ApplyGenderSuffix(gender, key);
  return key;
}

void VOWidget::Load(std::function<void(Engine::AudioClipPtr)> onSuccess, std::function<void()> onFailure, Gender gender) {
  // ComposeKey is const and only reads localizedText, so the lookup has to happen before it.
  Text();
  std::string key = ComposeKey(gender);
  if (key.empty()) {
    Engine::Log::Error("VOWidget on '" + GetObject()->Name() + "' has an empty voice-over key", this);
    return;
  }
  // Without voice-over nothing would load; the key is not recorded, so a later load (in English) happens.
  if (!AudioManager::IsVOEnabled()) return;
  if (key != lastPlayedKey) {
    // Recorded before the clip arrives, so asking for the same key meanwhile does not start a
    // second load.
    lastPlayedKey = key;
    lastPlayedGender = gender;
    // Unload cancels the earlier load and also stops the voice channel, so even a preload of a new
    // key cuts off the line being spoken. It must precede the assignment to pendingLoad_, or it
    // would cancel the new load.
    Unload();
    Engine::Weak<VOWidget> self = this;
    pendingLoad_ = AudioManager::LoadVoiceOver(
        key,
        [self, onSuccess](Engine::AudioClipPtr clip) {
          if (!self) return;
          self->lastLoadedClip = clip;
          if (onSuccess) onSuccess(clip);
        },
        [self, onFailure] {  // also called by a retry long after, when the widget may be gone
          if (self && onFailure) onFailure();
        });
    return;
  }
  // The same key again: the kept clip, without loading. A line that failed (or is still loading) has
  // no clip to give, so nothing happens until the dialog's retry loads it.
  if (lastLoadedClip && onSuccess) onSuccess(lastLoadedClip);
}

void VOWidget::Play(Gender gender) {
  auto* text = Text();
  bool usesText = keyLookupMode == KeyLookupMode::LocalizedText || keyLookupMode == KeyLookupMode::LocalizedTextWithPrefixAndSuffix;
  if (m_staticKey.empty() && !text) {
    Engine::Log::Error("No key or LocalizedText assigned!", this);
    return;
  }
  // An empty text key matters only in the modes that build on it; the static modes ignore the
  // text.
  if (usesText && text && text->Key().IsEmpty()) {
    Engine::Log::Error("LocalizedText was assigned but was not given a key!", this);
    return;
  }
  if (!AudioManager::IsVOEnabled()) return;
  Engine::Weak<VOWidget> self = this;
  // With a kept clip the first callback runs at once, which is how Replay speaks the line again
  // without loading.
  Load([](Engine::AudioClipPtr clip) { AudioManager::PlayVO(clip); },
       [self] {
         if (self) self->OnFailure.Raise();
       },
       gender);
}

void VOWidget::Stop() {
  pendingLoad_.Stop();
  AudioManager::StopVO();
}

void VOWidget::Unload() {
  Stop();
  lastLoadedClip.reset();
}

// Keeps the choice between text key and static key and only adds prefix and suffix; modes that
// already have them stay as they are.
void VOWidget::SetToPrefixMode() {
  if (keyLookupMode == KeyLookupMode::LocalizedText) keyLookupMode = KeyLookupMode::LocalizedTextWithPrefixAndSuffix;
  else if (keyLookupMode == KeyLookupMode::Static) keyLookupMode = KeyLookupMode::StaticWithPrefixAndSuffix;
}

void VOWidget::SetKeyPrefix(const std::string& prefix) {
  m_prefix = prefix;
  SetToPrefixMode();
}

void VOWidget::SetKeySuffix(const std::string& suffix) {
  m_suffix = suffix;
  SetToPrefixMode();
}

void VOWidget::EnableVO() {
  // The switch is phrased as disabling, so false turns voice-over on. It belongs to AudioManager,
  // not to this widget alone, and is set before the button is refreshed because the button reads
  // it.
  AudioManager::DisableVO(false);
  CheckToEnableAudioReplayButton();
}

void VOWidget::DisableVO() {
  AudioManager::DisableVO(true);
  CheckToEnableAudioReplayButton();
}

void VOWidget::CheckToEnableAudioReplayButton() {
  auto* button = m_ReplayButton.Get();
  if (!button) return;
  bool show = (!VOButtonEnabler || VOButtonEnabler()) && AudioManager::IsVOEnabled();
  button->GetObject()->SetActive(show);
}

Engine::Routine VOWidget::PlayAfterDelayCR() {
  co_await Engine::Seconds(m_enableDelay);
  if (IsActiveAndEnabled()) Play(Gender::Unassigned);  // the routine stops anyway when the widget goes inactive
}

void VOWidget::OnEnable() {
  CheckToEnableAudioReplayButton();
  if (auto* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr&) { CheckToEnableAudioReplayButton(); });
  auto playOrDelay = [this] {
    if (m_enableDelay <= 0) {
      Play(Gender::Unassigned);
      return;
    }
    // Loading starts during the delay: with a delay of 2 seconds and a load of half a second, the
    // clip is already kept when Play asks for the same key.
    Load(nullptr, nullptr, Gender::Unassigned);
    StartRoutine(PlayAfterDelayCR());
  };
  switch (enableBehavior) {
    case EnableBehavior::None: break;
    case EnableBehavior::PreloadOnEnable: Load(nullptr, nullptr, Gender::Unassigned); break;
    case EnableBehavior::PlayOnEnable: playOrDelay(); break;
    case EnableBehavior::PlayOnFirstEnable:
      // The key is recorded only when a load starts, so an enabling with voice-over off does not
      // count as the first.
      if (lastPlayedKey.empty()) playOrDelay();
      break;
  }
}

void VOWidget::OnDisable() {
  // The key and the kept clip survive disabling, so enabling again with the same key can play
  // without loading.
  if (!lastPlayedKey.empty()) AudioManager::StopVOWithKey(lastPlayedKey);
  languageChanged_.Reset();
}

}  // namespace Tessary
