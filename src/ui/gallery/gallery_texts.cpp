/*
 * Loads language tables by code and looks up keys in whichever language is current at the time of
 * the call.
 */
#include "ui/gallery/gallery_texts.h"

#include "text_audio/language_manager.h"

namespace Vantor::Gallery {

Brindle::LanguagePtr MakeLanguage(const std::string& code) {
  auto language = Brindle::LocalizationLanguage::Load("strings/" + code + ".json");
  if (!language) language = std::make_shared<Brindle::LocalizationLanguage>(Brindle::LanguageCode(code));
  return language;
}

std::string Say(const std::string& key) {
  auto* manager = Brindle::LanguageManager::Instance();
  // Without a current language, "UI/Gallery/Music" comes back as "<UI/Gallery/Music>".
  if (!manager || !manager->Current()) return "<" + key + ">";
  return manager->Current()->Get(key);
}

}  // namespace Vantor::Gallery
