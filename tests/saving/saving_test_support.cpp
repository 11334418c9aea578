/*
 * Builds the sample challenge that the saving tests write and read, and registers the state
 * classes under the names that "__type" uses. The builder resets the state before filling it, then
 * sets the inherited values, the maps and lists, and last the nested session. Ids are shared
 * between the parts, so the active interview, the session's context and its memento all refer to
 * interview 11.
 */
#include "saving_test_support.h"

namespace SavingTest {

// The names are part of the saved text: changing one would stop older texts and the tests that
// spell it out from finding the class.
TESSARY_REGISTER_SERIALIZABLE(Challenge, "SavingTest.Challenge");
TESSARY_REGISTER_SERIALIZABLE(Session, "SavingTest.Session");
TESSARY_REGISTER_SERIALIZABLE(OtherState, "SavingTest.OtherState");

std::shared_ptr<Challenge> MakePlayedChallenge(int findings) {
  auto state = std::make_shared<Challenge>();
  // Reset comes first because it clears fields that are set below.
  state->Reset();
  state->Score = 1250;
  state->TimePlayed = 612.375;
  state->VoiceVolume = 0.8f;
  state->LanguageCode = "es";
  state->HasProgress = true;
  state->Stats.SetInt("DeepThinker", 1);
  // The accented letter, the quotes and the line break make the string escapes part of each save.
  state->Stats.SetString("favourite", "línea \"uno\"\n");
  state->challengeReferenceId = "challenge-1";
  state->presidentId = "president-2";
  state->ahaMoments.emplace();
  // The count sets the size of the save. Even indexes are discovered, so with the default 6 these
  // are aha-0, aha-2 and aha-4.
  for (int i = 0; i < findings; ++i)
    state->ahaMoments->insert_or_assign("aha-" + std::to_string(i), Discovery{"aha-" + std::to_string(i), i % 2 == 0});
  state->interviewsStarted = 2;
  state->interviewsData.emplace();
  for (int i = 0; i < 3; ++i) {
    auto interview = std::make_shared<Interview>();
    interview->contextId = 10 + i;
    interview->ahaMomentsFound = i;
    interview->hasStarted = i < 2;
    // The third interview has not started and keeps its moments unset, which is written as null
    // and not as an empty list. The {} entry in the others is a moment with default values and no
    // id.
    if (i < 2) interview->moments = std::vector<Moment>{{std::nullopt, true, 2}, {"aha-1", false, 1}, {}};
    state->interviewsData->push_back(interview);
  }
  // This is a copy, so changing the active interview leaves the entry in the list as it was. Index
  // 1 has context id 11.
  state->activeInterview = std::make_shared<Interview>(*state->interviewsData->at(1));
  state->checkpointID = Checkpoint::ContactList;
  state->session = std::make_shared<Session>();
  state->session->Reset();
  state->session->Interviews = {{Reference{11}, {{11, 1}, {11, 4}, {101, 2}}}};
  state->session->PositiveResponsesUsed = {3, 5};
  state->session->InterviewContext = Reference{11};
  state->session->GamePhase = Phase::Interview;
  state->session->Playtime = 42.5f;
  state->session->ShowInterviewTutorial = false;
  return state;
}

}  // namespace SavingTest
