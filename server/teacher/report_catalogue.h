// What the class report needs of the game's authored content (content/catalogue.json and
// strings/en.json, es.json of the assets folder): the challenges in the order the
// game offers them, their suggestions and findings, what history chose, the score values behind
// the stars, and the texts of the content in English and Spanish.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace VantorServices {

struct ReportFinding {
  std::string id;
  std::string textKey;
  bool con = false;  // a CON finding argues against its suggestion
};

struct ReportSuggestion {
  std::string id;
  std::string titleKey;
  std::vector<std::string> findings;  // finding ids, in display order
};

struct ReportChallenge {
  std::string id;
  std::string nameKey;
  std::string president;  // the president's name (plain text)
  std::vector<ReportSuggestion> suggestions;
  std::string historicalChoice;       // a suggestion id; "" when the content names none
  std::vector<std::string> findings;  // every finding of its suggestions, once each, in display order
};

class ReportCatalogue {
 public:
  std::vector<ReportChallenge> challenges;  // by president, then challenge, as the game lists them
  std::map<std::string, ReportFinding> findings;
  int maxTotalScore = 0;  // the score that earns every star
  int maxStars = 3;
  std::map<std::string, std::map<std::string, std::string>> texts;  // language -> key -> plain text

  // Loads the assets folder; an unreadable or broken folder gives an empty catalogue and the
  // problems in *problems.
  static ReportCatalogue Load(const std::filesystem::path& assetsDir, std::string* problems = nullptr);

  const ReportChallenge* Challenge(const std::string& id) const;
  const ReportFinding* Finding(const std::string& id) const;
  // The text of key in language ("en" when that language lacks it); the key itself when none has it.
  std::string Text(const std::string& language, const std::string& key) const;
  // Stars of a finished play-through: maxStars times the share of the maximum, rounded down.
  int Stars(int score) const;
};

}  // namespace VantorServices
