#include "game/director/game_director.h"

#include "content/achievements.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "game/contracts/animator_helper.h"
#include "game/contracts/certificate.h"
#include "game/contracts/dialog_hooks.h"
#include "game/contracts/interview_view_manager.h"
#include "game/contracts/introduction_view_manager.h"
#include "game/contracts/presidential_room_view_manager.h"
#include "game/contracts/results_view_manager.h"
#include "game/contracts/stage_events.h"
#include "game/contracts/suggestion_view_manager.h"
#include "game/director/banner_view_manager.h"
#include "game/flow/save_game.h"
#include "game/vantor_game_manager.h"
#include "services/services.h"
#include "text_audio/audio_manager.h"
#include "ui/ui_directory.h"

namespace Vantor {

namespace {
// Returns a reference to the static pointer, so that Awake can set it and OnDestroy and the
// destructor can clear it.
GameDirector*& Current() {
  static GameDirector* instance = nullptr;
  return instance;
}

// Null without a game manager as well as without an active challenge, so callers need only one
// test.
RuntimeChallenge* Challenge() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  return manager ? manager->ActiveChallenge() : nullptr;
}

// The completion: save, then upload; a failed upload for a logged-in player offers a retry of both.
// Runs on the game manager, so it outlives the game scene.
Engine::Routine CompleteGameCR(bool pushCompleteEvent) {
  RuntimeChallenge* challenge = Challenge();
  // Set before the save starts, so the flag is already true when the save reads the challenge.
  if (challenge) challenge->HasProgress = true;
  auto save = SaveManager::SaveGameAsync();
  Engine::Until saved([save] { return save.IsCompleted(); });
  co_await saved;
  // The local shared_ptr keeps the analytics manager alive during the upload, even if the services
  // let go of it meanwhile.
  std::shared_ptr<Tessary::AnalyticsManager> analytics = Tessary::Services::AnalyticsManager;
  if (!analytics) co_return;
  // Fetched again because the wait for the save spans frames, in which the active challenge may
  // have been replaced; the older pointer must not be used here.
  challenge = Challenge();
  if (pushCompleteEvent && challenge)
    analytics->PushCompleteGameEvent(challenge->PlaythroughId, challenge->Stats, challenge->Score, challenge->TimePlayed);
  auto upload = analytics->SendEvents();
  Engine::Until uploaded([upload] { return upload.IsCompleted(); });
  co_await uploaded;
  // The fault is tested first, so Result is read only from an upload that did not fault.
  bool success = !upload.IsFaulted() && upload.Result().Success;
  std::shared_ptr<Tessary::SessionManager> session = Tessary::Services::SessionManager;
  // A player who is not logged in gets no retry dialog, and the routine ends quietly.
  if (success || !session || !session->IsLoggedIn()) co_return;
  Engine::Log::Warning("The completion upload failed; offering to reconnect.");
  if (!DialogHooks::openDisconnectedUpload) co_return;
  // The first action runs the whole routine again, save included, and may lead back to this dialog
  // if the upload fails once more. The second does nothing.
  DialogHooks::openDisconnectedUpload(
      [] {
        if (VantorGameManager* manager = VantorGameManager::VantorInstance())
          manager->StartRoutine(CompleteGameCR(false));  // the event is already queued: never a second one
      },
      [] {});
}
}  // namespace

GameDirector* GameDirector::Instance() { return Current(); }

GameDirector::~GameDirector() {
  // Cleared only if it still points here: when a new director has already woken up, the end of the
  // old one must not remove it.
  if (Current() == this) Current() = nullptr;
}

const char* GameDirector::StageName(Stage stage) {
  switch (stage) {
    case Stage::None: return "None";
    case Stage::Introduction: return "Introduction";
    case Stage::Briefing: return "Briefing";
    case Stage::ContactList: return "ContactList";
    case Stage::Interview: return "Interview";
    case Stage::SuggestionSelection: return "SuggestionSelection";
    case Stage::SuggestionSubmission: return "SuggestionSubmission";
    case Stage::Results: return "Results";
  }
  return "?";
}

void GameDirector::Awake() {
  Current() = this;
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->InitializeGameManager();
}

// Each handler checks the stage it belongs to before it moves on. The subscriptions last from
// enable to disable, so a disabled director does not react to the screens.
void GameDirector::OnEnable() {
  leaveIntroduction_ = StageEvents::LeaveIntroductionScreen.Scoped([this] {
    if (Expect(Stage::Introduction, "LeaveIntroductionScreen")) GoToBriefing();
  });
  leaveBriefing_ = StageEvents::LeaveBriefingScreen.Scoped([this](bool isFromContinue) {
    if (Expect(Stage::Briefing, "LeaveBriefingScreen")) GoToContactList(isFromContinue);
  });
  leaveSuggestions_ = StageEvents::LeaveSuggestionsScreen.Scoped([this] {
    if (Expect(Stage::SuggestionSelection, "LeaveSuggestionsScreen")) GoToSuggestionSubmission();
  });
  leaveSubmission_ = StageEvents::LeaveSuggestionSubmissionScreen.Scoped([this](bool isFromContinue) {
    if (Expect(Stage::SuggestionSubmission, "LeaveSuggestionSubmissionScreen")) GoToResults(isFromContinue);
  });
  closeCertificate_ = StageEvents::CloseCertificate.Scoped([this] {
    if (Expect(Stage::Results, "CloseCertificate")) ReturnToResultsFromCertificate();
  });
}

// The events are static and outlive this object, while their handlers capture its pointer, so the
// subscriptions must end with it.
void GameDirector::OnDisable() {
  leaveIntroduction_.Reset();
  leaveBriefing_.Reset();
  leaveSuggestions_.Reset();
  leaveSubmission_.Reset();
  closeCertificate_.Reset();
}

void GameDirector::OnDestroy() {
  if (Current() == this) Current() = nullptr;
}

// Tests the stage and logs a refusal. On a double press of the proceed button, the first event
// sets Briefing; the second still expects Introduction, gets false and is dropped.
bool GameDirector::Expect(Stage expected, const char* eventName) const {
  if (stage_ == expected) return true;
  Engine::Log::Warning(std::string("Ignored ") + eventName + " during stage " + StageName(stage_) + ".", GetObject());
  return false;
}

// Without a challenge, or with a checkpoint not listed here, the game begins at the introduction.
// The flag isFromContinue is passed on so that re-entering a stage does not save or complete the
// game a second time.
void GameDirector::StartGame(bool isFromContinue) {
  RuntimeChallenge* challenge = Challenge();
  switch (challenge ? challenge->GetCheckpointID() : CheckpointID::GameStart) {
    case CheckpointID::ContactList: GoToContactList(isFromContinue); break;
    case CheckpointID::SuggestionSelection: GoToSuggestionSelection(isFromContinue); break;
    case CheckpointID::Results: GoToResults(isFromContinue); break;
    default: GoToIntroduction(); break;
  }
  PlayMusicBasedOnPresident();
}

void GameDirector::PlayMusicBasedOnPresident() {
  RuntimeChallenge* challenge = Challenge();
  PresidentData* president = challenge ? challenge->President() : nullptr;
  if (president) Tessary::AudioManager::PlayMusicById(president->ThemeSongId());
}

void GameDirector::GoToIntroduction() {
  stage_ = Stage::Introduction;
  if (IntroductionViewManager* view = introductionViewManager.Get()) view->OpenPresidentSelection();
}

// StartGame has no case for the briefing, so this move sets no checkpoint and saves nothing.
void GameDirector::GoToBriefing() {
  stage_ = Stage::Briefing;
  if (IntroductionViewManager* view = introductionViewManager.Get()) view->CloseView();
  if (PresidentialRoomViewManager* room = presidentialRoomViewManager.Get()) room->OpenBriefing();
  PlayMusicBasedOnPresident();
}

void GameDirector::GoToContactList(bool isFromContinue) {
  stage_ = Stage::ContactList;
  Tessary::AudioManager::StopVO();
  // The checkpoint must be set before SaveGame, or the save would still name the earlier stage.
  if (RuntimeChallenge* challenge = Challenge()) challenge->SetCheckpoint(CheckpointID::ContactList);
  if (!isFromContinue) SaveManager::SaveGame();
  if (PresidentialRoomViewManager* room = presidentialRoomViewManager.Get()) room->CloseView();
  if (InterviewViewManager* view = interviewViewManager.Get()) view->OpenInterviewContactList();
}

void GameDirector::GoToInterview() {
  if (stage_ != Stage::ContactList) {
    Expect(Stage::ContactList, "GoToInterview");
    return;
  }
  RuntimeChallenge* challenge = Challenge();
  RuntimeInterview* interview = challenge ? challenge->ActiveInterview() : nullptr;
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (!interview || !manager) return;
  stage_ = Stage::Interview;
  manager->GoToInterview(interview->InterviewContextReferenceId());
  if (InterviewViewManager* view = interviewViewManager.Get()) view->SetForInterview();
  Tessary::AudioManager::PlayMusicById("interview_tension");  // under the interview, until it ends
}

void GameDirector::ReturnFromInterview() {
  if (!Expect(Stage::Interview, "ReturnFromInterview")) return;
  PlayMusicBasedOnPresident();
  RuntimeChallenge* challenge = Challenge();
  if (challenge && challenge->InterviewsStarted() < VantorGameManager::MAXINTERVIEWSPERCHALLENGE) GoToContactList(false);
  else GoToSuggestionSelection(false);
}

void GameDirector::GoToSuggestionSelection(bool isFromContinue) {
  stage_ = Stage::SuggestionSelection;
  RuntimeChallenge* challenge = Challenge();
  if (challenge) challenge->SetCheckpoint(CheckpointID::SuggestionSelection);
  // Skipped on continue. The achievement is recorded before the save, and the checkpoint above is
  // already in place for it.
  if (!isFromContinue) {
    if (challenge) Achievements::RecordFoundAllMoments(*challenge);  // sets the stat and reports the stats
    SaveManager::SaveGame();
  }
  if (PresidentialRoomViewManager* room = presidentialRoomViewManager.Get()) room->SetDress();
  if (InterviewViewManager* view = interviewViewManager.Get()) view->CloseView();
  if (SuggestionViewManager* view = suggestionViewManager.Get()) view->OpenSuggestionView();
}

// The stage changes at once, although the screens follow over several frames, so a second confirm
// is refused by Expect. With a manager, input is also blocked while the routine runs.
void GameDirector::GoToSuggestionSubmission() {
  stage_ = Stage::SuggestionSubmission;
  Engine::Log::Info("BANNER CO CHECK: SUGG SUBM", GetObject());
  if (VantorGameManager* manager = VantorGameManager::VantorInstance())
    StartRoutine(manager->BlockInputDuringCoroutine(SuggestionSubmissionCR(), true));
  else
    StartRoutine(SuggestionSubmissionCR());
}

// Runs strictly in sequence: the banner goes first, then the suggestion view, and the submission
// opens only after both have finished hiding. A missing view is passed over.
Engine::Routine GameDirector::SuggestionSubmissionCR() {
  co_await CloseBanner_CR();
  if (SuggestionViewManager* view = suggestionViewManager.Get()) co_await view->CloseView_CR();
  if (PresidentialRoomViewManager* room = presidentialRoomViewManager.Get()) co_await room->OpenSuggestionSubmission_CR();
}

void GameDirector::GoToResults(bool isFromContinue) {
  stage_ = Stage::Results;
  RuntimeChallenge* challenge = Challenge();
  if (challenge) challenge->SetCheckpoint(CheckpointID::Results);
  if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->GenerateScore();
  if (Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance(); directory && directory->Exists("Certificate")) {
    if (auto* certificate = dynamic_cast<ICertificate*>(directory->Get("Certificate"))) certificate->SetContent();
  }
  if (!isFromContinue) CompleteGame();
  if (PresidentialRoomViewManager* room = presidentialRoomViewManager.Get()) {
    room->CloseView();
    room->SetDress();
  }
  if (ResultsViewManager* view = resultsViewManager.Get()) view->OpenHistoricalComparisonScreen();
  Tessary::AudioManager::PlaySFXById("fanfare");
  if (challenge) {
    std::string dump = "Challenge results: score " + std::to_string(challenge->Score) + ", findings " +
                       std::to_string(challenge->GetTotalAhaMomentsDiscovered()) + ", detours " +
                       std::to_string(challenge->GetTotalDetoursDiscovered()) + ", perfect interviews " +
                       std::to_string(challenge->GetTotalPerfectInterviews());
    for (const auto& interview : challenge->InterviewsData())
      if (interview)
        dump += "\n  interview " + std::to_string(interview->InterviewContextReferenceId()) + ": findings " +
                std::to_string(interview->AhaMomentsFound()) + ", detours " + std::to_string(interview->DetoursFound());
    Engine::Log::Info(dump, GetObject());
  }
}

// Without a manager the routine runs on the director instead, and so depends on this object
// staying alive.
void GameDirector::CompleteGame() {
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (manager) manager->StartRoutine(CompleteGameCR(true));
  else StartRoutine(CompleteGameCR(true));
}

// Leaves stage_ at Results, so a certificate that is opened and closed again is accepted each
// time.
void GameDirector::ReturnToResultsFromCertificate() {
  if (ResultsViewManager* view = resultsViewManager.Get()) view->CloseCertificate();
}

// ---- banner ----

void GameDirector::OpenBanner(const std::string& key) {
  if (BannerViewManager* banner = bannerViewManager.Get()) banner->OpenBanner(key);
}

void GameDirector::OpenBanner(const std::string& key, std::function<void()> onBack) {
  if (BannerViewManager* banner = bannerViewManager.Get()) banner->OpenBanner(key, std::move(onBack));
}

void GameDirector::CloseBanner() {
  if (BannerViewManager* banner = bannerViewManager.Get()) banner->CloseBanner();
}

namespace {
// Waits the banner's current state, one frame, then its current clip.
Engine::Routine WaitForBanner(Engine::Weak<BannerViewManager> banner) {
  co_await Engine::Seconds(banner ? banner->BannerAnimationStateDuration() : 0);
  co_await Engine::NextFrame();
  co_await Engine::Seconds(banner ? banner->BannerAnimationDuration() : 0);
}
}  // namespace

// Finishes only when the banner's waits are over, so a caller that awaits it can go on with the
// banner in place.
Engine::Routine GameDirector::OpenBanner_CR(std::string key) {
  OpenBanner(key);
  co_await WaitForBanner(bannerViewManager);
}

Engine::Routine GameDirector::OpenBanner_CR(std::string key, std::function<void()> onBack) {
  OpenBanner(key, std::move(onBack));
  co_await WaitForBanner(bannerViewManager);
}

// Takes key and onBack by value, so the routine owns them during the wait; references could dangle
// by the time the banner opens. It ends as soon as the banner is opened, without waiting for its
// animation.
Engine::Routine GameDirector::OpenBanner_CR(double waitTime, std::string key, std::function<void()> onBack) {
  co_await Engine::Seconds(waitTime);
  OpenBanner(key, std::move(onBack));
}

// Lets another animator finish before the banner opens. With a state of 0.5 seconds and a
// following clip of 1 second, the banner opens after about 1.5 seconds and one frame.
Engine::Routine GameDirector::OpenBanner_CR(Engine::Weak<Engine::Animator> runningAnimator, std::string animationLayer,
                                            std::string key) {
  float state = AnimatorHelper::GetCurrentAnimationStateDuration(runningAnimator.Get(), animationLayer);
  Engine::Log::Info("BANNER WAIT 1: " + std::to_string(state), GetObject());
  co_await Engine::Seconds(state);
  co_await Engine::NextFrame();
  // Measured only now, since the clip playing after the first wait may differ from the one at the
  // start.
  float clip = AnimatorHelper::GetCurrentAnimationDuration(runningAnimator.Get(), animationLayer);
  Engine::Log::Info("BANNER WAIT 2: " + std::to_string(clip), GetObject());
  co_await Engine::Seconds(clip);
  OpenBanner(key);
}

// Waits in the same two steps as the overload above, but the banner then gets a back arrow with
// onBack as its action.
Engine::Routine GameDirector::OpenBanner_CR(Engine::Weak<Engine::Animator> runningAnimator, std::string animationLayer,
                                            std::string key, std::function<void()> onBack) {
  float state = AnimatorHelper::GetCurrentAnimationStateDuration(runningAnimator.Get(), animationLayer);
  Engine::Log::Info("BANNER WAIT 1: " + std::to_string(state), GetObject());
  co_await Engine::Seconds(state);
  co_await Engine::NextFrame();
  float clip = AnimatorHelper::GetCurrentAnimationDuration(runningAnimator.Get(), animationLayer);
  Engine::Log::Info("BANNER WAIT 2: " + std::to_string(clip), GetObject());
  co_await Engine::Seconds(clip);
  OpenBanner(key, std::move(onBack));
}

// Without an active banner it still takes one frame, and it skips CloseBanner and its warning.
// This lets SuggestionSubmissionCR await it whether or not a banner is shown.
Engine::Routine GameDirector::CloseBanner_CR() {
  BannerViewManager* banner = bannerViewManager.Get();
  if (!banner || !banner->IsBannerActive()) {
    co_await Engine::NextFrame();
    co_return;
  }
  banner->CloseBanner();
  // The weak reference is passed on instead of the raw pointer, which may no longer be valid once
  // the routine has been suspended.
  co_await WaitForBanner(bannerViewManager);
}

}  // namespace Vantor
