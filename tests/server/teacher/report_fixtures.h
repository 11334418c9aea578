// Small fixtures for the class report: a two-challenge catalogue, saved states and game events as
// the game writes them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "teacher/report_catalogue.h"
#include "teacher/teacher_store.h"

namespace Vantor::Testing {

using VantorServices::StudentEvent;
using VantorServices::StudentState;

// "crisis": suggestions "strike" (findings s_pro, s_con) and "blockade" (b_pro, b_con), history
// chose "blockade"; "moon": suggestion "land" (m_pro). 1000 points earn every star.
inline VantorServices::ReportCatalogue SmallCatalogue() {
  VantorServices::ReportCatalogue c;
  c.challenges = {{"crisis",
                   "Crisis/Name",
                   "Kennedy",
                   {{"strike", "Strike/Title", {"s_pro", "s_con"}}, {"blockade", "Blockade/Title", {"b_pro", "b_con"}}},
                   "blockade",
                   {"s_pro", "s_con", "b_pro", "b_con"}},
                  {"moon", "Moon/Name", "Kennedy", {{"land", "Land/Title", {"m_pro"}}}, "land", {"m_pro"}}};
  for (const char* id : {"s_pro", "b_pro", "m_pro"}) c.findings[id] = {id, std::string(id) + "/Text", false};
  for (const char* id : {"s_con", "b_con"}) c.findings[id] = {id, std::string(id) + "/Text", true};
  c.maxTotalScore = 1000;
  c.texts["en"] = {{"s_pro/Text", "Strike now & win"}, {"Crisis/Name", "The crisis"}};
  c.texts["es"] = {{"s_pro/Text", "Atacar ya"}};
  return c;
}

// One game event of a student at minute `minute` of the first day.
inline StudentEvent Event(int64_t uid, int minute, const std::string& name, const std::string& playthrough,
                          std::vector<std::pair<std::string, std::string>> attributes = {}) {
  char when[48];
  std::snprintf(when, sizeof when, "2026-03-01T%02d:%02d:00.000Z", minute / 60, minute % 60);
  attributes.emplace_back("playthroughId", playthrough);
  return {uid, when, name, std::move(attributes)};
}

// The events of a whole play-through from choosing the challenge to the results.
inline std::vector<StudentEvent> FinishedPlay(int64_t uid, int minute, const std::string& playthrough,
                                              const std::string& challenge, const std::vector<std::string>& found,
                                              const std::string& suggestion, const std::string& insight, int score) {
  std::vector<StudentEvent> events = {Event(uid, minute, "challengeSelected", playthrough, {{"challenge", challenge}})};
  for (int i = 0; i < 3; ++i) events.push_back(Event(uid, minute + 1 + i, "intervieweeSelected", playthrough));
  for (const auto& id : found)
    events.push_back(Event(uid, minute + 4, "ahaMomentFound", playthrough, {{"ahaMoment", id}}));
  events.push_back(Event(uid, minute + 5, "suggestionSelected", playthrough, {{"suggestion", suggestion}}));
  events.push_back(Event(uid, minute + 6, "insightHighlighted", playthrough, {{"insight", insight}}));
  events.push_back(Event(uid, minute + 7, "completeGame", playthrough,
                         {{"score", std::to_string(score)}, {"durationSeconds", "420.5"}}));
  return events;
}

// A saved state as the game uploads it.
inline StudentState State(int64_t uid, const std::string& playthrough, const std::string& challenge, int checkpoint,
                          int interviewsStarted, const std::vector<std::string>& found, double timePlayed,
                          int score = 0) {
  nlohmann::ordered_json state = {
      {"__serializerVersion", 2},  {"playthroughId", playthrough},      {"score", score},
      {"timePlayed", timePlayed},  {"challengeReferenceId", challenge}, {"interviewsStarted", interviewsStarted},
      {"checkpointID", checkpoint}};
  state["ahaMoments"] = nlohmann::ordered_json::array();
  for (const auto& id : found)
    state["ahaMoments"].push_back({{"key", id}, {"value", {{"ahaMomentId", id}, {"isDiscovered", true}}}});
  state["ahaMoments"].push_back({{"key", "m_pro"}, {"value", {{"ahaMomentId", "m_pro"}, {"isDiscovered", false}}}});
  return {uid, "2026-03-02T10:00:00.000Z", state.dump()};
}

}  // namespace Vantor::Testing
