// Loads the interview database: every "interviews/*.json" of the assets folder except
// "interviews/settings.json", merged into one Database, and the settings from "interviews/settings.json".
//
// File format (unknown fields and wrong types are reported as problems):
//   {"characters": [...], "interviews": [...], "contexts": [...], "stances": [...],
//    "tokens": [...], "tokenCategories": [...]}           (every list optional)
// character:  {"Id": int, "type": "CharacterDataAdapter", "characterData": {"DisplayName",
//              "Occupation", "VOSuffix", "OccupationAndNameVO", "Location", "MapPawn", "prefab",
//              "Thumbnail"}} (strings), or {"Id", "type": "Character", "displayName", "occupation",
//              "mapPawn", "prefab", "thumbnail"}.
// interview:  {"Id": int, "Root": node id, "MaxVisitableBranches": int (default 2), "nodes": [...]}
// node:       {"Id": int, "type": "Action" | "Response" | "VantorResponse", "Tags": [strings],
//              "Content": key, "Out": [node ids of the same interview, in connection order]}
//              plus, on replies, "Expression" ("Neutral", "Happy", "Unsure", "Concerned" or 0..3;
//              default Neutral) and "AwardToken" (token id); on "VantorResponse" replies "AhaMoment"
//              (an AhaMomentData id of the catalogue); on actions "RequireToken" (token id).
// context:    {"Id": int, "Character": character id, "Interview": interview id}
// stance, token category: {"Id": int, "Name": string}; token: {"Id", "Name", "Category": category id}.
// Ids are unique per kind across all files; node ids are unique within their interview.
// settings.json: {"DynamicNodes": [interview ids]} — the goodbye (100, 101) and new-question (102)
// interviews, themselves defined in one of the interview files.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/content_asset_database.h"
#include "content/content_problem.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

// Fills a Database from several interview files. Findings ("AhaMoment") are looked up in the
// catalogue; links between files (contexts, tokens) are resolved by Finish.
class InterviewDatabaseLoader {
 public:
  InterviewDatabaseLoader(const Brindle::ContentAssetDatabase& catalogue, Halden::Data::Database& database,
                          ContentProblems& problems);
  ~InterviewDatabaseLoader();
  void AddFile(const nlohmann::json& document, const std::string& shownPath);  // never throws
  void Finish();  // resolves the links and reports duplicate ids

 private:
  struct Pending;
  const Brindle::ContentAssetDatabase& catalogue_;
  Halden::Data::Database& database_;
  ContentProblems& problems_;
  std::unique_ptr<Pending> pending_;
};

// Parses the settings text against the loaded database.
void ParseInterviewSettings(const nlohmann::json& document, const std::string& shownPath,
                            const Halden::Data::Database& database, Halden::Data::Settings& settings,
                            ContentProblems& problems);

}  // namespace Vantor
