// The state of one play-through, and the game's save state: which president and challenge were
// chosen, how each interview went, which findings were discovered, the final choice and the
// checkpoint reached. It holds only ids; records are looked up again on every access.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content_records.h"
#include "saving/base_save_state.h"
#include "saving/ordered_map.h"

namespace Halden {
class Session;
}

namespace Vantor {

// Interview moments per interview, and the findings that make an interview perfect.
inline constexpr int MAXINTERVIEWSPERCHARACTER = 3;

// The last checkpoint a play-through reached.
enum class CheckpointID : int32_t { GameStart = 0, ContactList = 1, SuggestionSelection = 2, Results = 3 };
const char* CheckpointName(CheckpointID checkpoint);  // "GameStart", … (the number for anything else)

// One interview moment (one question of an interview).
class RuntimeInterviewMoment {
 public:
  std::optional<std::string> ahaMomentId;  // not filled by the game flow
  bool isDiscovered = false;               // a finding was awarded in this moment
  int discoveryStep = 0;                   // 0 nothing, 1 argument begun, 2 argument made or finding awarded

  AhaMomentData* AhaMoment() const;  // catalogue lookup of ahaMomentId
  bool IsDiscovered() const { return isDiscovered; }
  int DiscoveryStep() const { return discoveryStep; }
  void SetProgress(const std::string& nodeTag);  // "Beginnings of Argument" → 1, "Coherent Argument" → 2
  void DiscoverMoment();                          // discovered, step 2
  void SetAhaMoment(const AhaMomentData* finding);
  void Serialize(Tessary::Serializer& serializer);
  friend bool operator==(const RuntimeInterviewMoment&, const RuntimeInterviewMoment&) = default;
};

// The progress of one contact's interview.
class RuntimeInterview {
 public:
  int interviewContextReferenceId = 0;
  int ahaMomentsFound = 0;  // not capped
  std::optional<std::vector<RuntimeInterviewMoment>> interviewMoments;  // created when the interview starts
  int detoursFound = 0;
  bool hasStarted = false;
  int currentInterviewMomentIndex = 0;

  int InterviewContextReferenceId() const { return interviewContextReferenceId; }
  Halden::Data::InterviewContext* InterviewContextReference() const;  // looked up in the interview database
  int AhaMomentsFound() const { return ahaMomentsFound; }
  int DetoursFound() const { return detoursFound; }
  bool HasStarted() const { return hasStarted; }
  int CurrentInterviewMomentIndex() const { return currentInterviewMomentIndex; }
  // The moment at the current index clamped into the moment array; null when there are no moments.
  RuntimeInterviewMoment* CurrentMoment();

  // Begins (or begins again) this interview: fresh moments at index 0, and "intervieweeSelected".
  void Initialize(const Engine::Guid& playthroughId);
  void InitializeInterviewMoments();
  void FoundAhaMoment();   // one more finding; the current moment becomes discovered
  void FoundDetour() { ++detoursFound; }
  void AdvanceInterviewMoment() { ++currentInterviewMomentIndex; }
  void SetCurrentInterviewMomentProgress(const std::string& nodeTag);
  void Serialize(Tessary::Serializer& serializer);
  friend bool operator==(const RuntimeInterview&, const RuntimeInterview&) = default;
};

// The discovery record of one finding.
class RuntimeAhaMoment {
 public:
  std::string ahaMomentId;
  bool isDiscovered = false;

  AhaMomentData* AhaMoment() const;
  bool IsDiscovered() const { return isDiscovered; }
  void Discovered() { isDiscovered = true; }
  void Reset() {
    isDiscovered = false;
    ahaMomentId.clear();
  }
  void Serialize(Tessary::Serializer& serializer);
  friend bool operator==(const RuntimeAhaMoment&, const RuntimeAhaMoment&) = default;
};

class RuntimeChallenge : public Tessary::BaseSaveState {
 public:
  using AhaMomentMap = Tessary::OrderedMap<std::string, RuntimeAhaMoment>;

  std::optional<std::string> challengeReferenceId;
  std::optional<std::string> presidentId;
  std::optional<AhaMomentMap> ahaMomentsDict;  // every catalogue finding, by id
  int interviewsStarted = 0;                   // a contact interviewed twice counts twice
  std::optional<std::vector<std::shared_ptr<RuntimeInterview>>> interviewsData;  // in the challenge's order
  std::shared_ptr<RuntimeInterview> activeInterview;  // the entry chosen or running; null between interviews
  std::optional<std::string> selectedSuggestionId;
  std::optional<std::string> selectedAhaMomentId;
  CheckpointID checkpointID = CheckpointID::GameStart;
  std::shared_ptr<Halden::Session> tempSession;  // the interview session, while the state is written or read

  // Read accessors.
  ChallengeData* ChallengeReference() const;
  PresidentData* President() const;
  SuggestionData* SelectedSuggestion() const;
  AhaMomentData* SelectedAhaMoment() const;
  const std::optional<AhaMomentMap>& AhaMomentsDict() const { return ahaMomentsDict; }
  int InterviewsStarted() const { return interviewsStarted; }
  const std::vector<std::shared_ptr<RuntimeInterview>>& InterviewsData() const;  // empty when null
  RuntimeInterview* ActiveInterview() const { return activeInterview.get(); }
  CheckpointID GetCheckpointID() const { return checkpointID; }
  const std::shared_ptr<Halden::Session>& TempSession() const { return tempSession; }

  void InitializeAhaMomentData();  // an undiscovered record for every catalogue finding
  void SetActivePresident(const PresidentData& president);
  void ClearPresident();
  void SetChallenge(const ChallengeData& challenge);
  static std::vector<std::shared_ptr<RuntimeInterview>> InitializeRuntimeInterviews(const ChallengeData& challenge);
  void SetActiveInterview(int index);  // nothing when index is out of range
  void StartedInterview(int interviewId);
  void InterviewAttempted(int interviewId);
  RuntimeInterview* GetInterview(int interviewId) const;
  void UpdateInterviewMomentProgress(const std::string& nodeTag);
  void DiscoverMoment(const AhaMomentData* moment);
  bool IsMomentDiscovered(const AhaMomentData* moment) const;
  void SelectSuggestion(const SuggestionData& suggestion);  // another suggestion clears the highlight
  void SelectAhaMoment(const AhaMomentData* finding);  // null keeps the earlier selection
  void FinishedInterview() { activeInterview.reset(); }
  int GetTotalAhaMomentsDiscovered() const;
  int GetTotalDetoursDiscovered() const;
  int GetTotalPerfectInterviews() const;
  int MaxPossibleAhaMomentsFromInterviews(const SuggestionData& suggestion) const;
  bool DidGetHundredPercent() const;
  void SetCheckpoint(CheckpointID checkpoint);

 protected:
  void OnSerialize(Tessary::Serializer& serializer) override;
  void OnReset() override;
};

}  // namespace Vantor
