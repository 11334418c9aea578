// The game's long-lived manager: the content catalogue, the president list and the score manager,
// the entry point through which screens and interview rules change the challenge in progress, and
// the scene flow between the title screens, the game scene and the interview scene.
//
// Scene flow: "Core" stays loaded; "Frontend" and "Game" alternate; "TEST_Interview" is loaded on
// top of "Game" for each interview. A scene change asked for while another one runs is ignored (and
// logged), so a double press cannot load two front ends or two game scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_records.h"
#include "content/runtime_challenge.h"
#include "content/score_manager.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "interview/halden/game_manager.h"

namespace Vantor {

class TransitionFaderManager;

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

  // ---- settings of the scene flow ----
  std::string gameSceneName = "Game";
  std::string frontEndSceneName = "Frontend";
  std::string interviewSceneName = "TEST_Interview";
  std::string coreSceneName = "Core";
  std::string LoadingLocal = "Core/Loading/Loading";  // the loader's caption
  // The settings panel's UI-directory id; the panel lives in the core scene, registered for the whole run.
  std::string settingsUIID = "Settings";
  int bootInterviewContextId = 1;                     // the context GoToInterview() opens
  // Extra seconds the input blocker stays up after an animated transition.
  float additionalInputBlockerWaitTime = 0.25f;
  Engine::Weak<TransitionFaderManager> transitionFaderManager;

  // The loader (the UI root "Loader"): how its caption and bar are set and how long it fades. Until
  // a loader screen installs these, only opening and closing it by id happens.
  std::function<void(const std::string& key, float progress)> loaderProgress;
  std::function<float()> loaderFadeDuration;

  // ---- scene flow ----
  void LoadGameScene(bool newGame);  // NewGameCR or ContinueGameCR
  void LoadTitleScreen();            // LoadTitleScreen_CR
  void GoToInterview(int interviewIndex);  // GoToInterview_CR with that interview-context id
  void GoToInterview();                    // ... with bootInterviewContextId
  void LeaveInterview();                   // LeaveInterview_CR
  bool IsChangingScene() const { return sceneChange_.IsRunning(); }

  Engine::Routine NewGameCR();
  Engine::Routine ContinueGameCR();
  Engine::Routine LoadTitleScreen_CR();
  Engine::Routine GoToInterview_CR(int interviewIndex);
  // Ends the running interview: unloads the interview scene, clears the active interview, hands
  // back to the director, and raises OnInterviewLeft.
  virtual Engine::Routine LeaveInterview_CR();
  Engine::Event<> OnInterviewLeft;
  // Unloads every loaded scene but the core scene, the game scene and sceneJustLoadedName (walking a
  // snapshot of the loaded scenes), then the game scene.
  Engine::Routine UnloadAllActiveGameScenesAsync(std::string sceneJustLoadedName);

  // Runs coroutine with the input blocker up, plus additionalInputBlockerWaitTime when asked. The
  // blocker counts its holders: it goes down when the last one ends, also when one is stopped or fails.
  Engine::Routine BlockInputDuringCoroutine(Engine::Routine coroutine, bool useAdditionalTimeBuffer);
  void SetInputBlocker(bool active);  // forwarded to the fader manager
  void SetFader(bool active);

 protected:
  void Awake() override;     // the first becomes the instance; a later one destroys itself
  void OnEnable() override;  // reports language changes to the analytics manager
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Starts a scene change unless one is running; false (logged) when it is ignored.
  bool StartSceneChange(const char* name, Engine::Routine routine);
  void OpenLoader(float progress);
  void SetLoaderProgress(float progress);
  void CloseLoader();
  const Brindle::ContentAssetDatabase* contentDatabase = nullptr;
  SaveStateSource saveStateSource;
  Engine::RoutineHandle sceneChange_;
  Engine::Subscription languageChanged_;
};

}  // namespace Vantor
