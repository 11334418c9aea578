/*
 * Maps the session and its mementos to named keys, and restores the session's starting values.
 * BaseSaveState::Serialize handles the base keys first and then calls OnSerialize, which passes
 * through the memento lists; Reset reaches OnReset in the same way. Each Serialize method serves
 * both reading and writing, so a key cannot differ between the two directions.
 */
#include "interview/halden/session.h"

namespace Halden {

TESSARY_REGISTER_SERIALIZABLE(Halden::Session, "Halden.Session");

void NodeLookup::Serialize(Tessary::Serializer& s) {
  s.Field("InterviewId", InterviewId);
  s.Field("NodeId", NodeId);
}

void InterviewMemento::Serialize(Tessary::Serializer& s) {
  s.Field("Context", Context);
  // Text older than version 2 has no such key, so the list is emptied instead of keeping entries
  // the object held before the read.
  if (s.IsWriting() || s.ObjectVersion() >= 2) s.Field("Nodes", Nodes);
  else Nodes.clear();
}

void CharacterMemento::Serialize(Tessary::Serializer& s) {
  s.Field("Context", Context);
  s.Field("RoundInterviewed", RoundInterviewed);
  s.Field("IsOnMap", IsOnMap);
  s.Field("IsPending", IsPending);
}

void CustomizationMemento::Serialize(Tessary::Serializer& s) {
  s.Field("Stance", Stance);
  s.Field("PlayerNameIndex", PlayerNameIndex);
  s.Field("PlayerPawnIndex", PlayerPawnIndex);
  s.Field("PamphletTitleIndex", PamphletTitleIndex);
}

void TokenMemento::Serialize(Tessary::Serializer& s) {
  s.Field("Data", Data);
  s.Field("Tier", Tier);
  s.Field("ObtainedFrom", ObtainedFrom);
  s.Field("SortOrder", SortOrder);
  s.Field("LeftOfDivider", LeftOfDivider);
  s.Field("HasPublished", HasPublished);
  s.Field("IsShiny", IsShiny);
}

void TokenCategoryStats::Serialize(Tessary::Serializer& s) {
  s.Field("Category", Category);
  s.Field("Rounds", Rounds);
  s.Field("PublishedCorrectly", PublishedCorrectly);
  s.Field("PublishedIncorrectly", PublishedIncorrectly);
}

void Session::OnSerialize(Tessary::Serializer& s) {
  s.Field("Customization", Customization);
  s.Field("Tokens", Tokens);
  s.Field("Characters", Characters);
  s.Field("Interviews", Interviews);
  s.Field("PositiveResponsesUsed", PositiveResponsesUsed);
  s.Field("NeutralResponsesUsed", NeutralResponsesUsed);
  s.Field("InterviewContext", InterviewContext);
  s.Field("Round", Round);
  s.Field("InterviewsCompleted", InterviewsCompleted);
  s.Field("Phase", Phase);
  s.Field("Playtime", Playtime);
  s.Field("StarsEarned", StarsEarned);
  s.Field("StarsMax", StarsMax);
  s.Field("HasGameEndedEarly", HasGameEndedEarly);
  s.Field("ShowInterviewTutorial", ShowInterviewTutorial);
  // The key differs from the member name; saved texts use the key, so renaming the member must
  // leave it alone.
  s.Field("TokenCounts", TokenStats);
}

// Runs after the base has cleared its own fields. The values repeat the member defaults in the
// class, so a new field needs its default here too, and a key in OnSerialize if it is to be saved.
void Session::OnReset() {
  TokenStats.clear();
  Tokens.clear();
  Characters.clear();
  Interviews.clear();
  Customization = CustomizationMemento();
  PositiveResponsesUsed.clear();
  NeutralResponsesUsed.clear();
  InterviewContext = {};
  Round = 0;
  InterviewsCompleted = 0;
  Phase = GamePhase::FriendIntro;
  Playtime = 0;
  StarsEarned = 0;
  StarsMax = 0;
  HasGameEndedEarly = false;
  ShowInterviewTutorial = true;
}

}  // namespace Halden
