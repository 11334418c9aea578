#include "content/runtime_challenge.h"

#include <algorithm>

#include "content/content_lookup.h"
#include "content/gameplay_events.h"
#include "engine/log.h"
#include "interview/halden/constants.h"
#include "interview/halden/game_manager.h"
#include "interview/halden/session.h"

namespace Vantor {

namespace Tags = Halden::Constants::ContentTags;

namespace {

// An absent id and an empty one both mean that nothing is chosen; this matters because OnReset
// stores empty strings while SetAhaMoment clears the optional.
template <typename T>
T* Lookup(const std::optional<std::string>& id) {
  const auto* catalogue = ContentLookup::Catalogue();
  if (!catalogue || !id || id->empty()) return nullptr;
  return catalogue->Get<T>(*id);
}

void PushGameEvent(const std::string& name, const Engine::Guid& playthroughId, const std::string& attribute,
                   const std::string& value) {
  GameplayEvents::Push(name, "game", true, playthroughId, {{attribute, value}});
}

}  // namespace

// Returns null for a value outside the enum; SetCheckpoint then logs the number instead.
const char* CheckpointName(CheckpointID checkpoint) {
  switch (checkpoint) {
    case CheckpointID::GameStart: return "GameStart";
    case CheckpointID::ContactList: return "ContactList";
    case CheckpointID::SuggestionSelection: return "SuggestionSelection";
    case CheckpointID::Results: return "Results";
  }
  return nullptr;
}

// ---- RuntimeInterviewMoment ----

AhaMomentData* RuntimeInterviewMoment::AhaMoment() const { return Lookup<AhaMomentData>(ahaMomentId); }

// The step follows the latest matching tag, not the highest one: ARGUMENT after COHERENT_ARGUMENT
// puts it back to 1. Other tags change nothing, and isDiscovered is left alone.
void RuntimeInterviewMoment::SetProgress(const std::string& nodeTag) {
  if (nodeTag == Tags::ARGUMENT) discoveryStep = 1;
  else if (nodeTag == Tags::COHERENT_ARGUMENT) discoveryStep = 2;
}

void RuntimeInterviewMoment::DiscoverMoment() {
  isDiscovered = true;
  discoveryStep = 2;
}

void RuntimeInterviewMoment::SetAhaMoment(const AhaMomentData* finding) {
  if (finding) ahaMomentId = finding->Id;
  else ahaMomentId.reset();
}

// ---- RuntimeInterview ----

Halden::Data::InterviewContext* RuntimeInterview::InterviewContextReference() const {
  const auto* database = ContentLookup::InterviewDatabase();
  return database ? database->Get<Halden::Data::InterviewContext>(interviewContextReferenceId) : nullptr;
}

// The index is clamped, so with three moments 5 gives the last and -2 the first. The empty list
// must be ruled out before that, because std::clamp is undefined when its upper bound, here -1, is
// below the lower. The pointer becomes invalid when InitializeInterviewMoments replaces the list.
RuntimeInterviewMoment* RuntimeInterview::CurrentMoment() {
  if (!interviewMoments || interviewMoments->empty()) return nullptr;
  int last = static_cast<int>(interviewMoments->size()) - 1;
  return &(*interviewMoments)[static_cast<size_t>(std::clamp(currentInterviewMomentIndex, 0, last))];
}

// Starting again gives fresh moments but keeps ahaMomentsFound and detoursFound. The event is sent
// even if the context or character cannot be found, then with an empty name.
void RuntimeInterview::Initialize(const Engine::Guid& playthroughId) {
  hasStarted = true;
  InitializeInterviewMoments();
  currentInterviewMomentIndex = 0;
  auto* context = InterviewContextReference();
  std::string name = context && context->Character ? context->Character->DisplayName() : std::string();
  PushGameEvent("intervieweeSelected", playthroughId, "interviewee", name);
}

void RuntimeInterview::InitializeInterviewMoments() {
  interviewMoments = std::vector<RuntimeInterviewMoment>(MAXINTERVIEWSPERCHARACTER);
}

// The counter rises even when there is no moment to mark, and the current index does not advance
// here.
void RuntimeInterview::FoundAhaMoment() {
  ++ahaMomentsFound;
  if (RuntimeInterviewMoment* moment = CurrentMoment()) moment->DiscoverMoment();
}

void RuntimeInterview::SetCurrentInterviewMomentProgress(const std::string& nodeTag) {
  if (RuntimeInterviewMoment* moment = CurrentMoment()) moment->SetProgress(nodeTag);
}

// ---- RuntimeAhaMoment ----

AhaMomentData* RuntimeAhaMoment::AhaMoment() const {
  const auto* catalogue = ContentLookup::Catalogue();
  return catalogue ? catalogue->Get<AhaMomentData>(ahaMomentId) : nullptr;
}

// ---- RuntimeChallenge ----

ChallengeData* RuntimeChallenge::ChallengeReference() const { return Lookup<ChallengeData>(challengeReferenceId); }
PresidentData* RuntimeChallenge::President() const { return Lookup<PresidentData>(presidentId); }
SuggestionData* RuntimeChallenge::SelectedSuggestion() const { return Lookup<SuggestionData>(selectedSuggestionId); }
AhaMomentData* RuntimeChallenge::SelectedAhaMoment() const { return Lookup<AhaMomentData>(selectedAhaMomentId); }

const std::vector<std::shared_ptr<RuntimeInterview>>& RuntimeChallenge::InterviewsData() const {
  // The shared empty list allows returning a reference, and lets callers loop without testing
  // whether a challenge was set.
  static const std::vector<std::shared_ptr<RuntimeInterview>> none;
  return interviewsData ? *interviewsData : none;
}

// Builds a new map with each finding undiscovered, so calling it during a play-through discards
// the discoveries made so far. Without a catalogue the map is empty but present, and discoveries
// are then ignored because no id matches.
void RuntimeChallenge::InitializeAhaMomentData() {
  AhaMomentMap map;
  if (const auto* catalogue = ContentLookup::Catalogue())
    for (AhaMomentData* finding : catalogue->Get<AhaMomentData>())
      if (!map.contains(finding->Id)) map.insert_or_assign(finding->Id, RuntimeAhaMoment{finding->Id, false});
  ahaMomentsDict = std::move(map);
}

void RuntimeChallenge::SetActivePresident(const PresidentData& president) { presidentId = president.Id; }

void RuntimeChallenge::ClearPresident() { presidentId = std::string(); }

// The new list discards the progress of the former interviews. activeInterview shares ownership of
// its interview, so it stays with the old one until SetActiveInterview picks from the new list.
void RuntimeChallenge::SetChallenge(const ChallengeData& challenge) {
  challengeReferenceId = challenge.Id;
  interviewsData = InitializeRuntimeInterviews(challenge);
}

std::vector<std::shared_ptr<RuntimeInterview>> RuntimeChallenge::InitializeRuntimeInterviews(
    const ChallengeData& challenge) {
  std::vector<std::shared_ptr<RuntimeInterview>> interviews;
  for (const Halden::Data::InterviewContext* context : challenge.Interviews) {
    auto interview = std::make_shared<RuntimeInterview>();
    // A null context still gets an entry, with id -1, so positions in this list match those in
    // challenge.Interviews.
    interview->interviewContextReferenceId = context ? context->Id : -1;
    interviews.push_back(std::move(interview));
  }
  return interviews;
}

void RuntimeChallenge::SetActiveInterview(int index) {
  const auto& interviews = InterviewsData();
  // An index out of range leaves the active interview as it was. The size is cast to int because
  // comparing -1 with an unsigned size would turn it into a huge number.
  if (index < 0 || index >= static_cast<int>(interviews.size())) return;
  // A save may hold a null entry; it has no interview to queue.
  if (!interviews[static_cast<size_t>(index)]) return;
  // The object is shared with the list, so progress made through activeInterview also shows in the
  // totals.
  activeInterview = interviews[static_cast<size_t>(index)];
  auto* context = activeInterview->InterviewContextReference();
  std::string name = context && context->Character ? context->Character->DisplayName() : std::string();
  Engine::Log::Info("Queued Interview: \nIndex - " + std::to_string(index) + "\nName - " + name);
}

// The count goes up on every call, also for a repeated start or for an id that no interview has.
void RuntimeChallenge::StartedInterview(int interviewId) {
  ++interviewsStarted;
  InterviewAttempted(interviewId);
}

// There is no early exit: every interview with this id is initialized and sends its own event,
// whereas GetInterview stops at the first match.
void RuntimeChallenge::InterviewAttempted(int interviewId) {
  for (const auto& interview : InterviewsData())
    if (interview && interview->interviewContextReferenceId == interviewId) interview->Initialize(PlaythroughId);
}

RuntimeInterview* RuntimeChallenge::GetInterview(int interviewId) const {
  for (const auto& interview : InterviewsData())
    if (interview && interview->interviewContextReferenceId == interviewId) return interview.get();
  return nullptr;
}

void RuntimeChallenge::UpdateInterviewMomentProgress(const std::string& nodeTag) {
  if (activeInterview) activeInterview->SetCurrentInterviewMomentProgress(nodeTag);
}

// A finding that is not in the map is ignored, not added, so the map keeps the set of findings it
// was built with.
void RuntimeChallenge::DiscoverMoment(const AhaMomentData* moment) {
  if (!moment || !ahaMomentsDict) return;
  auto it = ahaMomentsDict->find(moment->Id);
  if (it != ahaMomentsDict->end()) it->second.Discovered();
}

bool RuntimeChallenge::IsMomentDiscovered(const AhaMomentData* moment) const {
  if (!moment || !ahaMomentsDict) return false;
  auto it = ahaMomentsDict->find(moment->Id);
  return it != ahaMomentsDict->end() && it->second.IsDiscovered();
}

void RuntimeChallenge::SelectSuggestion(const SuggestionData& suggestion) {
  // A highlight belongs to the suggestion it was made for.
  if (selectedSuggestionId != suggestion.Id) selectedAhaMomentId = std::string();
  selectedSuggestionId = suggestion.Id;
  PushGameEvent("suggestionSelected", PlaythroughId, "suggestion", suggestion.Id);
}

// Null keeps the earlier selection and sends no event.
void RuntimeChallenge::SelectAhaMoment(const AhaMomentData* finding) {
  if (!finding) return;
  PushGameEvent("insightHighlighted", PlaythroughId, "insight", finding->Id);
  selectedAhaMomentId = finding->Id;
}

// Adds up the interviews' own counters, which do not record the finding, so one finding met in two
// interviews can count twice.
int RuntimeChallenge::GetTotalAhaMomentsDiscovered() const {
  int total = 0;
  for (const auto& interview : InterviewsData())
    if (interview) total += interview->ahaMomentsFound;
  return total;
}

int RuntimeChallenge::GetTotalDetoursDiscovered() const {
  int total = 0;
  for (const auto& interview : InterviewsData())
    if (interview) total += interview->detoursFound;
  return total;
}

// The threshold is the constant that also sets how many moments an interview gets, so changing it
// alters both.
int RuntimeChallenge::GetTotalPerfectInterviews() const {
  int perfect = 0;
  for (const auto& interview : InterviewsData())
    if (interview && interview->ahaMomentsFound >= MAXINTERVIEWSPERCHARACTER) ++perfect;
  return perfect;
}

// Counts replies, not distinct findings: if a finding of the suggestion is carried by two
// coherent-argument replies in started interviews, it adds 2. Interviews that were not started add
// nothing, so the player is measured only against the conversations begun.
int RuntimeChallenge::MaxPossibleAhaMomentsFromInterviews(const SuggestionData& suggestion) const {
  int sum = 0;
  for (const AhaMomentData* finding : suggestion.AhaMoments) {
    for (const auto& interview : InterviewsData()) {
      if (!interview || !interview->hasStarted) continue;
      auto* context = interview->InterviewContextReference();
      if (!context || !context->Interview) continue;
      // The tag can be on nodes of other types, and only a VantorResponseNode has a finding to
      // compare, so the cast filters the rest.
      for (auto* node : context->Interview->GetNodesWithTag(Tags::COHERENT_ARGUMENT))
        if (auto* reply = dynamic_cast<VantorResponseNode*>(node); reply && reply->AhaMoment == finding) ++sum;
    }
  }
  return sum;
}

// Needs a selected finding that is not CON and a selected suggestion other than the challenge's
// historical choice, before the counts are compared. If the challenge cannot be found, the
// historical test is skipped and does not fail the result.
bool RuntimeChallenge::DidGetHundredPercent() const {
  AhaMomentData* finding = SelectedAhaMoment();
  if (!finding || finding->ProCon() == AhaMomentProCon::CON) return false;
  SuggestionData* suggestion = SelectedSuggestion();
  // Without a chosen suggestion there is nothing to have been thorough about.
  if (!suggestion) return false;
  ChallengeData* challenge = ChallengeReference();
  if (challenge && suggestion == challenge->HistoricalChoice()) return false;
  // The left side counts flags in the findings map, the right side counts replies. With two
  // findings discovered and two matching replies the result is true; with three matching replies 2
  // >= 3 is false. With no matching replies the right side is 0 and the test passes.
  return suggestion->CountOfDiscoveredAhaMoments(this) >= MaxPossibleAhaMomentsFromInterviews(*suggestion);
}

void RuntimeChallenge::SetCheckpoint(CheckpointID checkpoint) {
  checkpointID = checkpoint;
  const char* name = CheckpointName(checkpoint);
  Engine::Log::Info(std::string("Set Checkpoint to: ") + (name ? name : std::to_string(static_cast<int>(checkpoint))));
}

// Dropping the map makes DiscoverMoment do nothing until InitializeAhaMomentData runs again, and
// dropping the interviews makes the totals 0. PlaythroughId is not changed here.
void RuntimeChallenge::OnReset() {
  interviewsStarted = 0;
  interviewsData.reset();
  activeInterview.reset();
  ahaMomentsDict.reset();
  checkpointID = CheckpointID::GameStart;
  presidentId = std::string();
  challengeReferenceId = std::string();
  selectedSuggestionId = std::string();
  selectedAhaMomentId = std::string();
}

// ---- SuggestionData queries ----

bool SuggestionData::HasAnyDiscoveredAhaMoments(const RuntimeChallenge* challenge) const {
  if (!challenge) return false;
  for (const AhaMomentData* finding : AhaMoments)
    if (challenge->IsMomentDiscovered(finding)) return true;
  return false;
}

bool SuggestionData::HasAnyDiscoveredAhaMoments() const {
  // With no active challenge this passes null on, and the overload answers false.
  return HasAnyDiscoveredAhaMoments(ContentLookup::ActiveChallenge());
}

// Goes through the suggestion's own list, so discoveries that belong only to other suggestions do
// not count.
int SuggestionData::CountOfDiscoveredAhaMoments(const RuntimeChallenge* challenge) const {
  if (!challenge) return 0;
  int count = 0;
  for (const AhaMomentData* finding : AhaMoments)
    if (challenge->IsMomentDiscovered(finding)) ++count;
  return count;
}

int SuggestionData::CountOfDiscoveredAhaMoments() const {
  return CountOfDiscoveredAhaMoments(ContentLookup::ActiveChallenge());
}

}  // namespace Vantor

// ---- Saved form ----

namespace Vantor {

TESSARY_REGISTER_SERIALIZABLE(Vantor::RuntimeChallenge, "Vantor.RuntimeChallenge");

// The same function serves saving and loading; the serializer decides the direction, so each field
// is listed once for both.
void RuntimeInterviewMoment::Serialize(Tessary::Serializer& s) {
  s.Field("ahaMomentId", ahaMomentId);
  s.Field("isDiscovered", isDiscovered);
  s.Field("discoveryStep", discoveryStep);
}

void RuntimeInterview::Serialize(Tessary::Serializer& s) {
  s.Field("interviewContextReferenceId", interviewContextReferenceId);
  s.Field("ahaMomentsFound", ahaMomentsFound);
  s.Field("interviewMoments", interviewMoments);
  s.Field("detoursFound", detoursFound);
  s.Field("hasStarted", hasStarted);
  s.Field("currentInterviewMomentIndex", currentInterviewMomentIndex);
}

void RuntimeAhaMoment::Serialize(Tessary::Serializer& s) {
  s.Field("ahaMomentId", ahaMomentId);
  s.Field("isDiscovered", isDiscovered);
}

void RuntimeChallenge::OnSerialize(Tessary::Serializer& s) {
  s.Field("challengeReferenceId", challengeReferenceId);
  s.Field("presidentId", presidentId);
  // The saved name differs from the member's name. The string belongs to the saved form, so
  // renaming the member does not call for changing it.
  s.Field("ahaMoments", ahaMomentsDict);
  s.Field("interviewsStarted", interviewsStarted);
  s.Field("interviewsData", interviewsData);
  s.Field("activeInterview", activeInterview);
  s.Field("selectedSuggestionId", selectedSuggestionId);
  s.Field("selectedAhaMomentId", selectedAhaMomentId);
  s.Field("checkpointID", checkpointID);
  // The interview session travels with the save only while the game's manager exists.
  if (Halden::GameManager* manager = Halden::GameManager::Instance()) {
    // The order differs by direction. When writing, the session is fetched from the manager first,
    // or an outdated one would be saved. When reading, the field must be filled before
    // ContinueGame receives it. Loading therefore also acts on the running game, not just on this
    // object.
    if (s.IsWriting()) {
      tempSession = manager->Session();
      s.Field("haldenSession", tempSession);
    } else {
      s.Field("haldenSession", tempSession);
      manager->ContinueGame(tempSession);
    }
  }
}

}  // namespace Vantor
