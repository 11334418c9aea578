// The three achievement statistics of a play-through: their rules, and recording them in the save
// state's statistics (1 earned, 0 not) followed by the statistics event.
#pragma once

#include <array>
#include <string>

namespace Vantor {

class RuntimeChallenge;

namespace Achievements {

inline constexpr const char* FOUND_ALL_MOMENTS = "FoundAllMoments";  // every begun interview was perfect
inline constexpr const char* DEEP_THINKER = "DeepThinker";            // deliberated and viewed every suggestion
inline constexpr const char* OUTSIDE_THE_BOX = "OutsideTheBox";       // a thorough, non-historical PRO choice
inline constexpr double DEFAULT_DELIBERATION_SECONDS = 120;          // the suggestion screen's timer target

// Every interview begun produced at least the moments' number of findings.
bool FoundAllMoments(const RuntimeChallenge& challenge);
// The timer reached requiredSeconds and the findings of all three suggestions were viewed.
bool DeepThinker(double secondsOnScreen, double requiredSeconds, const std::array<bool, 3>& viewedSuggestions);
// The challenge's DidGetHundredPercent.
bool OutsideTheBox(const RuntimeChallenge& challenge);

// Writes stat (1 or 0, overwriting an earlier value) and reports the whole collection.
void Record(RuntimeChallenge& challenge, const std::string& stat, bool earned);
// Each rule, recorded; DeepThinker also logs whether it succeeded.
void RecordFoundAllMoments(RuntimeChallenge& challenge);
void RecordDeepThinker(RuntimeChallenge& challenge, double secondsOnScreen, double requiredSeconds,
                       const std::array<bool, 3>& viewedSuggestions);
void RecordOutsideTheBox(RuntimeChallenge& challenge);

}  // namespace Achievements
}  // namespace Vantor
