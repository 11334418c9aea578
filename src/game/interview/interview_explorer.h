// Walks every way through one contact's interview with the real runtime and rules, and reports
// what would stop or break play: a point where no line can be chosen, more lines offered than the
// screen has slots, or the interview moment index reaching the number of moments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/content_problem.h"
#include "game/interview/interview_harness.h"

namespace Vantor {

struct InterviewWalk {
  int contextId = 0;
  int interviewId = -1;
  int maxFindings = 0;        // the most findings one visit can yield
  size_t states = 0;          // distinct situations reached
  bool truncated = false;     // the walk stopped at its state limit
  ContentProblems problems;   // one per fault (the first way to reach it is named)
};

// Walks the interview of contextId. The walk stops after maxStates distinct situations.
InterviewWalk WalkInterview(HarnessGameManager& game, int contextId, size_t maxStates = 200000);

}  // namespace Vantor
