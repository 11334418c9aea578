// The gallery's own texts in English and Spanish, added to the shipped string tables so the
// gallery's labels are localized like every other screen.
#pragma once

#include <string>

#include "text_audio/localization_language.h"

namespace Vantor::Gallery {

// The shipped table of a language ("en" or "es") with the gallery's keys added; the gallery's keys
// alone when the shipped table is missing (the loader has logged why).
Brindle::LanguagePtr MakeLanguage(const std::string& code);
// The text of a key in the current language, "<key>" when it is missing.
std::string Say(const std::string& key);

}  // namespace Vantor::Gallery
