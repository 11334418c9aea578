// Plays one contact's interview with the interview harness (no screen) by a choosing policy and
// records what the real screen must reproduce: the slots chosen, the transcript, the findings and
// the counters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/content_loader.h"
#include "engine/runtime.h"
#include "game/interview/interview_harness.h"
#include "interview/halden/session.h"

namespace VantorTest {

// Picks a slot among the shown options (each: available or not) at a step.
using ChoicePolicy = std::function<size_t(const std::vector<Vantor::RecordedInterviewScreen::Option>&, int step)>;

inline size_t FirstAvailable(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int) {
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].available) return i;
  return 0;
}
inline size_t LastAvailable(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int) {
  for (size_t i = shown.size(); i-- > 0;)
    if (shown[i].available) return i;
  return 0;
}
// Walks the lines in turn: the step's number picks among the available ones.
inline size_t Rotating(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int step) {
  std::vector<size_t> available;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].available) available.push_back(i);
  return available.empty() ? 0 : available[static_cast<size_t>(step) % available.size()];
}

// Collects every finding it is offered and asks everything before it says goodbye: the first
// available line that is no goodbye (every `step`-th one when rotating), a goodbye only at the end.
inline bool IsGoodbye(const Vantor::RecordedInterviewScreen::Option& o) { return o.content.find("Goodbye") != std::string::npos; }
inline size_t Thorough(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int step, bool rotate) {
  std::vector<size_t> lines;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i].available && !IsGoodbye(shown[i])) lines.push_back(i);
  if (lines.empty()) return FirstAvailable(shown, step);
  return rotate ? lines[static_cast<size_t>(step) % lines.size()] : lines.front();
}
inline size_t ThoroughFirst(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int step) {
  return Thorough(shown, step, false);
}
inline size_t ThoroughRotating(const std::vector<Vantor::RecordedInterviewScreen::Option>& shown, int step) {
  return Thorough(shown, step, true);
}

struct HarnessRun {
  std::vector<size_t> slots;                // the slot chosen at each step
  std::vector<std::vector<std::string>> shown;  // what each step showed: a line's key (with "-" when visited) or "award"
  std::vector<Halden::NodeLookup> transcript;
  std::vector<std::string> findings;        // "ahaMomentFound" ids in order
  int ahaMomentsFound = 0, detoursFound = 0, momentIndex = 0, questionsAsked = 0;
  bool left = false;
  int visitedShownAtStep = -1;              // the first step showing a visited line
  size_t visitedSlot = 0;
};

// Plays the interview of a challenge's contact (by its place in the challenge's list), with a game
// manager of its own: call it before the stage creates its manager.
inline HarnessRun PlayWithHarness(const std::filesystem::path& assets, const std::string& challengeId, int contact,
                                  uint64_t seed, const ChoicePolicy& policy, int maxSteps = 80) {
  HarnessRun run;
  std::optional<Engine::Runtime> own;
  if (!Engine::Runtime::Current()) own.emplace();
  Vantor::ContentProblems problems;
  auto content = Vantor::LoadGameContent(assets, problems);
  if (!content) return run;
  auto* challenge = content->catalogue.catalogue.Get<Vantor::ChallengeData>(challengeId);
  if (!challenge || contact >= static_cast<int>(challenge->Interviews.size())) return run;
  Halden::Data::InterviewContext* context = challenge->Interviews[static_cast<size_t>(contact)];
  if (!context) return run;
  int contextId = context->Id;
  {
    Vantor::HarnessGameManager game(*content);
    Vantor::InterviewHarness harness(game, contextId, seed);
    for (int step = 0; step < maxSteps && !harness.Left(); ++step) {
      auto shown = harness.Screen().Visible();
      if (shown.empty()) break;
      for (size_t i = 0; i < shown.size() && run.visitedShownAtStep < 0; ++i)
        if (!shown[i].available) {
          run.visitedShownAtStep = step;
          run.visitedSlot = i;
        }
      std::vector<std::string> keys;
      for (const auto& option : shown) keys.push_back(option.isAward ? "award" : option.content + (option.available ? "" : " -"));
      run.shown.push_back(keys);
      size_t slot = policy(shown, step);
      run.slots.push_back(slot);
      if (!harness.Choose(slot)) break;
    }
    run.left = harness.Left();
    if (auto* memento = harness.Controller().Memento()) run.transcript = memento->Nodes;
    run.findings = harness.findings;
    run.ahaMomentsFound = harness.Interview().ahaMomentsFound;
    run.detoursFound = harness.Interview().detoursFound;
    run.momentIndex = harness.Interview().currentInterviewMomentIndex;
    run.questionsAsked = harness.Controller().QuestionsAsked();
  }
  Engine::Runtime::Current()->Step();  // frees the harness's game manager before the stage makes its own
  return run;
}

}  // namespace VantorTest
