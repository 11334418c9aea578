// Shared fixtures of the saving tests: a temporary data folder, and small save-state classes shaped
// like the game's (nested records, maps, arrays, a nested legacy-layout session).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "saving/base_save_state.h"
#include "saving/ordered_map.h"
#include "saving/serializer.h"
#include "temp_data_folder.h"

namespace SavingTest {

using Tessary::BaseSaveState;
using Tessary::FieldOptions;
using Tessary::OrderedMap;
using Tessary::Serializer;

using TempDataFolder = TestSupport::TempDataFolder;

// The values are saved as plain numbers, so renumbering would change the meaning of texts already
// written.
enum class Checkpoint : int32_t { GameStart = 0, ContactList = 1, SuggestionSelection = 2, Results = 3 };
enum class Phase : int32_t { FriendIntro = 0, Interview = 1, NewTurn = 2 };

struct Moment {
  // An unset id is written as null, which differs from an empty string.
  std::optional<std::string> ahaMomentId;
  bool isDiscovered = false;
  int32_t discoveryStep = 0;
  // One method serves both directions: Field writes the member or reads into it, depending on the
  // serializer. The order of the calls is the order of the keys in the text.
  void Serialize(Serializer& s) {
    s.Field("ahaMomentId", ahaMomentId);
    s.Field("isDiscovered", isDiscovered);
    s.Field("discoveryStep", discoveryStep);
  }
};

struct Interview {
  int32_t contextId = 0;
  int32_t ahaMomentsFound = 0;
  std::optional<std::vector<Moment>> moments;
  bool hasStarted = false;
  void Serialize(Serializer& s) {
    // The key differs from the member's name. The key is what stored texts depend on, so the
    // member can be renamed freely and the key cannot.
    s.Field("interviewContextReferenceId", contextId);
    s.Field("ahaMomentsFound", ahaMomentsFound);
    s.Field("interviewMoments", moments);
    s.Field("hasStarted", hasStarted);
  }
};

struct Discovery {
  std::string ahaMomentId;
  bool isDiscovered = false;
  void Serialize(Serializer& s) {
    s.Field("ahaMomentId", ahaMomentId);
    s.Field("isDiscovered", isDiscovered);
  }
};

struct Reference {
  // The default of -1 can be told apart from an id of 0 that was really read.
  int32_t id = -1;
  void Serialize(Serializer& s) { s.Field("id", id); }
};

struct NodeLookup {
  int32_t InterviewId = 0;
  int32_t NodeId = 0;
  void Serialize(Serializer& s) {
    s.Field("InterviewId", InterviewId);
    s.Field("NodeId", NodeId);
  }
};

// A versioned nested record: "Nodes" exists from version 2 on.
struct Memento {
  Reference Context;
  std::vector<NodeLookup> Nodes;
  // Having this method makes the record versioned: its object starts with "__version":2, which
  // records without it do not carry.
  uint16_t Version() const { return 2; }
  void Serialize(Serializer& s) {
    s.Field("Context", Context);
    // When reading, ObjectVersion is the version of the stored object, so data from version 1 is
    // not asked for a key it never had. Without the check, such data would give a missing-key
    // error.
    if (s.ObjectVersion() >= 2) s.Field("Nodes", Nodes);
  }
};

// A nested save state stored in the legacy layout (version 0).
class Session : public BaseSaveState {
 public:
  std::vector<Memento> Interviews;
  std::vector<int32_t> PositiveResponsesUsed;
  Reference InterviewContext;
  Phase GamePhase = Phase::FriendIntro;
  float Playtime = 0;
  bool ShowInterviewTutorial = true;
  // Counts the resets for the tests and is not saved.
  int resets = 0;

  // Version 0 selects the legacy layout of the base class. The fields below are the same kind of
  // calls as in the other states.
  uint16_t Version() const override { return 0; }

 protected:
  void OnSerialize(Serializer& s) override {
    s.Field("Interviews", Interviews);
    s.Field("PositiveResponsesUsed", PositiveResponsesUsed);
    s.Field("InterviewContext", InterviewContext);
    // The key is "Phase", not the member's name.
    s.Field("Phase", GamePhase);
    s.Field("Playtime", Playtime);
    s.Field("ShowInterviewTutorial", ShowInterviewTutorial);
  }
  // Overriding this hook is how a state takes part in BaseSaveState's Reset, here by counting the
  // call.
  void OnReset() override { ++resets; }
};

// A game state shaped like the challenge state.
class Challenge : public BaseSaveState {
 public:
  std::string challengeReferenceId;
  std::string presidentId;
  // Unset and empty are different values: unset is written as null, an empty map as [].
  std::optional<OrderedMap<std::string, Discovery>> ahaMoments;
  int32_t interviewsStarted = 0;
  // The entries are pointers, so the list refers to interviews that other code may hold as well.
  std::optional<std::vector<std::shared_ptr<Interview>>> interviewsData;
  std::shared_ptr<Interview> activeInterview;
  Checkpoint checkpointID = Checkpoint::GameStart;
  std::shared_ptr<Session> session;
  // Not passed to Field, so a state that was read shows its own count and not one from the text.
  int resets = 0;

 protected:
  void OnSerialize(Serializer& s) override {
    s.Field("challengeReferenceId", challengeReferenceId);
    s.Field("presidentId", presidentId);
    s.Field("ahaMoments", ahaMoments);
    s.Field("interviewsStarted", interviewsStarted);
    s.Field("interviewsData", interviewsData);
    s.Field("activeInterview", activeInterview);
    s.Field("checkpointID", checkpointID);
    // The session is a full save state inside this one, written under a key that differs from the
    // member's name.
    s.Field("haldenSession", session);
  }
  // The optional members go back to unset and not to empty, so a state saved right after a reset
  // has null for them. New fields of this class have to be cleared here too.
  void OnReset() override {
    ++resets;
    challengeReferenceId.clear();
    presidentId.clear();
    ahaMoments.reset();
    interviewsStarted = 0;
    interviewsData.reset();
    activeInterview.reset();
    checkpointID = Checkpoint::GameStart;
  }
};

// Another registered game state, for class checks and replacement by "__type".
class OtherState : public BaseSaveState {
 public:
  // A single field is enough, because the tests that use this class care about which class it is
  // and not about what it holds.
  int32_t level = 0;

 protected:
  void OnSerialize(Serializer& s) override { s.Field("level", level); }
  void OnReset() override { level = 0; }
};

// A challenge part-way through a play-through, with every kind of value a save holds.
std::shared_ptr<Challenge> MakePlayedChallenge(int findings = 6);

}  // namespace SavingTest
