// The interview engine's state record of one interview visit (the session) with its mementos. It is
// saved inside the game's save, in the older layout of save states (version 0).
#pragma once

#include <vector>

#include "interview/halden/database.h"
#include "interview/halden/interview_graph.h"
#include "saving/base_save_state.h"
#include "saving/serializer.h"

namespace Halden {

// The steps of the engine's own game loop (this game never leaves the first).
enum class GamePhase : int32_t {
  FriendIntro = 0,
  Interview = 1,
  NewTurn = 2,
  CreatePamphlet = 3,
  DistributePamplet = 4,
  NewRound = 5
};

// One entry of a transcript: a node of an interview.
struct NodeLookup {
  int InterviewId = 0;
  int NodeId = 0;
  void Serialize(Tessary::Serializer& s);
  friend bool operator==(const NodeLookup&, const NodeLookup&) = default;
};

// The transcript of one interview: every chosen line and every reply shown, in order.
struct InterviewMemento {
  Data::DatabaseRef<Data::InterviewContext> Context;
  std::vector<NodeLookup> Nodes;
  uint16_t Version() const { return 2; }  // "Nodes" exists from version 2 on
  void Serialize(Tessary::Serializer& s);
};

// Whether and when a contact was interviewed (the engine's own game loop).
struct CharacterMemento {
  Data::DatabaseRef<Data::InterviewContext> Context;
  int RoundInterviewed = -1;
  bool IsOnMap = false;
  bool IsPending = false;
  void Serialize(Tessary::Serializer& s);
};

// The player's customization in the engine's own game loop.
struct CustomizationMemento {
  Data::DatabaseRef<Data::Stance> Stance;
  int PlayerNameIndex = 0;
  int PlayerPawnIndex = 0;
  int PamphletTitleIndex = 0;
  void Serialize(Tessary::Serializer& s);
};

// A token the player holds (never awarded in this game).
struct TokenMemento {
  Data::DatabaseRef<Data::Token> Data;
  int Tier = 0;
  std::vector<Data::DatabaseRef<Data::Character>> ObtainedFrom;
  int SortOrder = 0;
  bool LeftOfDivider = false;
  bool HasPublished = false;
  bool IsShiny = false;
  void Serialize(Tessary::Serializer& s);
};

// Counters of one token category.
struct TokenCategoryStats {
  Data::DatabaseRef<Data::TokenCategory> Category;
  std::vector<int> Rounds;
  int PublishedCorrectly = 0;
  int PublishedIncorrectly = 0;
  void Serialize(Tessary::Serializer& s);
};

class Session : public Tessary::BaseSaveState {
 public:
  std::vector<TokenCategoryStats> TokenStats;
  std::vector<TokenMemento> Tokens;
  std::vector<CharacterMemento> Characters;
  std::vector<InterviewMemento> Interviews;
  CustomizationMemento Customization;
  std::vector<int> PositiveResponsesUsed;
  std::vector<int> NeutralResponsesUsed;
  Data::DatabaseRef<Data::InterviewContext> InterviewContext;
  int Round = 0;
  int InterviewsCompleted = 0;
  GamePhase Phase = GamePhase::FriendIntro;
  float Playtime = 0;
  int StarsEarned = 0;
  int StarsMax = 0;
  bool HasGameEndedEarly = false;
  bool ShowInterviewTutorial = true;

  uint16_t Version() const override { return 0; }

 protected:
  void OnSerialize(Tessary::Serializer& s) override;
  void OnReset() override;
};

}  // namespace Halden
