// VOWidget: speaks the line of the text beside it. It composes a voice-over key (the localized text's
// key, or a fixed one, with an optional prefix, suffix and gender variant), loads the line through the
// AudioManager and plays it on the voice channel, and shows a replay button while voice-over is on.
// Voice-over exists only in English: in another language nothing is loaded or played.
//
// Fields are read when the object becomes active: set them before (build the object inactive, or pass
// them to the constructor).
#pragma once

#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "text_audio/audio_tables.h"
#include "text_audio/localized_text.h"

namespace Tessary {

class VOWidget : public Engine::Component {
 public:
  enum class KeyLookupMode { LocalizedText = 0, LocalizedTextWithPrefixAndSuffix = 1, Static = 2, StaticWithPrefixAndSuffix = 3 };
  enum class EnableBehavior { None = 0, PlayOnEnable = 1, PlayOnFirstEnable = 2, PreloadOnEnable = 3 };

  VOWidget() = default;
  explicit VOWidget(EnableBehavior behaviour, KeyLookupMode mode = KeyLookupMode::LocalizedText, std::string staticKey = {})
      : keyLookupMode(mode), m_staticKey(std::move(staticKey)), enableBehavior(behaviour) {}

  KeyLookupMode keyLookupMode = KeyLookupMode::LocalizedText;
  Engine::Weak<Brindle::LocalizedText> localizedText;  // the one on the same object when not set
  std::string m_staticKey;
  std::string m_prefix;
  std::string m_suffix;
  bool m_UseGenderPrefixSuffix = false;
  EnableBehavior enableBehavior = EnableBehavior::PlayOnEnable;
  float m_enableDelay = 0;
  std::function<bool()> VOButtonEnabler;  // extra condition for showing the replay button; none: true

  Engine::Event<> OnFailure;               // a line failed to load during Play
  Engine::Event<> OnLocalizedTextRefresh;  // the localized text refreshed its text

  // The button that replays the last line (clicking it calls Replay).
  void SetReplayButton(Engine::Button* button);
  Engine::Button* ReplayButton() const { return m_ReplayButton.Get(); }

  void Play(Gender gender = Gender::Unassigned);  // compose the key, load it and play it
  // Compose the key and load it without playing; the same key as last time answers with the kept clip.
  void Load(std::function<void(Engine::AudioClipPtr)> onSuccess, std::function<void()> onFailure, Gender gender = Gender::Unassigned);
  void Stop();    // cancels a pending load and stops the voice channel
  void Unload();  // Stop, then lets the last loaded clip go
  void Replay() { Play(lastPlayedGender); }
  void SetKeyPrefix(const std::string& prefix);  // also switches to the with-prefix-and-suffix mode
  void SetKeySuffix(const std::string& suffix);
  void SetToPrefixMode();
  void SetVOEnableBehavior(std::function<bool()> predicate) { VOButtonEnabler = std::move(predicate); }
  void EnableVO();   // voice-over on again, and the replay button refreshed
  void DisableVO();
  // Shows the replay button exactly when the enabler holds, the button exists and voice-over is on.
  void CheckToEnableAudioReplayButton();
  std::string ComposeKey(Gender gender) const;  // the key Play would load

  const std::string& LastPlayedKey() const { return lastPlayedKey; }
  Gender LastPlayedGender() const { return lastPlayedGender; }
  const Engine::AudioClipPtr& LastLoadedClip() const { return lastLoadedClip; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Brindle::LocalizedText* Text();
  Engine::Routine PlayAfterDelayCR();
  Engine::Weak<Engine::Button> m_ReplayButton;
  std::string lastPlayedKey;
  Gender lastPlayedGender = Gender::Unassigned;
  Engine::AudioClipPtr lastLoadedClip;
  Engine::RoutineHandle pendingLoad_;
  Engine::Subscription textRefresh_, replayClick_, languageChanged_, dialogContinue_, dialogReconnect_;
  bool dialogFound_ = false;
};

}  // namespace Tessary
