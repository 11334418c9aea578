#include "game/flow/playable_save.h"

#include "content/runtime_challenge.h"
#include "interview/halden/interview_graph.h"

namespace Vantor {

namespace {
std::optional<std::string> InterviewProblem(const RuntimeInterview* interview, const std::string& which) {
  if (!interview) return which + " is missing";
  const Halden::Data::InterviewContext* context = interview->InterviewContextReference();
  if (!context) return which + " names the contact " + std::to_string(interview->InterviewContextReferenceId()) +
                       ", which the content does not have";
  if (!context->Character || !context->Interview) return which + " has no character or interview to play";
  return std::nullopt;
}
}  // namespace

std::optional<std::string> PlayableSaveProblem(const Tessary::BaseSaveState& state) {
  const auto* challenge = dynamic_cast<const RuntimeChallenge*>(&state);
  if (!challenge || challenge->GetCheckpointID() == CheckpointID::GameStart) return std::nullopt;
  if (!challenge->ChallengeReference()) return "the challenge is not in the content";
  if (!challenge->President()) return "the president is not in the content";
  const auto& interviews = challenge->InterviewsData();
  if (interviews.empty()) return "the challenge has no contacts";
  for (size_t i = 0; i < interviews.size(); ++i)
    if (auto problem = InterviewProblem(interviews[i].get(), "contact " + std::to_string(i))) return problem;
  if (challenge->ActiveInterview())
    if (auto problem = InterviewProblem(challenge->ActiveInterview(), "the running interview")) return problem;
  if (challenge->GetCheckpointID() == CheckpointID::Results && !challenge->SelectedSuggestion())
    return "the chosen suggestion is not in the content";
  return std::nullopt;
}

}  // namespace Vantor
