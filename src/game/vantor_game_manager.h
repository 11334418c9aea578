// The game's long-lived manager: the content catalogue, the president list and the score manager,
// and the entry point through which screens and interview rules change the challenge in progress.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "content/content_records.h"
#include "content/runtime_challenge.h"
#include "content/score_manager.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "interview/halden/game_manager.h"

namespace Vantor {

class VantorGameManager : public Halden::GameManager {
 public:
  static constexpr int MAXINTERVIEWSPERCHALLENGE = 3;  // interviews per challenge

  ~VantorGameManager() override;
  static VantorGameManager* VantorInstance();  // the one game manager, or null

  // Where the current save state comes from (the save manager); installed at start-up.
  using SaveStateSource = std::function<Tessary::BaseSaveState*()>;
  void SetSaveStateSource(SaveStateSource source) { saveStateSource = std::move(source); }

  // Wiring (not owned): the catalogue, the presidents offered and the score manager.
  void SetContentDatabase(const Brindle::ContentAssetDatabase* catalogue);
  void SetInterviewData(Halden::Data::Database* interviewDatabase, Halden::Data::Settings* interviewSettings);
  std::vector<PresidentData*> presidents;
  ScoreManager* scoreManager = nullptr;

  const Brindle::ContentAssetDatabase* ContentDatabase() const { return contentDatabase; }
  const std::vector<PresidentData*>& Presidents() const { return presidents; }
  RuntimeChallenge* ActiveChallenge() const;  // the save state as the game's challenge state, or null
  PresidentData* CurrentPresident() const;

  void InitializeGameManager();  // builds the discovery map when the challenge has none
  void SelectPresident(const PresidentData& president);
  void ClearPresident();
  void SelectChallenge(int index);  // below 1: the president's first challenge, else the second
  void InitializeChallenge(const ChallengeData& challenge);
  void InterviewSelected(int index);
  void AhaMomentDiscovered(const AhaMomentData* finding);
  void DetourDiscovered();
  void UpdateInterviewMomentProgress(const std::string& nodeTag);
  void GenerateScore();
  void SetSession(std::shared_ptr<Halden::Session> newSession) { session = std::move(newSession); }
  void DebugAllDiscoveredMoments() const;  // logs every discovery record

  // Ends the running interview: the active interview is cleared and OnInterviewLeft is raised.
  // (The interview scene and the director hook in here.)
  virtual Engine::Routine LeaveInterview_CR();
  Engine::Event<> OnInterviewLeft;

 protected:
  void Awake() override;     // the first becomes the instance; a later one destroys itself
  void OnDestroy() override;

 private:
  const Brindle::ContentAssetDatabase* contentDatabase = nullptr;
  SaveStateSource saveStateSource;
};

}  // namespace Vantor
