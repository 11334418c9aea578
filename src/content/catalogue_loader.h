// Loads the content catalogue, "content/catalogue.json" in the assets folder.
//
// File format (every field optional unless marked required; a missing text field stays empty, an
// unknown field or a wrong type is reported as a problem):
//   {"Objects": [record, ...], "presidents": [president id, ...], "score": {...}}
// Each record has "type" (required: "PresidentData", "ChallengeData", "SuggestionData" or
// "AhaMomentData") and "Id" (required, a string unique within its type), then its fields under their
// field names:
//   PresidentData:  presidentName, presidentTitle, servingPeriod, decisionSupportDialogue,
//                   returnDialogue, standardResponseDialogue, emptySuggestionDialogue,
//                   conHighlightDialogue, themeSongId, presidentialSetting, interviewSetting, icon,
//                   suggestionHelpPrefab (strings); challenge1, challenge2 (ChallengeData ids).
//   ChallengeData:  challengeName, challengeIntro, challengeYear, challengeQuestion, welcomeDialogue,
//                   presidentsNotes, historicalReport, icon (strings); suggestion1..suggestion3 and
//                   historicalChoice (SuggestionData ids); Suggestions (array of SuggestionData ids);
//                   Interviews (array of interview-context ids, integers).
//   SuggestionData: title (string); ahaMoment1..ahaMoment5 (AhaMomentData ids); AhaMoments (array of
//                   AhaMomentData ids).
//   AhaMomentData:  bodyText, proConText (strings); proCon ("PRO" or "CON", or 0 or 1; default PRO).
// A link names a record of the linked type anywhere in Objects (before or after). "presidents" lists
// the PresidentData ids offered, in display order. "score" holds the integers
// ahaMomentDiscoveredScore, filledSuggestionBonus and selectedProAhaMomentBonus (defaults 110, 100, 90).
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content_asset_database.h"
#include "content/content_problem.h"
#include "content/content_records.h"

namespace Vantor {

struct LoadedCatalogue {
  Brindle::ContentAssetDatabase catalogue;
  std::vector<PresidentData*> presidents;  // in display order
  ScoreData score;
  // Interview-context ids of each challenge, resolved once the interview database is loaded.
  std::map<ChallengeData*, std::vector<int>> interviewIds;
};

// Parses the catalogue text; shownPath names the file in problems. Never throws.
void ParseCatalogue(const nlohmann::json& document, const std::string& shownPath, LoadedCatalogue& out,
                    ContentProblems& problems);

}  // namespace Vantor
