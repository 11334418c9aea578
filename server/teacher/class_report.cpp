#include "teacher/class_report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace VantorServices {
namespace {

constexpr int kResultsCheckpoint = 3;
constexpr int kSuggestionCheckpoint = 2;

void AddOnce(std::vector<std::string>& list, const std::string& value) {
  if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

int ParseInt(const std::string& text) {
  try {
    return static_cast<int>(std::lround(std::stod(text)));
  } catch (...) {
    return 0;
  }
}

double ParseSeconds(const std::string& text) {
  try {
    double seconds = std::stod(text);
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  } catch (...) {
    return 0;
  }
}

// The play-through of the events, made when first seen.
class PlaythroughList {
 public:
  Playthrough& Get(const std::string& id) {
    for (auto& p : list_)
      if (p.id == id) return p;
    list_.push_back({});
    list_.back().id = id;
    return list_.back();
  }
  std::vector<Playthrough>& All() { return list_; }

 private:
  std::vector<Playthrough> list_;
};

void Seen(Playthrough& p, const std::string& when) {
  if (when.empty()) return;
  if (p.firstSeen.empty() || when < p.firstSeen) p.firstSeen = when;
  if (when > p.lastPlayed) p.lastPlayed = when;
}

void ApplyEvent(Playthrough& p, const StudentEvent& event) {
  Seen(p, event.timestamp);
  if (p.stage == Stage::Finished && event.name != "completeGame") return;
  if (event.name == "challengeSelected") {
    p.challenge = event.Attribute("challenge");
  } else if (event.name == "intervieweeSelected") {
    ++p.interviewsBegun;
  } else if (event.name == "ahaMomentFound") {
    AddOnce(p.findings, event.Attribute("ahaMoment"));
  } else if (event.name == "suggestionSelected") {
    p.suggestion = event.Attribute("suggestion");
  } else if (event.name == "insightHighlighted") {
    p.insight = event.Attribute("insight");
  } else if (event.name == "completeGame") {
    p.stage = Stage::Finished;
    p.score = ParseInt(event.Attribute("score"));
    p.seconds = std::max(p.seconds, ParseSeconds(event.Attribute("durationSeconds")));
  }
}

std::string StringMember(const nlohmann::json& json, const char* key) {
  auto found = json.find(key);
  return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The state's play-through, merged into the one its events built (the state is newer than the
// events still waiting to be uploaded, or older than the last ones).
void ApplyState(PlaythroughList& list, const StudentState& state) {
  auto json = nlohmann::json::parse(state.state, nullptr, false);
  if (!json.is_object()) return;
  std::string id = StringMember(json, "playthroughId");
  if (id.empty()) return;
  Playthrough& p = list.Get(id);
  Seen(p, state.updated);
  if (std::string challenge = StringMember(json, "challengeReferenceId"); !challenge.empty()) p.challenge = challenge;
  if (auto started = json.find("interviewsStarted"); started != json.end() && started->is_number_integer())
    p.interviewsBegun = std::max(p.interviewsBegun, started->get<int>());
  if (auto found = json.find("ahaMoments"); found != json.end() && found->is_array())
    for (const auto& entry : *found)
      if (entry.is_object() && entry.contains("value") && entry["value"].is_object() &&
          entry["value"].value("isDiscovered", false) == true)
        AddOnce(p.findings, StringMember(entry["value"], "ahaMomentId"));
  if (std::string s = StringMember(json, "selectedSuggestionId"); !s.empty()) p.suggestion = s;
  if (std::string s = StringMember(json, "selectedAhaMomentId"); !s.empty()) p.insight = s;
  if (auto played = json.find("timePlayed"); played != json.end() && played->is_number())
    p.seconds = std::max(p.seconds, std::isfinite(played->get<double>()) ? played->get<double>() : 0.0);
  int checkpoint = json.value("checkpointID", 0);
  if (checkpoint == kResultsCheckpoint && p.stage != Stage::Finished) {
    p.stage = Stage::Finished;
    p.score = json.value("score", 0);
  } else if (checkpoint == kSuggestionCheckpoint && p.stage != Stage::Finished) {
    p.stage = Stage::Suggestion;
  }
}

// The stage of an unfinished play-through, and its findings in the challenge's order.
void Settle(const ReportCatalogue& catalogue, Playthrough& p) {
  if (p.stage != Stage::Finished && p.stage != Stage::Suggestion)
    p.stage = p.interviewsBegun > 0 ? Stage::Interviews : Stage::Briefing;
  if (p.stage == Stage::Interviews && !p.suggestion.empty()) p.stage = Stage::Suggestion;
  if (const ReportChallenge* challenge = catalogue.Challenge(p.challenge)) {
    std::vector<std::string> ordered;
    for (const auto& id : challenge->findings)
      if (std::find(p.findings.begin(), p.findings.end(), id) != p.findings.end()) ordered.push_back(id);
    p.findings = std::move(ordered);
  }
}

ChallengeCell MakeCell(const ReportCatalogue& catalogue, const std::vector<const Playthrough*>& plays) {
  ChallengeCell cell;
  const Playthrough* latest = nullptr;
  const Playthrough* latestFinished = nullptr;
  for (const Playthrough* p : plays) {
    cell.seconds += p->seconds;
    cell.lastPlayed = std::max(cell.lastPlayed, p->lastPlayed);
    for (const auto& id : p->findings) AddOnce(cell.everFound, id);
    if (!latest || p->lastPlayed >= latest->lastPlayed) latest = p;
    if (p->stage == Stage::Finished) {
      ++cell.timesFinished;
      if (!latestFinished || p->lastPlayed >= latestFinished->lastPlayed) latestFinished = p;
    }
  }
  if (!latest) return cell;
  const Playthrough* shown = latestFinished ? latestFinished : latest;
  cell.stage = shown->stage;
  cell.replaying = latestFinished && latest->stage != Stage::Finished;
  cell.interviewsBegun = latest->stage == Stage::Finished ? 0 : latest->interviewsBegun;
  if (latestFinished) {
    cell.score = latestFinished->score;
    cell.stars = catalogue.Stars(cell.score);
  }
  cell.findings = shown->findings;
  cell.suggestion = shown->suggestion;
  cell.insight = shown->insight;
  return cell;
}

ChallengeSummary Summarise(const ReportCatalogue& catalogue, size_t index, const std::vector<StudentRow>& rows) {
  const ReportChallenge& challenge = catalogue.challenges[index];
  ChallengeSummary summary;
  summary.challenge = challenge.id;
  summary.historicalChoice = challenge.historicalChoice;
  for (const auto& s : challenge.suggestions) summary.suggestions.emplace_back(s.id, 0);
  for (const auto& id : challenge.findings) summary.findings.emplace_back(id, 0);
  for (const auto& row : rows) {
    const ChallengeCell& cell = row.cells[index];
    if (cell.stage == Stage::NotStarted) continue;
    ++summary.started;
    for (auto& [id, count] : summary.findings)
      if (std::find(cell.everFound.begin(), cell.everFound.end(), id) != cell.everFound.end()) ++count;
    if (cell.stage != Stage::Finished) continue;
    ++summary.finished;
    for (auto& [id, count] : summary.suggestions)
      if (id == cell.suggestion) ++count;
    if (const ReportFinding* finding = catalogue.Finding(cell.insight))
      ++(finding->con ? summary.highlightedCon : summary.highlightedPro);
  }
  std::stable_sort(summary.findings.begin(), summary.findings.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  return summary;
}

}  // namespace

const StudentRow* ClassReport::Row(int64_t uid) const {
  for (const auto& row : rows)
    if (row.student.uid == uid) return &row;
  return nullptr;
}

std::vector<Playthrough> StudentPlaythroughs(const ReportCatalogue& catalogue, const std::vector<StudentEvent>& events,
                                             const StudentState* state) {
  PlaythroughList list;
  for (const auto& event : events) {
    std::string id = event.Attribute("playthroughId");
    if (!id.empty()) ApplyEvent(list.Get(id), event);
  }
  if (state) ApplyState(list, *state);
  std::vector<Playthrough> plays;
  for (auto& p : list.All()) {
    if (p.challenge.empty()) continue;  // nothing chosen yet
    Settle(catalogue, p);
    plays.push_back(std::move(p));
  }
  std::stable_sort(plays.begin(), plays.end(), [](const auto& a, const auto& b) { return a.firstSeen < b.firstSeen; });
  return plays;
}

ClassReport BuildClassReport(const ReportCatalogue& catalogue, const ClassData& data) {
  ClassReport report;
  report.record = data.record;
  std::map<int64_t, std::vector<StudentEvent>> events;
  for (const auto& event : data.events) events[event.uid].push_back(event);
  std::map<int64_t, const StudentState*> states;
  for (const auto& state : data.states) states[state.uid] = &state;
  for (const auto& student : data.students) {
    auto found = states.find(student.uid);
    auto plays = StudentPlaythroughs(catalogue, events[student.uid], found == states.end() ? nullptr : found->second);
    StudentRow row{student, {}};
    for (const auto& challenge : catalogue.challenges) {
      std::vector<const Playthrough*> ofChallenge;
      for (const auto& p : plays)
        if (p.challenge == challenge.id) ofChallenge.push_back(&p);
      row.cells.push_back(MakeCell(catalogue, ofChallenge));
    }
    report.rows.push_back(std::move(row));
  }
  for (size_t i = 0; i < catalogue.challenges.size(); ++i)
    report.challenges.push_back(Summarise(catalogue, i, report.rows));
  return report;
}

}  // namespace VantorServices
