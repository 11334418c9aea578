/*
 * Turns the controls pressable this turn into one index to press, by narrowing the list in stages.
 * A first pass settles which selection each stage should end with, and a second drops what must
 * not be pressed. Then the best action rank wins, and a random draw or the scorer breaks ties.
 * Nothing is remembered between calls except the state of the random generator, so a choice
 * already made is known solely from the alreadyOn flags passed in.
 */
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
  // An empty president leaves the president page unfiltered, while the challenge page still
  // accepts only the one id.
  auto leadsElsewhere = [&](const AutoplayCandidate& c) {
    if (c.hint->action != AutoplayAction::Select || challengeId.empty()) return false;
    if (c.hint->stage == AutoplayStage::Challenge) return c.hint->value != challengeId;
    return c.hint->stage == AutoplayStage::President && !president.empty() && c.hint->value != president;
  };
  // One selection per stage: once the one to keep is made (on), the stage's other records are left
  // alone, so a group of toggles is not switched round for ever; until then only that one is taken.
  std::map<std::string, int> keep;  // stage -> the Select candidate it should end with
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const AutoplayCandidate& c = candidates[i];
    if (c.hint->action != AutoplayAction::Select || c.hint->last) continue;
    if (leadsElsewhere(c)) continue;
    auto found = keep.find(c.hint->stage);
    if (found == keep.end()) {
      keep[c.hint->stage] = i;
      continue;
    }
    const AutoplayCandidate& held = candidates[found->second];
    if (mode_ == Mode::Random) {
      if (c.alreadyOn && !held.alreadyOn) found->second = i;  // a made choice stays
      continue;
    }
    double mine = scorer ? scorer(*c.hint) : 0, theirs = scorer ? scorer(*held.hint) : 0;
    // An equal score goes to the one already on, so two records worth the same are not swapped
    // back and forth.
    if (mine > theirs || (mine == theirs && c.alreadyOn && !held.alreadyOn)) found->second = i;
  }
  std::vector<int> eligible;
  for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
    const AutoplayCandidate& c = candidates[i];
    if (c.alreadyOn && c.hint->action == AutoplayAction::Select) continue;
    if (c.hint->action == AutoplayAction::Select && !c.hint->last) {
      if (c.alreadyOn) continue;
      auto found = keep.find(c.hint->stage);
      bool madeAlready = found != keep.end() && candidates[found->second].alreadyOn;
      if (madeAlready) continue;
      // Random mode skips this test: until one is on, the stage's selections all stay in the draw.
      if (mode_ == Mode::Best && found != keep.end() && found->second != i) continue;
    }
    if (leadsElsewhere(c)) continue;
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
    // tied holds at least one entry, since eligible is not empty here, so size() - 1 cannot wrap
    // round.
    std::uniform_int_distribution<size_t> pick(0, tied.size() - 1);
    return tied[pick(random_)];
  }
  if (!scorer) return tied.front();
  int chosen = tied.front();
  double best = scorer(*candidates[chosen].hint);
  for (int i : tied) {
    double s = scorer(*candidates[i].hint);
    // The strict comparison keeps reading order among equals: scores 12, 17, 17 give the second.
    if (s > best) {
      best = s;
      chosen = i;
    }
  }
  return chosen;
}

}  // namespace Vantor
