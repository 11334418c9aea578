#include "teacher/report_catalogue.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace VantorServices {
namespace {

// Authored texts carry the game's rich-text tags ("<b>", "<link=...>"); a web page shows the words.
std::string PlainText(const std::string& rich) {
  std::string plain;
  bool inTag = false;
  for (char c : rich) {
    if (c == '<')
      inTag = true;
    else if (c == '>' && inTag)
      inTag = false;
    else if (!inTag)
      plain += c;
  }
  return plain;
}

// The game's rules of a play-through: three interviews, each able to yield three findings.
constexpr int kInterviewsPerChallenge = 3;
constexpr int kFindingsPerInterview = 3;

std::string Member(const nlohmann::json& record, const char* key) {
  auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The ids a record lists under its array key, or else in its numbered slots ("suggestion1", ...).
std::vector<std::string> Ids(const nlohmann::json& record, const char* arrayKey, const std::string& slotPrefix) {
  std::vector<std::string> ids;
  if (auto list = record.find(arrayKey); list != record.end() && list->is_array()) {
    for (const auto& id : *list)
      if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
  }
  for (int i = 1; !slotPrefix.empty() && i <= 5; ++i)
    if (std::string id = Member(record, (slotPrefix + std::to_string(i)).c_str()); !id.empty()) ids.push_back(id);
  return ids;
}

}  // namespace

ReportCatalogue ReportCatalogue::Load(const std::filesystem::path& assetsDir, std::string* problems) {
  ReportCatalogue out;
  auto read = [&](const std::string& relative) {
    std::ifstream file(assetsDir / relative, std::ios::binary);
    auto json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object() && problems) *problems += relative + ": missing or not a JSON object\n";
    return json.is_object() ? json : nlohmann::json::object();
  };
  nlohmann::json catalogue = read("content/catalogue.json");
  // Records by type and id; the first of a repeated id counts, as in the game.
  std::map<std::string, std::map<std::string, const nlohmann::json*>> records;
  if (auto objects = catalogue.find("Objects"); objects != catalogue.end() && objects->is_array())
    for (const auto& o : *objects)
      if (o.is_object() && !Member(o, "Id").empty()) records[Member(o, "type")].emplace(Member(o, "Id"), &o);
  auto find = [&](const std::string& type, const std::string& id) -> const nlohmann::json* {
    auto byId = records[type].find(id);
    return byId == records[type].end() ? nullptr : byId->second;
  };
  for (const std::string& presidentId : Ids(catalogue, "presidents", "")) {
    const nlohmann::json* president = find("PresidentData", presidentId);
    if (!president) continue;
    for (const char* slot : {"challenge1", "challenge2"}) {
      const nlohmann::json* challenge = find("ChallengeData", Member(*president, slot));
      if (!challenge) continue;
      ReportChallenge c{Member(*challenge, "Id"),
                        Member(*challenge, "challengeName"),
                        Member(*president, "presidentName"),
                        {},
                        Member(*challenge, "historicalChoice"),
                        {}};
      for (const std::string& suggestionId : Ids(*challenge, "Suggestions", "suggestion")) {
        const nlohmann::json* suggestion = find("SuggestionData", suggestionId);
        if (!suggestion) continue;
        ReportSuggestion s{suggestionId, Member(*suggestion, "title"), {}};
        for (const std::string& findingId : Ids(*suggestion, "AhaMoments", "ahaMoment")) {
          const nlohmann::json* finding = find("AhaMomentData", findingId);
          if (!finding) continue;
          s.findings.push_back(findingId);
          if (std::find(c.findings.begin(), c.findings.end(), findingId) == c.findings.end())
            c.findings.push_back(findingId);
          const auto& side = (*finding)["proCon"];
          bool con = (side.is_string() && side.get<std::string>() == "CON") ||
                     (side.is_number_integer() && side.get<int>() == 1);
          out.findings[findingId] = {findingId, Member(*finding, "bodyText"), con};
        }
        c.suggestions.push_back(std::move(s));
      }
      out.challenges.push_back(std::move(c));
    }
  }
  const nlohmann::json score =
      catalogue.contains("score") && catalogue["score"].is_object() ? catalogue["score"] : nlohmann::json::object();
  auto value = [&](const char* key, int fallback) {
    return score.contains(key) && score[key].is_number_integer() ? score[key].get<int>() : fallback;
  };
  out.maxTotalScore = kInterviewsPerChallenge * kFindingsPerInterview * value("ahaMomentDiscoveredScore", 110) +
                      value("filledSuggestionBonus", 100) + value("selectedProAhaMomentBonus", 90);
  for (const char* language : {"en", "es"}) {
    nlohmann::json table = read(std::string("strings/") + language + ".json");
    auto& texts = out.texts[language];
    if (auto entries = table.find("entries"); entries != table.end() && entries->is_object())
      for (const auto& [key, text] : entries->items())
        if (text.is_string()) texts[key] = PlainText(text.get<std::string>());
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
