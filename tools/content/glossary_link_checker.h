// Glossary links in the string tables: every `<link=ID>` in a text of "strings/<lang>.json" names an
// entry of "glossary/<lang>.json" (the same language), so a tapped term always has a definition.
#pragma once

#include <filesystem>

#include "content/content_loader.h"
#include "content/content_problem.h"

namespace Vantor {

ContentProblems CheckGlossaryLinks(const GameContent& content, const std::filesystem::path& assetsDir);

}  // namespace Vantor
