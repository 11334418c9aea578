#include "game/vantor_game_manager.h"

#include "content/content_lookup.h"
#include "engine/log.h"
#include "interview/halden/session.h"

namespace Vantor {

namespace {
VantorGameManager*& Current() {
  static VantorGameManager* instance = nullptr;
  return instance;
}
}  // namespace

VantorGameManager::~VantorGameManager() {
  if (Current() == this) Current() = nullptr;
}

VantorGameManager* VantorGameManager::VantorInstance() { return Current(); }

void VantorGameManager::Awake() {
  if (Current() && Current() != this) {
    Engine::Object::Destroy(GetObject());
    return;
  }
  Current() = this;
  ContentLookup::SetActiveChallengeSource([] {
    VantorGameManager* manager = VantorInstance();
    return manager ? manager->ActiveChallenge() : nullptr;
  });
  if (GetObject() && !GetObject()->Parent()) Engine::Object::DontDestroyOnLoad(GetObject());
}

void VantorGameManager::OnDestroy() {
  if (Current() != this) return;
  ContentLookup::SetActiveChallengeSource(nullptr);
  if (ContentLookup::Catalogue() == contentDatabase) ContentLookup::SetCatalogue(nullptr);
}

void VantorGameManager::SetContentDatabase(const Brindle::ContentAssetDatabase* catalogue) {
  contentDatabase = catalogue;
  ContentLookup::SetCatalogue(catalogue);
}

void VantorGameManager::SetInterviewData(Halden::Data::Database* interviewDatabase,
                                         Halden::Data::Settings* interviewSettings) {
  database = interviewDatabase;
  settings = interviewSettings;
}

RuntimeChallenge* VantorGameManager::ActiveChallenge() const {
  Tessary::BaseSaveState* state = saveStateSource ? saveStateSource() : nullptr;
  return dynamic_cast<RuntimeChallenge*>(state);
}

PresidentData* VantorGameManager::CurrentPresident() const {
  RuntimeChallenge* challenge = ActiveChallenge();
  return challenge ? challenge->President() : nullptr;
}

void VantorGameManager::InitializeGameManager() {
  if (RuntimeChallenge* challenge = ActiveChallenge(); challenge && !challenge->ahaMomentsDict)
    challenge->InitializeAhaMomentData();
}

void VantorGameManager::SelectPresident(const PresidentData& president) {
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->SetActivePresident(president);
}

void VantorGameManager::ClearPresident() {
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->ClearPresident();
}

void VantorGameManager::SelectChallenge(int index) {
  PresidentData* president = CurrentPresident();
  if (!president) {
    Engine::Log::Warning("SelectChallenge: no president is selected", GetObject());
    return;
  }
  ChallengeData* chosen = index < 1 ? president->Challenge1() : president->Challenge2();
  if (!chosen) {
    Engine::Log::Warning("SelectChallenge: the president has no challenge " + std::to_string(index < 1 ? 1 : 2),
                         GetObject());
    return;
  }
  InitializeChallenge(*chosen);
}

void VantorGameManager::InitializeChallenge(const ChallengeData& challenge) {
  if (RuntimeChallenge* state = ActiveChallenge()) state->SetChallenge(challenge);
}

void VantorGameManager::InterviewSelected(int index) {
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->SetActiveInterview(index);
}

void VantorGameManager::AhaMomentDiscovered(const AhaMomentData* finding) {
  RuntimeChallenge* challenge = ActiveChallenge();
  if (!challenge) return;
  if (RuntimeInterview* interview = challenge->ActiveInterview()) interview->FoundAhaMoment();
  challenge->DiscoverMoment(finding);
}

void VantorGameManager::DetourDiscovered() {
  RuntimeChallenge* challenge = ActiveChallenge();
  if (RuntimeInterview* interview = challenge ? challenge->ActiveInterview() : nullptr) interview->FoundDetour();
}

void VantorGameManager::UpdateInterviewMomentProgress(const std::string& nodeTag) {
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->UpdateInterviewMomentProgress(nodeTag);
}

void VantorGameManager::GenerateScore() {
  RuntimeChallenge* challenge = ActiveChallenge();
  if (scoreManager && challenge) scoreManager->GenerateScore(*challenge);
}

void VantorGameManager::DebugAllDiscoveredMoments() const {
  std::string text = "Discovered Aha Moments:\n";
  RuntimeChallenge* challenge = ActiveChallenge();
  if (challenge && challenge->ahaMomentsDict) {
    for (const auto& [id, record] : *challenge->ahaMomentsDict) {
      AhaMomentData* finding = record.AhaMoment();
      text += (finding ? finding->BodyText() : id) + " discovered = " + (record.IsDiscovered() ? "True" : "False") + "\n";
    }
  }
  Engine::Log::Info(text, GetObject());
}

Engine::Routine VantorGameManager::LeaveInterview_CR() {
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->FinishedInterview();
  OnInterviewLeft.Raise();
  co_return;
}

}  // namespace Vantor
