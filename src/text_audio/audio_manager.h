// AudioManager: the one place that plays music, sound effects and voice-over, on three channels.
// Music changes fade or cross-fade; a voice line ducks the music until it ends; sound effects and
// button sounds are found by id in the tables of assets/audio/sounds.json; all audio is muted while
// the application is paused or out of focus. Screens call the static operations, which act on the
// first manager created (it then lives across scene loads). Voice lines are loaded by key from the
// "VO" folder of the read-only data; a missing file plays nothing, other failures offer the
// "DisconnectedVO" dialog.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/task.h"
#include "text_audio/audio_tables.h"
#include "text_audio/localization_language.h"

namespace Tessary {

// The dialog offered when a voice line fails to load for another reason than a missing file:
// retry, or go on without voice-over.
class IDisconnectedVODialog {
 public:
  virtual ~IDisconnectedVODialog() = default;
  virtual Engine::Event<>& ReconnectedEvent() = 0;        // the dialog's OnReconnected (retry)
  virtual Engine::Event<>& ContinueWithoutVOEvent() = 0;  // the dialog's OnContinueWithoutVO
  virtual void Open() = 0;
};

// How voice-over code finds the dialog registered as "DisconnectedVO"; the UI directory installs it.
// Unset, or returning null: no such dialog.
inline std::function<IDisconnectedVODialog*()> FindDisconnectedVODialog;

// The answer to a request for a voice file: a clip, or a status (404: no such file) and an error text.
struct VOLoadAnswer {
  Engine::AudioClipPtr clip;
  int64_t statusCode = 200;
  std::string error;
};

// Reads a voice file from disk, answering on the next frame as a request would (404 when it is missing).
Engine::Task<VOLoadAnswer> ReadVoiceFile(std::filesystem::path location);
// The extension of a voice-over file type (".mp3", ".ogg", ".wav"); throws "AudioType {0} is not implemented!".
std::string VOExtension(AudioType type);

class AudioManager : public Engine::Component {
 public:
  ~AudioManager() override;

  // ---- channels and tables (scene data; LoadTables fills them from sounds.json) ----
  Engine::Weak<Engine::AudioSource> m_MusicSource;  // made on a child object when not set
  Engine::Weak<Engine::AudioSource> m_SFXSource;
  Engine::Weak<Engine::AudioSource> m_VOSource;
  Engine::AudioClipPtr m_TitleMusic;
  float m_FadeTime = 0.5f;          // seconds of every fade, cross-fade half, duck and restore
  float m_DuckedVOVolume = 0.25f;   // music volume while a voice line plays
  std::vector<AudioClipWithId> m_additionalMusic;
  std::vector<AudioClipWithId> m_additionalSounds;
  std::vector<SelectableStateSounds> m_selectableStateSounds{SelectableStateSounds{}};
  std::vector<std::string> validVOLanguageCodes{"en"};
  bool forceVOOff = false;

  // ---- voice-over loading ----
  std::string VOPath = "VO";
  AudioType audioType = AudioType::MPEG;
  std::string regexPattern = "/";
  std::string regexReplacement = "_";
  std::string maleSuffix = "_M", femaleSuffix = "_F", nonBinarySuffix = "_NB", unassignedSuffix;
  bool useAsPrefix = false;
  bool showLoadErrors = false;
  // Fetches a voice file; the default reads it from disk on the next frame (404 when it is missing).
  std::function<Engine::Task<VOLoadAnswer>(const std::filesystem::path& location, AudioType type)> requestClip;

  // Reads the tables, channel routing, mixer and voice-over settings from a sounds file (relative:
  // inside the read-only data folder). A missing or broken file, or clip, is logged by name and plays nothing.
  //   {"mixer": {groups and snapshots, see AudioMixer::Configure},
  //    "channels": {"music": group, "sfx": group, "voice": group}, "fadeTime": 0.5, "duckedVOVolume": 0.25,
  //    "titleMusic": file, "music": [{"id", "file"}], "sounds": [{"id", "file"}],
  //    "buttonProfiles": [{"id", "hover", "click", "disabled"}],
  //    "voiceOver": {"folder": "VO", "audioType": "mp3" | "ogg" | "wav", "validLanguages": ["en"]}}
  // Files are relative to the read-only data folder.
  bool LoadTables(const std::filesystem::path& soundsFile);

  static AudioManager* Instance();  // the first manager created; null when none

  // ---- music ----
  static void PlayTitleMusic();                                        // fades the title music in from its start
  static void PlayMusic(const Engine::AudioClipPtr& clip, bool forceRestart = false);  // cross-fades to clip
  static void PlayMusicById(const std::string& id);
  static void FadeOutMusic();
  // ---- sound effects ----
  static void PlaySFX(const Engine::AudioClipPtr& clip);               // one-shot, overlapping
  static void PlaySFXById(const std::string& id);
  static void PlaySFXByIdNonOneShot(const std::string& id);            // replaces what the channel plays
  static void PlayButtonSFX(const std::string& profileId, SelectableStateSounds::ClickState state);
  // ---- voice ----
  static void PlayVO(const Engine::AudioClipPtr& clip);                // plays it and ducks the music meanwhile
  static void PlayVOBySFXId(const std::string& id);
  static void StopVO();
  static void StopVOWithKey(const std::string& key);                   // only when the line playing is that key's
  static bool IsVOLanguageValid();                                      // the current language has voice-over
  static bool IsVOEnabled();                                            // ... and it is not switched off
  static void DisableVO(bool disable);
  static void MuteAudio(bool mute);                                     // all three channels
  // Starts loading the voice line of key; neither callback runs when voice-over is not enabled.
  static Engine::RoutineHandle LoadVoiceOver(const std::string& key, std::function<void(Engine::AudioClipPtr)> onSuccess,
                                             std::function<void()> onFailure);
  static std::string ApplyGenderSuffix(Gender gender, const std::string& key);
  // The file name of a key: the pattern replaced, then the extension of audioType.
  std::string VOFileName(const std::string& key) const;

  // The platform's pause notice (mutes while paused; the music routine keeps its place).
  void OnApplicationPause(bool paused) { MuteAudio(paused); }
  bool IsMusicRoutineRunning() const { return musicRoutine_.IsRunning(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::AudioSource* MakeChannel(const char* name);
  void SubscribeToLanguage();
  void ReplaceMusicRoutine(Engine::Routine routine);
  Engine::Routine TweenVolumeCR(Engine::AudioSource* source, float from, float to);
  Engine::Routine FadeInCR(Engine::AudioClipPtr clip, bool restart);
  Engine::Routine FadeOutCR();
  Engine::Routine CrossFadeCR(Engine::AudioClipPtr clip);
  Engine::Routine DuckCR(Engine::AudioClipPtr clip);
  Engine::Routine RestoreCR();
  Engine::Routine LoadVoiceOverCR(std::string key, std::function<void(Engine::AudioClipPtr)> onSuccess,
                                  std::function<void()> onFailure);
  Engine::RoutineHandle musicRoutine_;
  // The clip a cross-fade is heading for until it is on the channel: a voice line that interrupts the
  // fade-out half keeps it, and the new theme comes in once the line has ended.
  std::optional<Engine::AudioClipPtr> pendingMusic_;
  Engine::Subscription languageChanged_;
  Engine::Subscription focusChanged_;
  Engine::Subscription paused_;
  Engine::Subscription speaking_;
};

}  // namespace Tessary
