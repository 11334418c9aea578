// The words of the teachers' pages in English and Spanish (the content's own texts come from the
// game's string tables through ReportCatalogue).
#pragma once

#include <string>

namespace VantorServices {

// "es" for Spanish; anything else is English.
std::string PageLanguage(const std::string& requested, const std::string& acceptLanguage);
// The text of key in language; "{0}" and "{1}" in it are replaced by first and second. An unknown
// key is a programming error and shows the key.
std::string PageText(const std::string& language, const std::string& key, const std::string& first = "",
                     const std::string& second = "");

}  // namespace VantorServices
