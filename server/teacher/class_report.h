// The class report, built from what the services store: each student's activity state (the
// play-through in hand) and game events (every play-through, also earlier ones). A play-through is
// told apart by its "playthroughId"; a challenge played twice is two play-throughs.
#pragma once

#include <string>
#include <vector>

#include "teacher/report_catalogue.h"
#include "teacher/teacher_store.h"

namespace VantorServices {

enum class Stage {
  NotStarted,  // never chose the challenge
  Briefing,    // chose it, no interview begun
  Interviews,  // one to three interviews begun
  Suggestion,  // choosing the recommendation
  Finished,    // reached the results
};

// One play-through of one challenge.
struct Playthrough {
  std::string id;
  std::string challenge;
  Stage stage = Stage::Briefing;
  int interviewsBegun = 0;
  int score = 0;                      // when finished
  double seconds = 0;                 // time played
  std::string firstSeen, lastPlayed;  // "yyyy-MM-ddTHH:mm:ss.fffZ"
  std::vector<std::string> findings;  // discovered finding ids, in the challenge's order
  std::string suggestion, insight;    // the recommendation and the finding highlighted
};

// One student and one challenge: the grid's cell.
struct ChallengeCell {
  Stage stage = Stage::NotStarted;  // Finished once any play-through finished
  int interviewsBegun = 0;          // of the play-through in progress
  bool replaying = false;           // playing it again after finishing it
  int timesFinished = 0;
  int score = 0;  // of the latest finished play-through
  int stars = 0;
  double seconds = 0;      // over every play-through of the challenge
  std::string lastPlayed;  // "" when never played
  // The play-through shown: the latest finished one, else the latest one.
  std::vector<std::string> findings;
  std::string suggestion, insight;
  std::vector<std::string> everFound;  // found in any play-through
};

struct StudentRow {
  User student;
  std::vector<ChallengeCell> cells;  // one per catalogue challenge, in its order
};

struct ChallengeSummary {
  std::string challenge;
  int started = 0, finished = 0;                         // students
  std::vector<std::pair<std::string, int>> suggestions;  // each suggestion and how many chose it
  std::string historicalChoice;
  std::vector<std::pair<std::string, int>> findings;  // students who found it, the most missed first
  int highlightedPro = 0, highlightedCon = 0;
};

struct ClassReport {
  ClassRecord record;
  std::vector<StudentRow> rows;
  std::vector<ChallengeSummary> challenges;  // in catalogue order
  const StudentRow* Row(int64_t uid) const;  // null when the student is not in the class
};

// Every play-through of one student, in the order they began; a state that cannot be read is left out.
std::vector<Playthrough> StudentPlaythroughs(const ReportCatalogue& catalogue, const std::vector<StudentEvent>& events,
                                             const StudentState* state);

ClassReport BuildClassReport(const ReportCatalogue& catalogue, const ClassData& data);

}  // namespace VantorServices
