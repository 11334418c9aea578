// How the autoplay run chooses among the controls it may press now.
//
// The order of preference by action: award, accept, close, option, select, confirm, proceed, new
// game / continue, finish. Within one action:
//   best    the option or record worth most (the scorer, by the hint's value), then reading order;
//   random  a uniformly random one (seeded).
// Controls marked `last` are taken only when nothing else is pressable. Each stage's selection
// settles on one record (best: worth most; random: a seeded pick, kept until the stage is left by
// another action) and only that one is pressed, once; a toggle already on is not pressed again.
// The same seed and the same screens give the same presses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace Vantor {

class AutoplayHint;

struct AutoplayCandidate {
  AutoplayHint* hint = nullptr;
  float x = 0, y = 0;        // centre on the canvas (reading order: top to bottom, left to right)
  bool alreadyOn = false;    // a toggle that is on
};

class AutoplayPolicy {
 public:
  enum class Mode { Best, Random };
  // Higher is better; used in Best mode for options and selections. Unset: all equal.
  using Scorer = std::function<double(const AutoplayHint&)>;

  AutoplayPolicy(Mode mode, uint64_t seed) : mode_(mode), random_(seed) {}
  Mode GetMode() const { return mode_; }
  Scorer scorer;
  std::string challengeId;      // when set, the challenge selection takes only this challenge
  // The president whose challenges include a challenge id ("" when none does); with challengeId
  // set, the president selection then takes only that president.
  std::function<std::string(const std::string& challengeId)> presidentOf;
  bool preferContinue = false;  // the title's continue button before new game

  // The candidate to press, or -1 when none may be pressed.
  int Choose(const std::vector<AutoplayCandidate>& candidates);
  static int ActionRank(const std::string& action, bool preferContinue);  // lower is taken first

 private:
  // The candidate of a stage's selection group the stage should end with.
  int Target(const std::string& stage, const std::vector<AutoplayCandidate>& candidates, const std::vector<int>& group);
  int Pick(const std::vector<int>& among);  // a seeded uniform pick
  // The one worth most by the scorer; on a tie the one already on, then the first.
  int BestOf(const std::vector<AutoplayCandidate>& candidates, const std::vector<int>& among) const;
  Mode mode_;
  std::mt19937_64 random_;
  std::map<std::string, std::string> decided_;  // random mode: stage -> the record it settled on
};

}  // namespace Vantor
