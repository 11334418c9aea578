/*
 * Plays music, sound effects and voice lines on three channels, and loads its sound tables and
 * voice files. Static calls find the registered manager through a weak pointer and do nothing
 * useful without one. Music fades, cross-fades and ducking share one routine slot, so starting one
 * replaces another; pendingMusic_ remembers a theme whose change was interrupted, and RestoreCR
 * resumes it after the voice line. Voice loading is separate from playing: LoadVoiceOver hands the
 * clip to a callback, and PlayVO plays it and ducks the music.
 */
#include "text_audio/audio_manager.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/audio/audio_mixer.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/on_demand_files.h"
#include "engine/speech.h"
#include "engine/time.h"
#include "engine/wait.h"
#include "text_audio/language_manager.h"

namespace Tessary {
namespace {

// A weak reference, so it does not keep the manager alive; Awake sets it and OnDestroy clears it.
Engine::Weak<AudioManager> instance;

const char* AudioTypeName(AudioType type) {
  switch (type) {
    case AudioType::MPEG: return "MPEG";
    case AudioType::OGGVORBIS: return "OGGVORBIS";
    case AudioType::WAV: return "WAV";
    case AudioType::AIFF: return "AIFF";
  }
  return "UNKNOWN";
}

// An empty name means no sound and is not logged. A file that cannot be loaded is logged and also
// gives null, so one bad sound does not make the table fail.
Engine::AudioClipPtr LoadClip(const std::string& file, const std::string& table) {
  if (file.empty()) return nullptr;
  auto path = Engine::Files::ReadOnlyDataPath() / file;
  std::string error;
  auto clip = Engine::AudioClip::Load(path, &error);
  if (!clip) Engine::Log::Error("Sound '" + path.string() + "' of " + table + " cannot be used: " + error);
  return clip;
}

}  // namespace

Engine::Task<VOLoadAnswer> ReadVoiceFile(std::filesystem::path location) {
  // Waiting a frame first means the answer does not arrive within the call that asked for it.
  co_await Engine::NextFrame();
  VOLoadAnswer answer;
  // Voice files may live on a server until first needed (the browser build); 404 is a missing file.
  Engine::OnDemandFiles::Answer fetched = co_await Engine::OnDemandFiles::Prepare(location);
  // A 404 falls through to the file test below, so a file missing on the server and one missing on
  // disk give the same answer.
  if (!fetched.Ok() && fetched.statusCode != 404) {
    answer.statusCode = fetched.statusCode;
    answer.error = fetched.error;
    co_return answer;
  }
  if (!Engine::Files::IsFile(location)) {
    answer.statusCode = 404;
    answer.error = "HTTP/1.1 404 Not Found";
    co_return answer;
  }
  std::string error;
  answer.clip = Engine::AudioClip::Load(location, &error);
  if (!answer.clip) {
    // Status 0 separates a file that exists but cannot be loaded from a missing one;
    // LoadVoiceOverCR treats only 404 as missing.
    answer.statusCode = 0;
    answer.error = error;
  }
  co_return answer;
}

// The extension must match the files in the voice folder, as VOFileName appends it to the key.
// AIFF has none and throws.
std::string VOExtension(AudioType type) {
  switch (type) {
    case AudioType::MPEG: return ".mp3";
    case AudioType::OGGVORBIS: return ".ogg";
    case AudioType::WAV: return ".wav";
    default: throw std::runtime_error(std::string("AudioType ") + AudioTypeName(type) + " is not implemented!");
  }
}

// ---- lifecycle ----

AudioManager::~AudioManager() = default;

AudioManager* AudioManager::Instance() { return instance.Get(); }

Engine::AudioSource* AudioManager::MakeChannel(const char* name) {
  auto* child = Engine::Object::Create(name, GetObject());
  return child->AddComponent<Engine::AudioSource>();
}

void AudioManager::Awake() {
  // Channels assigned before Awake are kept; only missing ones are created, as children of this
  // object.
  if (!m_MusicSource) {
    m_MusicSource = MakeChannel("Music");
    m_MusicSource->loop = true;
  }
  if (!m_SFXSource) m_SFXSource = MakeChannel("SFX");
  if (!m_VOSource) m_VOSource = MakeChannel("Voice");
  // A loader set beforehand is kept, so voice files can come from elsewhere.
  if (!requestClip) requestClip = [](const std::filesystem::path& location, AudioType) { return ReadVoiceFile(location); };
  // The first manager stays registered; a later one does not take its place. Only a root object is
  // marked to survive a scene change.
  if (!instance) {
    instance = this;
    if (!GetObject()->Parent()) Engine::Object::DontDestroyOnLoad(GetObject());
  }
  SubscribeToLanguage();
  focusChanged_ = Engine::Application::OnFocusChanged().Scoped([](bool focused) { MuteAudio(!focused); });
  Engine::Weak<AudioManager> self = this;
  // Self-voicing speaks over the music: duck it meanwhile, as under a voice line.
  speaking_ = Engine::Speech::OnSpeakingChanged().Scoped([self](bool speaking) {
    // Sets duck and leaves volume alone, so a fade writing volume at the same time is not
    // disturbed.
    if (self && self->m_MusicSource) self->m_MusicSource->duck = speaking ? self->m_DuckedVOVolume : 1.0f;
  });
  paused_ = Engine::Application::OnPauseChanged().Scoped([self](bool paused) {
    if (self) self->OnApplicationPause(paused);
  });
}

void AudioManager::Start() { SubscribeToLanguage(); }  // the language manager may have come after us

void AudioManager::SubscribeToLanguage() {
  // Called from both Awake and Start, so a subscription already made must not be made twice.
  if (languageChanged_) return;
  auto* languages = Brindle::LanguageManager::Instance();
  if (!languages) return;
  languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr&) {
    // A line in the old language is stopped only when the new language has no voice files listed
    // as valid.
    if (!IsVOLanguageValid()) {
      if (auto* vo = m_VOSource.Get()) vo->Stop();
    }
  });
}

void AudioManager::OnDestroy() {
  // This callback captures a bare this, so the subscription has to end here. The speech and pause
  // callbacks test a weak pointer instead.
  languageChanged_.Reset();
  focusChanged_.Reset();
  // Destroying a second manager must not unregister the first.
  if (instance.Get() == this) instance.Reset();
}

// ---- tables ----

bool AudioManager::LoadTables(const std::filesystem::path& soundsFile) {
  // A relative path is taken from the read-only data folder.
  auto full = soundsFile.is_absolute() ? soundsFile : Engine::Files::ReadOnlyDataPath() / soundsFile;
  std::string why;
  auto text = Engine::Files::ReadAllText(full, &why);
  if (!text) {
    Engine::Log::Error("Sound table '" + full.string() + "' cannot be read: " + why, this);
    return false;
  }
  // Parsing without exceptions gives a discarded value on a syntax error.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Engine::Log::Error("Sound table '" + full.string() + "' is not valid JSON", this);
    return false;
  }
  try {
    if (auto mixer = json.find("mixer"); mixer != json.end())
      if (!Engine::AudioMixer::Main().Configure(*mixer, &why)) throw std::runtime_error("mixer: " + why);
    auto channels = json.value("channels", nlohmann::json::object());
    // Each setting falls back to its present value when the key is missing. A value of the wrong
    // type throws and ends the load; settings applied before that stay changed.
    if (auto* s = m_MusicSource.Get()) s->outputGroup = channels.value("music", s->outputGroup);
    if (auto* s = m_SFXSource.Get()) s->outputGroup = channels.value("sfx", s->outputGroup);
    if (auto* s = m_VOSource.Get()) s->outputGroup = channels.value("voice", s->outputGroup);
    m_FadeTime = json.value("fadeTime", m_FadeTime);
    m_DuckedVOVolume = json.value("duckedVOVolume", m_DuckedVOVolume);
    m_TitleMusic = LoadClip(json.value("titleMusic", ""), "the title music");
    auto table = [&](const char* name) {
      std::vector<AudioClipWithId> out;
      // An entry without "id" or "file" throws and ends the load, while a file that cannot be
      // loaded stays in the table with a null clip.
      for (auto& e : json.value(name, nlohmann::json::array()))
        out.push_back({e.at("id").get<std::string>(), LoadClip(e.at("file").get<std::string>(), std::string("the ") + name + " table")});
      return out;
    };
    // A missing "music" or "sounds" key empties its table, whereas missing button profiles, tested
    // below, leave the old ones in place.
    m_additionalMusic = table("music");
    m_additionalSounds = table("sounds");
    if (json.contains("buttonProfiles")) {
      m_selectableStateSounds.clear();
      for (auto& p : json.at("buttonProfiles")) {
        SelectableStateSounds profile;
        profile.m_profileId = p.value("id", "default");
        profile.m_hoverSound = LoadClip(p.value("hover", ""), "button profile " + profile.m_profileId);
        profile.m_clickSound = LoadClip(p.value("click", ""), "button profile " + profile.m_profileId);
        profile.m_disabledSound = LoadClip(p.value("disabled", ""), "button profile " + profile.m_profileId);
        m_selectableStateSounds.push_back(std::move(profile));
      }
    }
    if (auto vo = json.find("voiceOver"); vo != json.end()) {
      VOPath = vo->value("folder", VOPath);
      std::string type = vo->value("audioType", "mp3");
      // Anything other than "ogg" or "wav" is taken as MP3.
      audioType = type == "ogg" ? AudioType::OGGVORBIS : type == "wav" ? AudioType::WAV : AudioType::MPEG;
      validVOLanguageCodes = vo->value("validLanguages", validVOLanguageCodes);
    }
  } catch (const std::exception& e) {
    Engine::Log::Error("Sound table '" + full.string() + "' is not a valid table: " + e.what(), this);
    return false;
  }
  return true;
}

// ---- music ----

void AudioManager::ReplaceMusicRoutine(Engine::Routine routine) { musicRoutine_.Replace(*this, std::move(routine)); }

// Moves the volume in a straight line over m_FadeTime seconds. From 1 to 0.25 over 2 seconds,
// after 0.5 seconds t is 0.25 and the volume 0.8125. A fade time of 0 skips the loop and sets the
// end value at once.
Engine::Routine AudioManager::TweenVolumeCR(Engine::AudioSource* source, float from, float to) {
  Engine::Weak<Engine::AudioSource> weak = source;
  if (!weak) co_return;
  weak->volume = from;
  double elapsed = 0;
  while (elapsed < m_FadeTime) {
    co_await Engine::NextFrame();
    // The channel may have been destroyed during the wait, hence the weak pointer and a new test
    // after each frame.
    if (!weak) co_return;
    elapsed += Engine::Time::unscaledDeltaTime;
    float t = m_FadeTime > 0 ? static_cast<float>(std::min(1.0, elapsed / m_FadeTime)) : 1.0f;
    weak->volume = from + (to - from) * t;
  }
  weak->volume = to;
}

Engine::Routine AudioManager::FadeInCR(Engine::AudioClipPtr clip, bool restart) {
  // Drops a theme change still waiting, so RestoreCR will not bring it back later.
  pendingMusic_.reset();
  auto* music = m_MusicSource.Get();
  if (!music) co_return;
  // A clip already set goes on from where it is unless a restart is asked for; either way the
  // volume rises from 0.
  if (restart || music->Clip() != clip) {
    music->SetClip(clip);
    music->Play();
  }
  music->volume = 0;
  co_await TweenVolumeCR(music, 0, 1);
}

// Fades start from the volume the music has now (ducked, or part-way through another fade).
Engine::Routine AudioManager::FadeOutCR() {
  pendingMusic_.reset();
  auto* music = m_MusicSource.Get();
  if (!music) co_return;
  co_await TweenVolumeCR(music, music->volume, 0);
}

// Fades out the current clip, swaps, then fades in. A null clip means silence: the old music fades
// out and nothing fades in.
Engine::Routine AudioManager::CrossFadeCR(Engine::AudioClipPtr clip) {
  auto* music = m_MusicSource.Get();
  if (!music) co_return;
  // Noted before the first wait, so that if a voice line replaces this routine during the
  // fade-out, RestoreCR still knows the theme. A null clip noted here still counts as a pending
  // change.
  pendingMusic_ = clip;
  if (music->Clip()) co_await TweenVolumeCR(music, music->volume, 0);
  if (!m_MusicSource) co_return;
  // Once the new clip is on the channel the change is no longer pending; an interruption from here
  // on needs only the volume restored.
  pendingMusic_.reset();
  music->SetClip(clip);
  music->Play();
  if (clip) co_await TweenVolumeCR(music, 0, 1);
}

// Lowers the music under a voice line, then waits within the same routine to raise it, so a newer
// music routine replaces both steps together.
Engine::Routine AudioManager::DuckCR(Engine::AudioClipPtr clip) {
  auto* music = m_MusicSource.Get();
  if (!music) co_return;
  co_await TweenVolumeCR(music, music->volume, m_DuckedVOVolume);
  // The line that ducked still holds the voice channel: restore when it ends. Another line that took
  // the channel meanwhile has started its own duck, which replaced this routine.
  if (m_VOSource && m_VOSource->Clip() == clip) co_await RestoreCR();
}

Engine::Routine AudioManager::RestoreCR() {
  // The condition captures only `this` (this routine runs on this component): a capture that owns
  // something would be destroyed twice by g++ 12 when the awaited condition is a temporary.
  co_await Engine::Until([this] { return !m_VOSource || !m_VOSource->IsPlaying(); });
  if (pendingMusic_) {  // a theme change the line interrupted goes on now
    Engine::AudioClipPtr next = *pendingMusic_;
    co_await CrossFadeCR(next);
  } else if (auto* music = m_MusicSource.Get()) {
    // Rises from the present volume, so the music does not jump.
    co_await TweenVolumeCR(music, music->volume, 1);
  }
}

void AudioManager::PlayTitleMusic() {
  if (auto* m = Instance()) m->ReplaceMusicRoutine(m->FadeInCR(m->m_TitleMusic, true));
}

void AudioManager::PlayMusic(const Engine::AudioClipPtr& clip, bool forceRestart) {
  auto* m = Instance();
  if (!m || !m->m_MusicSource) return;
  // Compared with the theme it is heading for, when a change is under way.
  Engine::AudioClipPtr current = m->pendingMusic_ ? *m->pendingMusic_ : m->m_MusicSource->Clip();
  if (forceRestart || current != clip) m->ReplaceMusicRoutine(m->CrossFadeCR(clip));
}

void AudioManager::PlayMusicById(const std::string& id) {
  auto* m = Instance();
  if (!m) return;
  // The first entry with the id wins; an unknown id is ignored without a message. The other
  // look-ups by id work the same way.
  for (auto& entry : m->m_additionalMusic)
    if (entry.SoundId() == id) {
      PlayMusic(entry.Clip(), false);
      return;
    }
}

void AudioManager::FadeOutMusic() {
  if (auto* m = Instance()) m->ReplaceMusicRoutine(m->FadeOutCR());
}

// ---- sound effects ----

void AudioManager::PlaySFX(const Engine::AudioClipPtr& clip) {
  auto* m = Instance();
  if (m && m->m_SFXSource && clip) m->m_SFXSource->PlayOneShot(clip);
}

void AudioManager::PlaySFXById(const std::string& id) {
  auto* m = Instance();
  if (!m) return;
  for (auto& entry : m->m_additionalSounds)
    if (entry.SoundId() == id) {
      PlaySFX(entry.Clip());
      return;
    }
}

void AudioManager::PlaySFXByIdNonOneShot(const std::string& id) {
  auto* m = Instance();
  if (!m || !m->m_SFXSource) return;
  for (auto& entry : m->m_additionalSounds)
    if (entry.SoundId() == id) {
      // Uses the channel's own clip instead of a one-shot, so a second call cuts off the sound
      // started by the first.
      m->m_SFXSource->Stop();
      m->m_SFXSource->SetClip(entry.Clip());
      m->m_SFXSource->Play();
      return;
    }
}

void SelectableStateSounds::PlaySFX(ClickState state) const {
  // Any state other than Disabled or Click takes the hover sound; a null clip plays nothing.
  const Engine::AudioClipPtr& clip = state == ClickState::Disabled ? m_disabledSound
                                     : state == ClickState::Click  ? m_clickSound
                                                                   : m_hoverSound;
  if (clip) AudioManager::PlaySFX(clip);
}

void AudioManager::PlayButtonSFX(const std::string& profileId, SelectableStateSounds::ClickState state) {
  auto* m = Instance();
  if (!m) return;
  for (auto& profile : m->m_selectableStateSounds)
    if (profile.ProfileId() == profileId) {
      profile.PlaySFX(state);
      return;
    }
}

// ---- voice ----

void AudioManager::PlayVO(const Engine::AudioClipPtr& clip) {
  auto* m = Instance();
  if (!m || !m->m_VOSource) return;
  // The clip is put on the channel before the duck starts, because DuckCR compares it after its
  // fade to see whether this line still holds the channel. PlayVO does not check IsVOEnabled
  // itself.
  m->m_VOSource->SetClip(clip);
  m->m_VOSource->Play();
  m->ReplaceMusicRoutine(m->DuckCR(clip));
}

void AudioManager::PlayVOBySFXId(const std::string& id) {
  auto* m = Instance();
  if (!m) return;
  for (auto& entry : m->m_additionalSounds)
    if (entry.SoundId() == id) {
      PlayVO(entry.Clip());
      return;
    }
}

void AudioManager::StopVO() {
  auto* m = Instance();
  // Only the voice is stopped; a RestoreCR waiting for the channel to fall silent then raises the
  // music.
  if (m && m->m_VOSource && m->m_VOSource->Clip()) m->m_VOSource->Stop();
}

void AudioManager::StopVOWithKey(const std::string& key) {
  auto* m = Instance();
  // Matches lines loaded by LoadVoiceOver, which names each clip after its key. If another line
  // holds the channel, it plays on.
  if (m && m->m_VOSource && m->m_VOSource->Clip() && m->m_VOSource->Clip()->name == key) m->m_VOSource->Stop();
}

bool AudioManager::IsVOLanguageValid() {
  auto* m = Instance();
  auto* languages = Brindle::LanguageManager::Instance();
  if (!m || !languages || !languages->Current()) return false;
  const std::string& code = languages->Current()->GetLanguageCode().ToString();
  // The codes must match exactly: a list holding "en" does not accept "en-US".
  return std::find(m->validVOLanguageCodes.begin(), m->validVOLanguageCodes.end(), code) != m->validVOLanguageCodes.end();
}

bool AudioManager::IsVOEnabled() {
  auto* m = Instance();
  return m && IsVOLanguageValid() && !m->forceVOOff;
}

void AudioManager::DisableVO(bool disable) {
  auto* m = Instance();
  if (!m) {
    Engine::Log::Warning("Cannot disable VO, no instance found!");
    return;
  }
  // Affects later loads through IsVOEnabled; a line already playing is not stopped.
  m->forceVOOff = disable;
}

void AudioManager::MuteAudio(bool mute) {
  auto* m = Instance();
  if (!m) return;
  // Sets the mute flags and leaves volumes alone, so fades carry on unheard. The focus callback
  // writes the same flags.
  for (auto* source : {m->m_MusicSource.Get(), m->m_SFXSource.Get(), m->m_VOSource.Get()})
    if (source) source->mute = mute;
}

std::string AudioManager::ApplyGenderSuffix(Gender gender, const std::string& key) {
  auto* m = Instance();
  // Without a manager the default variants apply.
  std::string variant = gender == Gender::Male       ? (m ? m->maleSuffix : "_M")
                        : gender == Gender::Female    ? (m ? m->femaleSuffix : "_F")
                        : gender == Gender::NonBinary ? (m ? m->nonBinarySuffix : "_NB")
                                                      : (m ? m->unassignedSuffix : "");
  // With a female variant of "_F", the key "intro" becomes "intro_F", or "_Fintro" when used as a
  // prefix.
  return m && m->useAsPrefix ? variant + key : key + variant;
}

std::string AudioManager::VOFileName(const std::string& key) const {
  // Every match is replaced: pattern "/" with replacement "_" turns "intro/line1" into
  // "intro_line1" before the extension is added. An empty pattern leaves the key alone.
  std::string name = regexPattern.empty() ? key : std::regex_replace(key, std::regex(regexPattern), regexReplacement);
  return name + VOExtension(audioType);
}

Engine::RoutineHandle AudioManager::LoadVoiceOver(const std::string& key, std::function<void(Engine::AudioClipPtr)> onSuccess,
                                                  std::function<void()> onFailure) {
  auto* m = Instance();
  // Without a manager the handle is empty and neither callback runs.
  if (!m) return {};
  return m->StartRoutine(m->LoadVoiceOverCR(key, std::move(onSuccess), std::move(onFailure)));
}

Engine::Routine AudioManager::LoadVoiceOverCR(std::string key, std::function<void(Engine::AudioClipPtr)> onSuccess,
                                              std::function<void()> onFailure) {
  // When voice is off or the language has none, the routine ends without calling either callback,
  // so a caller must not wait for one.
  if (!IsVOEnabled()) co_return;
  std::string fileName = VOFileName(key);
  std::filesystem::path location = Engine::Files::ReadOnlyDataPath() / VOPath / fileName;
  VOLoadAnswer answer = co_await requestClip(location, audioType);
  if (answer.clip) {
    // StopVOWithKey finds the line by this name.
    answer.clip->name = key;
    if (onSuccess) onSuccess(answer.clip);
    co_return;
  }
  if (showLoadErrors)
    Engine::Log::Error("[VOManager] Failed to load VO for '" + key + "' from '" + location.string() + "'\n" + answer.error, this);
  // Called before the dialog opens, so the caller can go on without the line; a later retry may
  // still call onSuccess or onFailure.
  if (onFailure) onFailure();
  // Trying again would not help with a missing file, so the dialog is only for other failures, and
  // only when a way to find it has been set.
  if (answer.statusCode == 404 || !FindDisconnectedVODialog) co_return;
  IDisconnectedVODialog* dialog = FindDisconnectedVODialog();
  if (!dialog) co_return;
  // Two one-shot handlers: whichever the player picks removes both.
  auto ids = std::make_shared<std::pair<Engine::SubscriptionId, Engine::SubscriptionId>>();
  // The ids are shared because they are known only after subscribing, while the handlers hold
  // copies of this function made earlier.
  auto removeBoth = [dialog, ids] {
    dialog->ReconnectedEvent().Unsubscribe(ids->first);
    dialog->ContinueWithoutVOEvent().Unsubscribe(ids->second);
  };
  ids->first = dialog->ReconnectedEvent().Subscribe([removeBoth, key, onSuccess, onFailure] {
    Engine::Log::Info("reconnected");
    removeBoth();
    // Starts a whole new load with the same callbacks, so another failure can open the dialog
    // again.
    LoadVoiceOver(key, onSuccess, onFailure);
  });
  ids->second = dialog->ContinueWithoutVOEvent().Subscribe([removeBoth] {
    // The same switch as DisableVO(true): voice loads stay off until it is cleared.
    if (auto* manager = Instance()) manager->forceVOOff = true;
    removeBoth();
  });
  // Opened last, when both handlers are in place to hear the player's choice.
  dialog->Open();
}

}  // namespace Tessary
