/*
 * Builds the settings record and moves it to and from JSON; both ways of building one from values
 * share a constructor.
 */
#include "saving/saved_settings.h"

#include <utility>

namespace Tessary {

SavedSettings::SavedSettings(bool masterAudio, float voiceVolume, float soundEffectsVolume, float bgmVolume,
                             std::string languageCode, bool glossaryLinksEnabled)
    : masterAudio(masterAudio),
      voiceVolume(voiceVolume),
      soundEffectsVolume(soundEffectsVolume),
      bgmVolume(bgmVolume),
      languageCode(std::move(languageCode)),
      glossaryLinksEnabled(glossaryLinksEnabled),
      isCustom(true) {}

SavedSettings SavedSettings::CreateDefaultSettings(bool masterAudio, float voiceVolume, float soundEffectsVolume,
                                                   float bgmVolume, std::string languageCode,
                                                   bool glossaryLinksEnabled) {
  SavedSettings settings(masterAudio, voiceVolume, soundEffectsVolume, bgmVolume, std::move(languageCode),
                         glossaryLinksEnabled);
  // The constructor has just marked the record custom, so the mark can only be cleared afterwards.
  settings.isCustom = false;
  return settings;
}

void SavedSettings::Serialize(Serializer& serializer) {
  // No key here is optional: one missing on reading is reported as a problem, and its member keeps
  // its value.
  serializer.Field("masterAudio", masterAudio);
  serializer.Field("voiceVolume", voiceVolume);
  serializer.Field("soundEffectsVolume", soundEffectsVolume);
  serializer.Field("bgmVolume", bgmVolume);
  serializer.Field("languageCode", languageCode);
  serializer.Field("glossaryLinksEnabled", glossaryLinksEnabled);
  serializer.Field("screenReaderEnabled", screenReaderEnabled);
  // Must follow the field call, so that a stored true is read as valid and then dropped.
  screenReaderEnabled = false;
}

}  // namespace Tessary
