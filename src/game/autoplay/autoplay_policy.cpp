#include "game/autoplay/autoplay_policy.h"

#include <algorithm>
#include <limits>
#include <map>

#include "game/contracts/autoplay_hint.h"

namespace Vantor {

// The rank is the action's position in the table: award is 0, finish 9, and an action not listed
// gets 10 and so comes after them. With preferContinue, continue moves from 8 to 6, which ties it
// with proceed and puts it ahead of new game at 7.
int AutoplayPolicy::ActionRank(const std::string& action, bool preferContinue) {
  using namespace AutoplayAction;
  static const char* const order[] = {Award, Accept, Close, Option, Select, Confirm, Proceed, NewGame, Continue, Finish};
  if (preferContinue && action == Continue) return 6;  // just before new game
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
    if (action == order[i]) return i;
  return static_cast<int>(std::size(order));
}

int AutoplayPolicy::Choose(const std::vector<AutoplayCandidate>& candidates) {
  // With a challenge asked for, the president and challenge pages offer only the way to it.
  std::string president = !challengeId.empty() && presidentOf ? presidentOf(challengeId) : std::string();
  auto leadsElsewhere = [&](const AutoplayCandidate& c) {
    if (c.hint->action != AutoplayAction::Select || challengeId.empty()) return false;
    if (c.hint->stage == AutoplayStage::Challenge) return c.hint->value != challengeId;
    return c.hint->stage == AutoplayStage::President && !president.empty() && c.hint->value != president;
  };
  // One selection per stage: the policy settles on the record the stage should end with (best: the
  // one worth most, keeping the one already on when equal; random: a seeded pick, kept until the
  // stage's choice is confirmed), presses it unless it is on, and leaves the stage's others alone,
  // so a group of toggles is never switched round for ever.
  std::map<std::string, int> target;  // stage -> the Select candidate it should end with
  std::map<std::string, std::vector<int>> groups;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const AutoplayCandidate& c = candidates[i];
    if (c.hint->action == AutoplayAction::Select && !leadsElsewhere(c)) groups[c.hint->stage].push_back(i);
  }
  for (const auto& [stage, group] : groups) target[stage] = Target(stage, candidates, group);
  std::vector<int> eligible;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const AutoplayCandidate& c = candidates[i];
    if (leadsElsewhere(c)) continue;
    if (c.hint->action == AutoplayAction::Select && (c.alreadyOn || target[c.hint->stage] != i)) continue;
    eligible.push_back(i);
  }
  bool anyNotLast = std::any_of(eligible.begin(), eligible.end(), [&](int i) { return !candidates[i].hint->last; });
  if (anyNotLast)
    eligible.erase(std::remove_if(eligible.begin(), eligible.end(), [&](int i) { return candidates[i].hint->last; }),
                   eligible.end());
  if (eligible.empty()) return -1;

  int bestRank = std::numeric_limits<int>::max();
  for (int i : eligible) bestRank = std::min(bestRank, ActionRank(candidates[i].hint->action, preferContinue));
  std::vector<int> tied;
  for (int i : eligible)
    if (ActionRank(candidates[i].hint->action, preferContinue) == bestRank) tied.push_back(i);
  std::sort(tied.begin(), tied.end(), [&](int a, int b) {
    const AutoplayCandidate &ca = candidates[a], &cb = candidates[b];
    return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
  });
  int chosen = mode_ == Mode::Random ? Pick(tied) : BestOf(candidates, tied);
  // Going on from a stage ends its selection: the next visit chooses afresh.
  if (candidates[chosen].hint->action != AutoplayAction::Select) decided_.erase(candidates[chosen].hint->stage);
  return chosen;
}

int AutoplayPolicy::Target(const std::string& stage, const std::vector<AutoplayCandidate>& candidates,
                           const std::vector<int>& group) {
  if (mode_ == Mode::Best) return BestOf(candidates, group);
  auto decided = decided_.find(stage);
  if (decided != decided_.end())
    for (int i : group)
      if (candidates[i].hint->value == decided->second) return i;
  int chosen = Pick(group);
  decided_[stage] = candidates[chosen].hint->value;
  return chosen;
}

int AutoplayPolicy::Pick(const std::vector<int>& among) {
  std::uniform_int_distribution<size_t> pick(0, among.size() - 1);
  return among[pick(random_)];
}

int AutoplayPolicy::BestOf(const std::vector<AutoplayCandidate>& candidates, const std::vector<int>& among) const {
  int chosen = among.front();
  double best = scorer ? scorer(*candidates[chosen].hint) : 0;
  for (int i : among) {
    double s = scorer ? scorer(*candidates[i].hint) : 0;
    if (s > best || (s == best && candidates[i].alreadyOn && !candidates[chosen].alreadyOn)) {
      best = s;
      chosen = i;
    }
  }
  return chosen;
}

}  // namespace Vantor
