/*
 * Searches an interview depth first by replaying it. A way is a list of option indices; Walker
 * starts a new harness for each one, plays it from the beginning, checks the situation reached and
 * then tries the lines on offer. A situation already worked out is recognised by its key and its
 * best finding count is reused. WalkInterview first checks that the interview starts at all, then
 * returns the walker's best count and problems in one InterviewWalk.
 */
#include "game/interview/interview_explorer.h"

#include <map>
#include <set>
#include <unordered_map>

#include "engine/log.h"
#include "interview/halden/constants.h"

namespace Vantor {

namespace {

// The same seed for each replay gives the same shuffle, without which an index stored in a path
// could mean another line next time.
constexpr uint64_t WALK_SEED = 1;

class Walker {
 public:
  Walker(HarnessGameManager& game, InterviewWalk& walk, size_t maxStates)
      : game_(game), walk_(walk), maxStates_(maxStates) {}

  // Returns the most findings still to be gained after path, not counting those made on it. path
  // is back to its old content on return.
  int Explore(std::vector<size_t>& path) {
    InterviewHarness harness(game_, walk_.contextId, WALK_SEED);
    std::vector<std::string> said;  // the lines chosen, for naming the way to a fault
    for (size_t choice : path) {
      const auto& options = harness.Screen().options;
      said.push_back(options[choice].isAward ? "(award)" : options[choice].content);
      harness.Choose(choice);
    }
    RuntimeInterview& interview = harness.Interview();
    if (interview.CurrentInterviewMomentIndex() >= MAXINTERVIEWSPERCHARACTER)
      Report("moment", said, "the interview moment index reaches " + std::to_string(interview.CurrentInterviewMomentIndex()) +
                                 " (there are " + std::to_string(MAXINTERVIEWSPERCHARACTER) + " moments): too many new-question lines");
    // Tested after the moment check, so a goodbye that ends the visit still has its moment index
    // checked.
    if (harness.Left()) return 0;

    const auto& options = harness.Screen().options;
    if (options.size() > RecordedInterviewScreen::SLOTS)
      Report("slots:" + harness.Screen().response, said,
             std::to_string(options.size()) + " lines offered after reply " + harness.Screen().response +
                 " (the screen shows " + std::to_string(RecordedInterviewScreen::SLOTS) + ")");
    std::string key = StateKey(harness);
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    // A situation left out here counts as 0, so maxFindings is a lower bound once the walk is
    // truncated.
    if (walk_.states >= maxStates_) {
      walk_.truncated = true;
      return 0;
    }
    ++walk_.states;

    // Collected before going deeper, like the key: nested harnesses take over the manager's save
    // state and the event sink, so after the first of them this harness is read through its own
    // screen only.
    std::vector<size_t> choosable;
    for (size_t i = 0; i < options.size() && i < RecordedInterviewScreen::SLOTS; ++i)
      if (options[i].available) choosable.push_back(i);
    if (choosable.empty())
      Report("dead:" + harness.Screen().response, said, "dead end: no line can be chosen after reply " + harness.Screen().response);

    int best = 0;
    for (size_t i : choosable) {
      int gain = options[i].isAward ? 1 : 0;
      path.push_back(i);
      // An award with 1 more finding behind it gives 2, a plain line with 3 behind it gives 3, so
      // best becomes 3.
      best = std::max(best, gain + Explore(path));
      path.pop_back();
    }
    memo_[key] = best;
    return best;
  }

 private:
  // Everything the rest of the visit depends on: what was visited, where the player is, how many
  // questions were asked and which moment is current.
  static std::string StateKey(InterviewHarness& harness) {
    // With three nodes, the first visited, current order 2, one question asked and moment 0, the
    // key starts 100|2|1|0; an award on offer adds |A.
    std::string key;
    auto* graph = harness.Controller().Graph();
    for (auto* node : graph->Nodes()) key += node->IsVisited ? '1' : '0';
    key += '|' + std::to_string(graph->Current() ? graph->Current()->Order : -1);
    key += '|' + std::to_string(harness.Controller().QuestionsAsked());
    key += '|' + std::to_string(harness.Interview().CurrentInterviewMomentIndex());
    for (const auto& option : harness.Screen().options) key += option.isAward ? "|A" : "";
    return key;
  }

  void Report(const std::string& kind, const std::vector<std::string>& said, const std::string& message) {
    if (!reported_.insert(kind + message).second) return;
    std::string way;
    for (const auto& line : said) way += (way.empty() ? "" : " > ") + line;
    walk_.problems.push_back({"interviews", "context " + std::to_string(walk_.contextId) + " interview " +
                                                std::to_string(walk_.interviewId),
                              message + (way.empty() ? "" : " (after " + way + ")")});
  }

  HarnessGameManager& game_;
  InterviewWalk& walk_;
  size_t maxStates_;
  std::unordered_map<std::string, int> memo_;
  std::set<std::string> reported_;
};

}  // namespace

InterviewWalk WalkInterview(HarnessGameManager& game, int contextId, size_t maxStates) {
  InterviewWalk walk;
  walk.contextId = contextId;
  auto* context = game.Content().database.Get<Halden::Data::InterviewContext>(contextId);
  if (!context || !context->Interview) return walk;
  walk.interviewId = context->Interview->Id;
  {
    // The probe's scope ends before the walk, so it has handed back the sink and the save state
    // when the walker's first harness starts.
    InterviewHarness probe(game, contextId, WALK_SEED);
    if (!probe.Started()) return walk;  // a graph without a playable root is reported by the static checks
  }
  Engine::LogCapture quiet;  // every visit ends with a log line of the discoveries
  std::vector<size_t> path;
  Walker walker(game, walk, maxStates);
  walk.maxFindings = walker.Explore(path);
  if (walk.truncated)
    walk.problems.push_back({"interviews", "context " + std::to_string(contextId), "the walk stopped after " +
                                                                                      std::to_string(maxStates) +
                                                                                      " situations; the interview is too large to check"});
  return walk;
}

}  // namespace Vantor
