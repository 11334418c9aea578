/*
 * Loads voice lines by key and plays them from individual sources. A source asks the single
 * manager for its key; the manager turns the key into a file path, awaits the clip and hands it
 * back through a callback, and the source then plays it on its own audio source. Sources register
 * while enabled so that one call can silence them together, which happens when the language loses
 * voice-over and, by default, before a source starts a line. The manager's Awake has to run before
 * sources are enabled, since without an instance they neither register nor load.
 */
#include "text_audio/vo_core.h"

#include <algorithm>
#include <regex>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "text_audio/language_manager.h"

namespace Tessary {
namespace {
Engine::Weak<VOManager> instance;

// An unknown language (no manager or no current language) counts as one that is not in the list.
bool LanguageIn(const std::vector<std::string>& codes) {
  auto* languages = Brindle::LanguageManager::Instance();
  if (!languages || !languages->Current()) return false;
  return std::find(codes.begin(), codes.end(), languages->Current()->GetLanguageCode().ToString()) != codes.end();
}
}  // namespace

// ---- VOManager ----

VOManager* VOManager::Instance() { return instance.Get(); }

void VOManager::Awake() {
  if (instance && instance.Get() != this) {
    Engine::Log::Error("There is already a VOManager instance!", GetObject());
    inert_ = true;
    return;
  }
  instance = this;
  if (!requestClip) requestClip = [](const std::filesystem::path& location, AudioType) { return ReadVoiceFile(location); };
  // Checked before Start as well, so a source enabled in between can already load.
  CheckLanguage();
}

void VOManager::Start() {
  if (inert_ || languageChanged_) return;
  if (auto* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr&) { CheckLanguage(); });
  // The language may have changed between Awake and this subscription, so the state is read again.
  CheckLanguage();
}

void VOManager::OnDestroy() {
  languageChanged_.Reset();
  // A duplicate that went inert in Awake must not clear the pointer to the manager in use.
  if (instance.Get() == this) instance.Reset();
}

void VOManager::CheckLanguage() {
  bool had = languageHasVO_;
  languageHasVO_ = LanguageIn(validVOLanguageCodes);
  // Switching between two languages in the list lets the lines play on; only losing voice-over
  // stops them.
  if (had && !languageHasVO_) StopAll();
}

void VOManager::Register(VOSource* source) {
  if (std::none_of(sources_.begin(), sources_.end(), [&](auto& s) { return s.Get() == source; })) sources_.push_back(source);
}

void VOManager::Unregister(VOSource* source) {
  std::erase_if(sources_, [&](auto& s) { return !s || s.Get() == source; });
}

void VOManager::StopAll() {
  // Looping over a copy keeps the iteration valid if sources_ changes while a source is stopped.
  auto sources = sources_;
  for (auto& s : sources)
    if (s) s->Stop();
  OnStop.Raise();
}

Engine::RoutineHandle VOManager::LoadVoiceOver(const std::string& key, std::function<void(Engine::AudioClipPtr)> onSuccess,
                                               std::function<void()> onFailure) {
  return StartRoutine(LoadCR(key, std::move(onSuccess), std::move(onFailure)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it.
Engine::Routine VOManager::LoadCR(std::string key, std::function<void(Engine::AudioClipPtr)> onSuccess, std::function<void()> onFailure) {
  // Ends silently: neither callback runs and neither event is raised.
  if (!languageHasVO_) co_return;
  // Every match is replaced: with pattern "-" and replacement "_", key "a-b-c" names the file
  // "a_b_c" plus the extension. The clip's name and OnFailure still carry the unchanged key.
  std::string name = regexPattern.empty() ? key : std::regex_replace(key, std::regex(regexPattern), regexReplacement);
  std::filesystem::path location = Engine::Files::ReadOnlyDataPath() / VOPath / (name + VOExtension(audioType));
  VOLoadAnswer answer = co_await requestClip(location, audioType);
  if (answer.clip) {
    answer.clip->name = key;
    if (onSuccess) onSuccess(answer.clip);
    OnSuccess.Raise(answer.clip);
    co_return;
  }
  Engine::Log::Error("[VOManager] Failed to load VO for '" + key + "' from '" + location.string() + "'\n" + answer.error, this);
  if (onFailure) onFailure();
  OnFailure.Raise(key);
}

// ---- VOSource ----

Engine::AudioSource* VOSource::Source() {
  auto* source = GetComponent<Engine::AudioSource>();
  return source ? source : GetObject()->AddComponent<Engine::AudioSource>();
}

std::string VOSource::CurrentKey() {
  if (!key.empty()) return key;
  if (!localizedText) localizedText = GetComponent<Brindle::LocalizedText>();
  return localizedText ? localizedText->Key().ToString() : std::string();
}

bool VOSource::IsPlaying() const { return playing_; }

void VOSource::Load(bool thenPlay) {
  auto* manager = VOManager::Instance();
  if (!manager || !manager->CurrentLanguageHasVO()) return;  // a kept clip is not played in another language either
  std::string lineKey = CurrentKey();
  if (clip_ && clipKey_ == lineKey) {
    if (thenPlay) {
      Source()->SetClip(clip_);
      Source()->Play();
      playing_ = true;
      manager->OnPlay.Raise(this);
    }
    return;
  }
  load_.Stop();
  // The load runs as a routine of the manager and may finish after this source is gone.
  Engine::Weak<VOSource> self = this;
  load_ = manager->LoadVoiceOver(lineKey, [self, lineKey, thenPlay](Engine::AudioClipPtr clip) {
    if (!self) return;
    self->clip_ = clip;
    self->clipKey_ = lineKey;
    // The clip is now kept under lineKey, so this second call plays it without loading. If the key
    // changed during the load, the comparison fails and the new key is loaded instead.
    if (thenPlay && self->IsActiveAndEnabled()) self->Load(true);
  });
}

void VOSource::Play() {
  if (key.empty() && !localizedText && !GetComponent<Brindle::LocalizedText>()) {
    Engine::Log::Error("No key or LocalizedText assigned!", this);
    return;
  }
  if (CurrentKey().empty()) {
    Engine::Log::Error("LocalizedText was assigned but was not given a key!", this);
    return;
  }
  // This also stops this source's own line, so it has to come before Load, which may start a kept
  // clip at once.
  if (stopAllVO)
    if (auto* manager = VOManager::Instance()) manager->StopAll();
  Load(true);
}

void VOSource::Stop() {
  load_.Stop();
  if (auto* source = GetComponent<Engine::AudioSource>()) source->Stop();
  playing_ = false;
}

void VOSource::OnEnable() {
  if (auto* manager = VOManager::Instance()) manager->Register(this);
  if (enableBehavior == EnableBehavior::PlayOnEnable) Play();
  else if (enableBehavior == EnableBehavior::PreloadOnEnable) Load(false);
}

void VOSource::OnDisable() {
  if (auto* manager = VOManager::Instance()) manager->Unregister(this);
  // Stop clears playing_, so the state is saved first to tell whether a line was cut off.
  bool wasPlaying = playing_;
  Stop();
  if (wasPlaying) OnComplete.Raise();
}

void VOSource::Update() {
  if (playing_ && !Source()->IsPlaying()) {
    // Cleared before the event, so a handler that starts another line keeps the flag it sets.
    playing_ = false;
    OnComplete.Raise();
  }
}

// ---- VOButton and VOButtonContainer ----

void VOButton::Awake() {
  if (auto* button = GetComponent<Engine::Button>())
    click_ = button->onClick.Scoped([this] {
      if (auto* source = GetComponent<VOSource>()) source->Play();
    });
}

// The subscription lasts until OnDestroy because Check can deactivate this very object, which must
// still hear the language change that shows it again.
void VOButtonContainer::Awake() {
  if (auto* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([this](const Brindle::LanguagePtr&) { Check(); });
}

void VOButtonContainer::Check() { GetObject()->SetActive(LanguageIn(supportedLanguages)); }

}  // namespace Tessary
