// What "best" means for the autoplay run: a score for the record or line a hinted control stands
// for, read from the authored content and the challenge in progress (never by pressing anything).
//   interview lines   towards a finding not yet discovered (the nearer the better), before plain
//                     lines; lines into a detour after them; a goodbye last
//   suggestions       by the number of their findings discovered
//   findings          a discovered PRO finding before a CON one, an undiscovered one last
#pragma once

#include <string>

namespace Vantor {

class AutoplayHint;

double ScoreBestChoice(const AutoplayHint& hint);
// The id of the president one of whose two challenges is challengeId, or "" when none is.
std::string PresidentOfChallenge(const std::string& challengeId);

}  // namespace Vantor
