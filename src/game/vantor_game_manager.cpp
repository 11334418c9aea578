#include "game/vantor_game_manager.h"

#include "content/content_lookup.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/director/game_director.h"
#include "game/flow/transition_fader_manager.h"
#include "interview/halden/constants.h"
#include "interview/halden/database.h"
#include "interview/halden/interview_controller.h"
#include "interview/halden/session.h"
#include "services/services.h"
#include "text_audio/audio_manager.h"
#include "text_audio/language_manager.h"
#include "ui/ui_directory.h"

namespace Vantor {

namespace {
// Returns a reference to the pointer, so that Awake can set it and the destructor can clear it.
VantorGameManager*& Current() {
  static VantorGameManager* instance = nullptr;
  return instance;
}
}  // namespace

VantorGameManager::~VantorGameManager() {
  // A duplicate that Awake turned away is destroyed too; the comparison keeps it from clearing the
  // surviving manager.
  if (Current() == this) Current() = nullptr;
}

VantorGameManager* VantorGameManager::VantorInstance() { return Current(); }

void VantorGameManager::Awake() {
  if (Current() && Current() != this) {
    // Returning here keeps a duplicate from replacing the instance or installing its own challenge
    // source.
    Engine::Object::Destroy(GetObject());
    return;
  }
  Current() = this;
  // The source looks the manager up on each call instead of capturing this, so it yields null
  // rather than a dangling pointer once the instance is gone.
  ContentLookup::SetActiveChallengeSource([] {
    VantorGameManager* manager = VantorInstance();
    return manager ? manager->ActiveChallenge() : nullptr;
  });
  // Only a root object is kept across scene loads; a manager under a parent shares its parent's
  // lifetime.
  if (GetObject() && !GetObject()->Parent()) Engine::Object::DontDestroyOnLoad(GetObject());
}

void VantorGameManager::OnEnable() {
  // A duplicate waiting for destruction must not subscribe, or a language change would be reported
  // twice.
  if (Current() != this) return;
  if (Brindle::LanguageManager* languages = Brindle::LanguageManager::Instance())
    languageChanged_ = languages->OnLanguageChanged.Scoped([](const Brindle::LanguagePtr& language) {
      if (Tessary::Services::AnalyticsManager && language)
        Tessary::Services::AnalyticsManager->PushLanguageChangedEvent(language->GetLanguageCode().ToString());
    });
}

void VantorGameManager::OnDisable() { languageChanged_.Reset(); }

void VantorGameManager::OnDestroy() {
  // Only the real instance may undo the global lookups; a duplicate's end must leave them working.
  if (Current() != this) return;
  ContentLookup::SetActiveChallengeSource(nullptr);
  // The catalogue is withdrawn only if it is still the one set here, so one installed later by
  // other code stays.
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
  // The cast gives null both when there is no save state and when it is of another type, so
  // callers need one null check.
  return dynamic_cast<RuntimeChallenge*>(state);
}

PresidentData* VantorGameManager::CurrentPresident() const {
  RuntimeChallenge* challenge = ActiveChallenge();
  return challenge ? challenge->President() : nullptr;
}

void VantorGameManager::InitializeGameManager() {
  // An existing map is left alone, so calling this again, or on a resumed challenge, keeps the
  // discoveries it holds.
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
  // The challenges belong to the president, so SelectPresident has to come before this.
  if (!president) {
    Engine::Log::Warning("SelectChallenge: no president is selected", GetObject());
    return;
  }
  // Index 0 picks the first challenge, while 1 and 2 both pick the second; the warning below
  // numbers them 1 and 2.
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
  // The interview is told first, if one is active; without one the finding still goes to the
  // challenge. Repeated findings are not filtered here.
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
  // Needs both the wired score manager and a challenge; otherwise no score is generated.
  if (scoreManager && challenge) scoreManager->GenerateScore(*challenge);
}

void VantorGameManager::DebugAllDiscoveredMoments() const {
  std::string text = "Discovered Aha Moments:\n";
  RuntimeChallenge* challenge = ActiveChallenge();
  if (challenge && challenge->ahaMomentsDict) {
    for (const auto& [id, record] : *challenge->ahaMomentsDict) {
      AhaMomentData* finding = record.AhaMoment();
      // A record whose finding is null is logged by its id instead of its text.
      text += (finding ? finding->BodyText() : id) + " discovered = " + (record.IsDiscovered() ? "True" : "False") + "\n";
    }
  }
  Engine::Log::Info(text, GetObject());
}

// ---- scene flow ----

namespace {
Tessary::UIRoot* FindUI(const std::string& id) {
  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  // Asks Exists first, so Get is called only for a registered id and an absent panel gives null.
  return directory && directory->Exists(id) ? directory->Get(id) : nullptr;
}

}  // namespace

bool VantorGameManager::StartSceneChange(const char* name, Engine::Routine routine) {
  // The caller has already created the routine, but a refused one is dropped without being passed
  // to StartRoutine. All public scene requests share this handle, so a title request cannot cut
  // into a running game load.
  if (sceneChange_.IsRunning()) {
    Engine::Log::Warning(std::string("Ignored ") + name + ": another scene change is running.", GetObject());
    return false;
  }
  sceneChange_ = StartRoutine(std::move(routine));
  return true;
}

void VantorGameManager::LoadGameScene(bool newGame) {
  StartSceneChange(newGame ? "NewGameCR" : "ContinueGameCR", newGame ? NewGameCR() : ContinueGameCR());
}

void VantorGameManager::LoadTitleScreen() { StartSceneChange("LoadTitleScreen_CR", LoadTitleScreen_CR()); }

void VantorGameManager::GoToInterview(int interviewIndex) {
  StartSceneChange("GoToInterview_CR", GoToInterview_CR(interviewIndex));
}

void VantorGameManager::GoToInterview() { GoToInterview(bootInterviewContextId); }

void VantorGameManager::LeaveInterview() { StartSceneChange("LeaveInterview_CR", LeaveInterview_CR()); }

void VantorGameManager::OpenLoader(float progress) {
  if (Tessary::UIRoot* loader = FindUI("Loader")) loader->Open();
  SetLoaderProgress(progress);
}

void VantorGameManager::SetLoaderProgress(float progress) {
  // Does nothing until a loader screen has installed its callback.
  if (loaderProgress) loaderProgress(LoadingLocal, progress);
}

void VantorGameManager::CloseLoader() {
  if (Tessary::UIRoot* loader = FindUI("Loader")) loader->Close();
}

Engine::Routine VantorGameManager::NewGameCR() {
  OpenLoader(0.0f);
  co_await Engine::Seconds(loaderFadeDuration ? loaderFadeDuration() : 0.5f);
  if (Engine::Scenes().GetSceneByName(frontEndSceneName)) co_await Engine::Scenes().UnloadAsync(frontEndSceneName);
  co_await Engine::EndOfFrame();
  co_await Engine::Scenes().LoadAdditiveAsync(gameSceneName);
  SetLoaderProgress(1.0f);
  if (GameDirector* director = GameDirector::Instance()) director->StartGame(false);
  else Engine::Log::Error("The game scene has no director.", GetObject());
  if (RuntimeChallenge* challenge = ActiveChallenge(); challenge && Tessary::Services::AnalyticsManager)
    Tessary::Services::AnalyticsManager->PushNewGameEvent(challenge->PlaythroughId);
  CloseLoader();
}

Engine::Routine VantorGameManager::ContinueGameCR() {
  OpenLoader(0.0f);
  co_await Engine::Seconds(loaderFadeDuration ? loaderFadeDuration() : 0.5f);
  if (Engine::Scenes().GetSceneByName(frontEndSceneName)) co_await Engine::Scenes().UnloadAsync(frontEndSceneName);
  co_await Engine::EndOfFrame();
  co_await Engine::Scenes().LoadAdditiveAsync(gameSceneName);
  SetLoaderProgress(1.0f);
  RuntimeChallenge* challenge = ActiveChallenge();
  if (challenge && challenge->tempSession) SetSession(challenge->tempSession);
  if (GameDirector* director = GameDirector::Instance()) director->StartGame(true);
  else Engine::Log::Error("The game scene has no director.", GetObject());
  if (challenge && Tessary::Services::AnalyticsManager)
    Tessary::Services::AnalyticsManager->PushResumeGameEvent(challenge->PlaythroughId);
  CloseLoader();
}

Engine::Routine VantorGameManager::LoadTitleScreen_CR() {
  OpenLoader(0.0f);
  Tessary::AudioManager::FadeOutMusic();
  co_await Engine::Scenes().LoadAdditiveAsync(frontEndSceneName);
  co_await Engine::EndOfFrame();
  co_await UnloadAllActiveGameScenesAsync(frontEndSceneName);
  SetLoaderProgress(1.0f);
  CloseLoader();
}

// The name is taken by value because the routine outlives the call and reads it after suspending.
Engine::Routine VantorGameManager::UnloadAllActiveGameScenesAsync(std::string sceneJustLoadedName) {
  // A snapshot: unloading shifts the indices of the scenes that follow.
  std::vector<std::string> others;
  for (Engine::Scene* scene : Engine::Scenes().LoadedScenes()) {
    const std::string& name = scene->Name();
    // With Core, Game, TEST_Interview and Frontend loaded and Frontend just loaded, only
    // TEST_Interview is listed; Game is unloaded separately at the end and Core stays. Names are
    // copied because a scene's own string goes with the scene.
    if (name != coreSceneName && name != gameSceneName && name != sceneJustLoadedName) others.push_back(name);
  }
  for (const std::string& name : others)
    if (Engine::Scenes().GetSceneByName(name)) co_await Engine::Scenes().UnloadAsync(name);
  if (Engine::Scenes().GetSceneByName(gameSceneName)) co_await Engine::Scenes().UnloadAsync(gameSceneName);
}

Engine::Routine VantorGameManager::GoToInterview_CR(int interviewIndex) {
  std::shared_ptr<Halden::Session> fresh = GenerateNewGame();
  if (database) {
    // The index serves as the database id of the interview context. Without a database the session
    // keeps the context and stance that GenerateNewGame gave it.
    fresh->InterviewContext = database->Get<Halden::Data::InterviewContext>(interviewIndex);
    fresh->Customization.Stance = database->Get<Halden::Data::Stance>(Halden::Constants::Stances::FEDERALIST);
  }
  // The challenge learns of the interview before its scene loads, so objects waking in that scene
  // already find it started.
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->StartedInterview(interviewIndex);
  co_await Engine::Scenes().LoadAdditiveAsync(interviewSceneName);
  std::vector<Halden::InterviewController*> controllers;
  // If the scene is not there after the load, the list stays empty and no controller is
  // initialized. Those found all share the one fresh session.
  if (Engine::Scene* scene = Engine::Scenes().GetSceneByName(interviewSceneName))
    controllers = scene->FindComponents<Halden::InterviewController>(false);
  for (Halden::InterviewController* controller : controllers) {
    Engine::Weak<Halden::InterviewController> alive(controller);
    if (alive) co_await alive->Initialize(fresh);
  }
}

Engine::Routine VantorGameManager::LeaveInterview_CR() {
  if (Tessary::UIRoot* loader = FindUI("Loader")) loader->Open();
  // The loader is opened first so that the unload happens behind it.
  if (Engine::Scenes().GetSceneByName(interviewSceneName)) co_await Engine::Scenes().UnloadAsync(interviewSceneName);
  CloseLoader();
  // The interview is finished before the event and the director, so both see the challenge without
  // it.
  if (RuntimeChallenge* challenge = ActiveChallenge()) challenge->FinishedInterview();
  DebugAllDiscoveredMoments();
  // Listeners run before the director takes over, while the game is still where the interview left
  // it.
  OnInterviewLeft.Raise();
  if (GameDirector* director = GameDirector::Instance()) director->ReturnFromInterview();
}

Engine::Routine VantorGameManager::BlockInputDuringCoroutine(Engine::Routine coroutine, bool useAdditionalTimeBuffer) {
  InputBlockerHold hold(transitionFaderManager);  // released however this routine ends
  co_await std::move(coroutine);
  // The hold lives in this routine's frame, so the blocker also stays up through this extra wait,
  // 0.25 seconds by default.
  if (useAdditionalTimeBuffer) co_await Engine::Seconds(additionalInputBlockerWaitTime);
}

void VantorGameManager::SetInputBlocker(bool active) {
  // Without a fader manager the request is silently dropped.
  if (TransitionFaderManager* fader = transitionFaderManager.Get()) fader->SetInputBlockerActive(active);
}

void VantorGameManager::SetFader(bool active) {
  if (TransitionFaderManager* fader = transitionFaderManager.Get()) fader->SetFader(active);
}

}  // namespace Vantor
