// The gallery's texts: the shipped string tables (keys "UI/Gallery/…"), looked up like every other screen's.
#pragma once

#include <string>

#include "text_audio/localization_language.h"

namespace Vantor::Gallery {

// The shipped table of a language ("en" or "es"); an empty table when it is missing (the loader has
// logged why).
Brindle::LanguagePtr MakeLanguage(const std::string& code);
// The text of a key in the current language, "<key>" when it is missing.
std::string Say(const std::string& key);

}  // namespace Vantor::Gallery
