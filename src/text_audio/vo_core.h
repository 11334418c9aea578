// The shared core library's own voice-over components: a manager that loads lines by key and stops
// every registered source when the language loses voice-over, a source that plays one line, a button
// that plays it, and a container shown only in languages with voice-over. This game's screens use
// VOWidget instead; these follow the same file location rule (without key replacement by default).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "text_audio/audio_manager.h"
#include "text_audio/localized_text.h"

namespace Tessary {

class VOSource;

class VOManager : public Engine::Component {
 public:
  std::string VOPath = "VO";
  AudioType audioType = AudioType::MPEG;
  std::vector<std::string> validVOLanguageCodes{"en"};
  std::string regexPattern;      // empty: keys are file names as they are
  std::string regexReplacement;
  std::function<Engine::Task<VOLoadAnswer>(const std::filesystem::path&, AudioType)> requestClip;  // default: from disk

  static VOManager* Instance();
  bool CurrentLanguageHasVO() const { return languageHasVO_; }

  // Loads the line of key (nothing when the language has no voice-over); failures are always logged.
  Engine::RoutineHandle LoadVoiceOver(const std::string& key, std::function<void(Engine::AudioClipPtr)> onSuccess = nullptr,
                                      std::function<void()> onFailure = nullptr);
  void StopAll();  // stops every registered source, then raises OnStop

  Engine::Event<const std::string&> OnFailure;        // the key whose load failed
  Engine::Event<const Engine::AudioClipPtr&> OnSuccess;
  Engine::Event<> OnStop;
  Engine::Event<VOSource*> OnPlay;                    // a source started a line

  void Register(VOSource* source);
  void Unregister(VOSource* source);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void CheckLanguage();
  Engine::Routine LoadCR(std::string key, std::function<void(Engine::AudioClipPtr)> onSuccess, std::function<void()> onFailure);
  std::vector<Engine::Weak<VOSource>> sources_;
  bool languageHasVO_ = false;
  bool inert_ = false;
  Engine::Subscription languageChanged_;
};

class VOSource : public Engine::Component {
 public:
  enum class EnableBehavior { None = 0, PlayOnEnable = 1, PreloadOnEnable = 2 };

  VOSource() = default;
  explicit VOSource(std::string lineKey, EnableBehavior behaviour = EnableBehavior::PlayOnEnable)
      : key(std::move(lineKey)), enableBehavior(behaviour) {}

  std::string key;                 // empty: the localized text's key
  Engine::Weak<Brindle::LocalizedText> localizedText;  // the one on the same object when not set
  bool stopAllVO = true;
  EnableBehavior enableBehavior = EnableBehavior::PlayOnEnable;
  Engine::Event<> OnComplete;      // the line ended, or the source went inactive while playing

  void Play();
  void Stop();                     // stops the line (and a pending load) without raising OnComplete
  bool IsPlaying() const;
  std::string CurrentKey();        // the key Play would load
  void SetKeyPrefix(const std::string& prefix) { key = prefix + CurrentKey(); }
  void SetKeySuffix(const std::string& suffix) { key = CurrentKey() + suffix; }
  void SetCustomKey(const std::string& customKey) { key = customKey; }
  Engine::AudioSource* Source();   // its own audio source (added when missing)

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Load(bool thenPlay);
  Engine::AudioClipPtr clip_;
  std::string clipKey_;
  bool playing_ = false;
  Engine::RoutineHandle load_;
};

// Plays the VOSource of its object when the Button there is clicked.
class VOButton : public Engine::Component {
 protected:
  void Awake() override;

 private:
  Engine::Subscription click_;
};

// Keeps its object active only while the current language is one of supportedLanguages.
class VOButtonContainer : public Engine::Component {
 public:
  std::vector<std::string> supportedLanguages{"en"};
  void Check();

 protected:
  void Awake() override;
  void OnEnable() override { Check(); }
  void OnDestroy() override { languageChanged_.Reset(); }

 private:
  Engine::Subscription languageChanged_;
};

}  // namespace Tessary
