/*
 * Decides each achievement from the challenge's results or the suggestion screen's timing, then
 * stores the verdict as a statistic. The rule functions only compute a bool; the others pass that
 * outcome to Record, the one place here that writes the statistics. Recording again judges afresh,
 * so a later failure replaces an earlier success.
 */
#include "content/achievements.h"

#include "content/gameplay_events.h"
#include "content/runtime_challenge.h"
#include "engine/log.h"

namespace Vantor::Achievements {

bool FoundAllMoments(const RuntimeChallenge& challenge) {
  return challenge.GetTotalPerfectInterviews() == challenge.InterviewsStarted();
}

// The time bound is inclusive: with 120 required, 120.0 seconds is enough, yet viewed flags of
// {true, true, false} still fail.
bool DeepThinker(double secondsOnScreen, double requiredSeconds, const std::array<bool, 3>& viewedSuggestions) {
  return secondsOnScreen >= requiredSeconds && viewedSuggestions[0] && viewedSuggestions[1] && viewedSuggestions[2];
}

bool OutsideTheBox(const RuntimeChallenge& challenge) { return challenge.DidGetHundredPercent(); }

void Record(RuntimeChallenge& challenge, const std::string& stat, bool earned) {
  // Set before the push, so that the event carries the new value.
  challenge.Stats.SetInt(stat, earned ? 1 : 0);
  GameplayEvents::PushUpdateStats(challenge.Stats, challenge.PlaythroughId);
}

void RecordFoundAllMoments(RuntimeChallenge& challenge) { Record(challenge, FOUND_ALL_MOMENTS, FoundAllMoments(challenge)); }

void RecordDeepThinker(RuntimeChallenge& challenge, double secondsOnScreen, double requiredSeconds,
                       const std::array<bool, 3>& viewedSuggestions) {
  bool earned = DeepThinker(secondsOnScreen, requiredSeconds, viewedSuggestions);
  Engine::Log::Info(std::string("DeliberateDeliberator Achievement (DeepThinker): ") + (earned ? "SUCCEED" : "FAIL"));
  Record(challenge, DEEP_THINKER, earned);
}

void RecordOutsideTheBox(RuntimeChallenge& challenge) { Record(challenge, OUTSIDE_THE_BOX, OutsideTheBox(challenge)); }

}  // namespace Vantor::Achievements
