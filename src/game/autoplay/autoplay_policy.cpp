#include "game/autoplay/autoplay_policy.h"

#include <algorithm>
#include <limits>

#include "game/contracts/autoplay_hint.h"

namespace Vantor {

int AutoplayPolicy::ActionRank(const std::string& action, bool preferContinue) {
  using namespace AutoplayAction;
  static const char* const order[] = {Award, Accept, Close, Option, Select, Confirm, Proceed, NewGame, Continue, Finish};
  if (preferContinue && action == Continue) return 6;  // just before new game
  for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
    if (action == order[i]) return i;
  return static_cast<int>(std::size(order));
}

int AutoplayPolicy::Choose(const std::vector<AutoplayCandidate>& candidates) {
  std::vector<int> eligible;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const AutoplayCandidate& c = candidates[i];
    if (c.alreadyOn && c.hint->action == AutoplayAction::Select) continue;
    if (!challengeId.empty() && c.hint->stage == AutoplayStage::Challenge && c.hint->action == AutoplayAction::Select &&
        c.hint->value != challengeId)
      continue;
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
  if (mode_ == Mode::Random) {
    std::uniform_int_distribution<size_t> pick(0, tied.size() - 1);
    return tied[pick(random_)];
  }
  if (!scorer) return tied.front();
  int chosen = tied.front();
  double best = scorer(*candidates[chosen].hint);
  for (int i : tied) {
    double s = scorer(*candidates[i].hint);
    if (s > best) {
      best = s;
      chosen = i;
    }
  }
  return chosen;
}

}  // namespace Vantor
