// SavedSettings: the settings record that older saves carry under "Settings" (volumes on a 0–100
// scale). The legacy save-state layout reads it and converts its values into the state's fields.
#pragma once

#include <string>

#include "saving/serializer.h"

namespace Tessary {

class SavedSettings {
 public:
  SavedSettings() = default;  // the defaults: audio on, volumes 100, "en", glossary links on; not custom
  // A record of explicit values; marked custom.
  SavedSettings(bool masterAudio, float voiceVolume, float soundEffectsVolume, float bgmVolume,
                std::string languageCode, bool glossaryLinksEnabled);
  // A record of these values that is not marked custom.
  static SavedSettings CreateDefaultSettings(bool masterAudio, float voiceVolume, float soundEffectsVolume,
                                             float bgmVolume, std::string languageCode, bool glossaryLinksEnabled);

  bool MasterAudio() const { return masterAudio; }
  float VoiceVolume() const { return voiceVolume; }                // 0..100
  float SoundEffectsVolume() const { return soundEffectsVolume; }  // 0..100
  float BgmVolume() const { return bgmVolume; }                    // 0..100
  const std::string& LanguageCode() const { return languageCode; }
  bool GlossaryLinksEnabled() const { return glossaryLinksEnabled; }
  bool ScreenReaderEnabled() const { return screenReaderEnabled; }  // always false once read or written
  bool IsCustom() const { return isCustom; }                        // built from explicit values

  // Reads or writes the seven keys; afterwards the screen-reader flag is off, so it never carries over.
  void Serialize(Serializer& serializer);

 private:
  bool masterAudio = true;
  float voiceVolume = 100;
  float soundEffectsVolume = 100;
  float bgmVolume = 100;
  std::string languageCode = "en";
  bool glossaryLinksEnabled = true;
  bool screenReaderEnabled = false;
  bool isCustom = false;  // not saved
};

}  // namespace Tessary
