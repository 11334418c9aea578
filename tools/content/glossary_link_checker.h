// Glossary links in the string tables (`<link=ID>term</link>`):
// - every ID names an entry of "glossary/<lang>.json" in the text's own language, so a tapped term
//   always has a definition;
// - the linked words are one of that entry's terms (letter case aside), so a link opens the entry
//   of the word the player tapped;
// - a text links the same entries in English and in Spanish, so both languages explain the same terms.
#pragma once

#include <filesystem>

#include "content/content_loader.h"
#include "content/content_problem.h"

namespace Vantor {

ContentProblems CheckGlossaryLinks(const GameContent& content, const std::filesystem::path& assetsDir);

}  // namespace Vantor
