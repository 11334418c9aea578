// The authors' content check: everything play relies on in the catalogue, the interview graphs and
// the string tables, and a walk through every interview with the real runtime and rules.
//
// Localization keys checked in both string tables (present and not empty): every key field of the
// catalogue records, the occupation, location and name-and-occupation voice keys of every
// character, the content of every interview node, and the keys the game's code shows itself
// (CodeLocalizationKeys below).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "content/content_problem.h"

namespace Vantor {

// Keys the game's own code looks up (pop-up headers, the award label, the loader message).
const std::vector<std::string>& CodeLocalizationKeys();

struct ContentCheckSummary {
  std::string line;  // e.g. "context 1 (Ann Engineer), interview 10: at most 2 findings, 14 situations"
};

// Checks loaded content (the interviews are walked on a game manager it creates; needs a live
// Engine::Runtime). Returns every problem; summaries get one line per walked interview.
ContentProblems CheckContent(GameContent& content, std::vector<ContentCheckSummary>& summaries);

}  // namespace Vantor
