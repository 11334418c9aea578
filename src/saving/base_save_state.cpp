#include "saving/base_save_state.h"

#include <typeindex>

#include "saving/saved_settings.h"
#include "util/type_name.h"

namespace Tessary {

// ---- StatCollection ----

int32_t BaseSaveState::StatCollection::GetInt(const std::string& name, int32_t defaultValue) const {
  // A name held as a text also yields defaultValue, since only the number map is searched.
  auto it = intStats.find(name);
  return it == intStats.end() ? defaultValue : it->second;
}

std::string BaseSaveState::StatCollection::GetString(const std::string& name, const std::string& defaultValue) const {
  auto it = stringStats.find(name);
  return it == stringStats.end() ? defaultValue : it->second;
}

void BaseSaveState::StatCollection::SetInt(const std::string& name, int32_t value) {
  // Checked before the insert, so a refused call leaves both maps unchanged.
  if (HasString(name)) throw std::invalid_argument("A key with the name " + name + " already exists as a string value!");
  intStats.insert_or_assign(name, value);
}

void BaseSaveState::StatCollection::SetString(const std::string& name, const std::string& value) {
  if (HasInt(name)) throw std::invalid_argument("A key with the name " + name + " already exists as a int value!");
  stringStats.insert_or_assign(name, value);
}

void BaseSaveState::StatCollection::AddInt(const std::string& name, int32_t amount) {
  // A missing name starts from 0, so adding 5 creates it with 5; a text statistic of that name
  // makes SetInt throw.
  SetInt(name, GetInt(name, 0) + amount);
}

std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> BaseSaveState::StatCollection::Entries() const {
  std::vector<std::pair<std::string, std::variant<int32_t, std::string>>> entries;
  entries.reserve(intStats.size() + stringStats.size());
  for (const auto& [name, value] : intStats) entries.emplace_back(name, value);
  for (const auto& [name, value] : stringStats) entries.emplace_back(name, value);
  return entries;
}

void BaseSaveState::StatCollection::Serialize(Serializer& serializer) {
  serializer.Field("intStats", intStats);
  serializer.Field("stringStats", stringStats);
  if (serializer.IsReading()) {
    // A name lives in one map only; a text that has it in both keeps the number.
    std::vector<std::string> clashing;
    for (const auto& [name, value] : stringStats)
      if (intStats.contains(name)) clashing.push_back(name);
    for (const auto& name : clashing) {
      serializer.AddError("the statistic " + name + " is both a number and a text");
      stringStats.erase(name);
    }
  }
}

// ---- BaseSaveState ----

void BaseSaveState::Serialize(Serializer& serializer) {
  // With the default limit of 0, version 3 takes the current layout and version 0 the legacy one.
  // A subclass can raise the limit by overriding HighestSharedV2Version.
  if (HighestSharedV2Version() < serializer.ObjectVersion()) SerializeCurrentLayout(serializer);
  else SerializeLegacyLayout(serializer);
  OnSerialize(serializer);
}

void BaseSaveState::SerializeCurrentLayout(Serializer& serializer) {
  serializer.Field("playthroughId", PlaythroughId);
  serializer.Field("score", Score);
  serializer.Field("timePlayed", TimePlayed);
  serializer.Field("isAudioEnabled", IsAudioEnabled);
  serializer.Field("voiceVolume", VoiceVolume);
  serializer.Field("sfxVolume", SfxVolume);
  serializer.Field("bgmVolume", BgmVolume);
  serializer.Field("languageCode", LanguageCode);
  serializer.Field("isGlossaryLinksEnabled", IsGlossaryLinksEnabled);
  serializer.Field("hasPlayed", HasProgress);
  serializer.Field("stats", Stats);
  if (serializer.IsReading()) CompletionJournaled.reset();  // a text without the key never had it
  serializer.Field("completionJournaled", CompletionJournaled, FieldOptions::Optional);
}

// Changes the object when writing as well: the audio, language and glossary fields, HasProgress
// and Stats are all overwritten below. TimePlayed has no key in this layout and keeps its value.
void BaseSaveState::SerializeLegacyLayout(Serializer& serializer) {
  serializer.Field("id", PlaythroughId);
  int64_t timestamp = 0;  // written as 0; read and discarded
  serializer.Field("timestamp", timestamp);
  // Optional only on reading, so a text without a score is still accepted.
  serializer.Field("score", Score, serializer.IsReading() ? FieldOptions::Optional : FieldOptions::None);
  // Writing stores a default settings record; either way the state then takes its values from it.
  SavedSettings settings;
  serializer.Field("Settings", settings);
  IsAudioEnabled = settings.MasterAudio();
  // The settings record holds volumes as percentages while the state uses fractions: 80 becomes
  // 0.8.
  VoiceVolume = settings.VoiceVolume() / 100.0f;
  SfxVolume = settings.SoundEffectsVolume() / 100.0f;
  BgmVolume = settings.BgmVolume() / 100.0f;
  LanguageCode = settings.LanguageCode();
  IsGlossaryLinksEnabled = settings.GlossaryLinksEnabled();
  // The layout has no progress key, so a state that passes through it counts as having progress.
  HasProgress = true;
  Stats = StatCollection();
}

std::string BaseSaveState::ToString() const { return Serializer::Write<BaseSaveState>(*this); }

void BaseSaveState::Reset() {
  PlaythroughId = Engine::Guid::NewGuid();
  Score = 0;
  TimePlayed = 0;
  HasProgress = false;
  Stats = StatCollection();
  CompletionJournaled.reset();
  OnReset();
}

std::string BaseSaveState::CastMessage(const std::type_info& from, const std::type_info& to) {
  return "Unable to cast object of type '" + Brindle::BareTypeName(from) + "' to type '" + Brindle::BareTypeName(to) +
         "'.";
}

}  // namespace Tessary
