#include "teacher/report_catalogue.h"

#include <algorithm>

#include "content/content_loader.h"
#include "content/runtime_challenge.h"

namespace VantorServices {
namespace {

// Authored texts carry the game's rich-text tags ("<b>", "<link=...>"); a web page shows the words.
std::string PlainText(const std::string& rich) {
  std::string plain;
  bool inTag = false;
  for (char c : rich) {
    if (c == '<') inTag = true;
    else if (c == '>' && inTag) inTag = false;
    else if (!inTag) plain += c;
  }
  return plain;
}

}  // namespace

ReportCatalogue ReportCatalogue::Load(const std::filesystem::path& assetsDir, std::string* problems) {
  ReportCatalogue out;
  Vantor::ContentProblems found;
  auto content = Vantor::LoadGameContent(assetsDir, found);
  if (problems)
    for (const auto& problem : found) *problems += problem.ToString() + "\n";
  if (!content) return out;
  const auto& loaded = content->catalogue;
  for (const auto* president : loaded.presidents) {
    for (const auto* challenge : {president->challenge1, president->challenge2}) {
      if (!challenge) continue;
      ReportChallenge c{challenge->Id, challenge->challengeName, president->presidentName, {}, "", {}};
      if (challenge->historicalChoice) c.historicalChoice = challenge->historicalChoice->Id;
      for (const auto* suggestion : challenge->Suggestions) {
        ReportSuggestion s{suggestion->Id, suggestion->title, {}};
        for (const auto* finding : suggestion->AhaMoments) {
          s.findings.push_back(finding->Id);
          if (std::find(c.findings.begin(), c.findings.end(), finding->Id) == c.findings.end())
            c.findings.push_back(finding->Id);
          out.findings[finding->Id] = {finding->Id, finding->bodyText, finding->proCon == Vantor::AhaMomentProCon::CON};
        }
        c.suggestions.push_back(std::move(s));
      }
      out.challenges.push_back(std::move(c));
    }
  }
  const auto& score = loaded.score;
  constexpr int kInterviewsPerChallenge = 3;
  out.maxTotalScore = kInterviewsPerChallenge * Vantor::MAXINTERVIEWSPERCHARACTER * score.ahaMomentDiscoveredScore +
                      score.filledSuggestionBonus + score.selectedProAhaMomentBonus;
  for (const auto* table : {&content->english, &content->spanish}) {
    auto& texts = out.texts[table == &content->english ? "en" : "es"];
    for (const auto& [key, text] : table->entries) texts[key] = PlainText(text);
  }
  return out;
}

const ReportChallenge* ReportCatalogue::Challenge(const std::string& id) const {
  for (const auto& challenge : challenges)
    if (challenge.id == id) return &challenge;
  return nullptr;
}

const ReportFinding* ReportCatalogue::Finding(const std::string& id) const {
  auto found = findings.find(id);
  return found == findings.end() ? nullptr : &found->second;
}

std::string ReportCatalogue::Text(const std::string& language, const std::string& key) const {
  for (const std::string& lang : {language, std::string("en")}) {
    auto table = texts.find(lang);
    if (table == texts.end()) continue;
    auto text = table->second.find(key);
    if (text != table->second.end() && !text->second.empty()) return text->second;
  }
  return key;
}

int ReportCatalogue::Stars(int score) const {
  if (maxTotalScore <= 0) return 0;
  if (score >= maxTotalScore) return maxStars;
  return std::max(0, maxStars * score / maxTotalScore);
}

}  // namespace VantorServices
