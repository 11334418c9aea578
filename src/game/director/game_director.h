// GameDirector: drives one play-through of the game scene through its stages, sets the checkpoints,
// triggers the saves and completes the game. Screens never open each other: they raise the events of
// stage_events.h and call the few operations below (GoToInterview, the banner operations).
//
// Stages and checkpoints:
//   introduction (president, challenge, report)  - new game, or continue at GameStart
//   briefing                                     - after the introduction
//   contact list     checkpoint ContactList      - after the briefing / an interview; saved unless continuing
//   interview                                    - the chosen contact, in the interview scene
//   suggestions      checkpoint SuggestionSelection - after the third interview; saved with "FoundAllMoments"
//   submission and conclusion (briefing room)    - after the suggestion screen
//   results          checkpoint Results          - completion save and upload, unless continuing
//                                                  (or continuing a game whose completion is missing)
// A stage event that does not belong to the current stage is ignored (logged).
#pragma once

#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/event.h"
#include "engine/routine.h"

namespace Engine {
class Animator;
}

namespace Vantor {

class BannerViewManager;
class IntroductionViewManager;
class InterviewViewManager;
class PresidentialRoomViewManager;
class ResultsViewManager;
class SuggestionViewManager;

class GameDirector : public Engine::Component {
 public:
  enum class Stage { None, Introduction, Briefing, ContactList, Interview, SuggestionSelection, SuggestionSubmission, Results };

  static GameDirector* Instance();  // the live director of the game scene, or null

  // The views of the game scene (set by the scene builder).
  Engine::Weak<IntroductionViewManager> introductionViewManager;
  Engine::Weak<PresidentialRoomViewManager> presidentialRoomViewManager;
  Engine::Weak<InterviewViewManager> interviewViewManager;
  Engine::Weak<SuggestionViewManager> suggestionViewManager;
  Engine::Weak<ResultsViewManager> resultsViewManager;
  Engine::Weak<BannerViewManager> bannerViewManager;

  Stage CurrentStage() const { return stage_; }
  static const char* StageName(Stage stage);

  // ---- the stages ----
  void StartGame(bool isFromContinue);  // opens the stage of the active challenge's checkpoint
  void GoToIntroduction();              // the president selection
  void GoToBriefing();                  // on LeaveIntroductionScreen
  void GoToContactList(bool isFromContinue);
  void GoToInterview();                 // the interview view, once a contact is chosen
  void ReturnFromInterview();           // the game manager, after the interview scene is unloaded
  void GoToSuggestionSelection(bool isFromContinue);
  void GoToSuggestionSubmission();      // on LeaveSuggestionsScreen
  void GoToResults(bool isFromContinue);  // on LeaveSuggestionSubmissionScreen
  // "completeGame" journaled (once per play-through, on disk before the save starts), then the final
  // save and event upload, on the shared routine runner (outlives the director). A failed upload for
  // a logged-in player offers "DisconnectedUpload"; reconnecting retries both, without a second
  // "completeGame". A game continued at Results whose completion was never journaled completes too.
  void CompleteGame();
  void ReturnToResultsFromCertificate();  // on CloseCertificate
  void PlayMusicBasedOnPresident();

  // ---- the banner (immediate forms) ----
  void OpenBanner(const std::string& key);
  void OpenBanner(const std::string& key, std::function<void()> onBack);
  void CloseBanner();
  // ---- the banner (routine forms, for screens' transitions) ----
  Engine::Routine OpenBanner_CR(std::string key);
  Engine::Routine OpenBanner_CR(std::string key, std::function<void()> onBack);
  Engine::Routine OpenBanner_CR(double waitTime, std::string key, std::function<void()> onBack);
  // Waits for another screen's animation on animationLayer first, then opens the banner.
  Engine::Routine OpenBanner_CR(Engine::Weak<Engine::Animator> runningAnimator, std::string animationLayer, std::string key);
  Engine::Routine OpenBanner_CR(Engine::Weak<Engine::Animator> runningAnimator, std::string animationLayer, std::string key,
                                std::function<void()> onBack);
  Engine::Routine CloseBanner_CR();

  ~GameDirector() override;

 protected:
  void Awake() override;      // becomes Instance; builds the discovery map of a fresh play-through
  void OnEnable() override;   // listens to the stage events
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool Expect(Stage expected, const char* eventName) const;  // true when the event fits the stage
  Engine::Routine SuggestionSubmissionCR();
  Stage stage_ = Stage::None;
  Engine::Subscription leaveIntroduction_, leaveBriefing_, leaveSuggestions_, leaveSubmission_, closeCertificate_;
};

}  // namespace Vantor
