#include "ui/frontend/frontend.h"

#include "engine/log.h"
#include "services/services.h"
#include "text_audio/language_manager.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/loader.h"
#include "ui/frontend/splash_sequence.h"
#include "ui/frontend/titlescreen.h"
#include "ui/ui_directory.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "Frontend";

// The registered root under id as a T; null (with a warning) when there is none.
template <typename T>
T* Screen(const char* id) {
  auto* directory = UIDirectory::Instance();
  if (!directory || !directory->Exists(id)) {
    Engine::Log::Warning(std::string("[Frontend] No screen registered as ") + id, LOG_CONTEXT);
    return nullptr;
  }
  return directory->Get<T>(id);
}

bool HasProgress() { return Services::SaveManager && Services::SaveManager->SaveState().HasProgress; }
bool IsLoggedIn() { return Services::SessionManager && Services::SessionManager->IsLoggedIn(); }

std::optional<Engine::DateTime> UpdatedOf(const std::optional<RawSaveState>& state) {
  if (!state) return std::nullopt;
  return state->Updated;
}
}  // namespace

void Frontend::Start() {
  splash_ = Screen<SplashSequence>("Splash");
  credits_ = Screen<UIRoot>("Credits");
  title_ = Screen<Titlescreen>("Titlescreen");
  if (auto* title = title_.Get()) {
    screenHandlers_.push_back(title->OnCredits.Scoped([this] {
      if (auto* credits = credits_.Get()) credits->Open();
    }));
    screenHandlers_.push_back(title->OnContinueGame.Scoped([this] { StartContinueGame(); }));
    screenHandlers_.push_back(title->OnNewGame.Scoped([this] { StartNewGame(); }));
  }
  if (auto* splash = splash_.Get()) {
    splash->Open();
    screenHandlers_.push_back(splash->OnComplete.Scoped([this] {
      // The title can be reached from here or from the end of the retrieval, so ShowTitle may run
      // more than once.
      if (Services::SaveManager && Services::SaveManager->SerialNumber() != -1) ShowTitle();
    }));
  }
  // Raised before the load begins, so a listener can subscribe to this controller's events before
  // the load raises one.
  Started.Raise(this);
  loadRoutine_ = StartRoutine(RetrieveSaveCR());
}

void Frontend::OnDestroy() {
  dialogHandlers_.clear();
  screenHandlers_.clear();
}

void Frontend::DropDialogHandlers() { dialogHandlers_.clear(); }

void Frontend::ShowTitle() {
  if (auto* splash = splash_.Get()) splash->FadeOutAndClose();
  if (auto* title = title_.Get()) {
    title->Open();
    // Set at each showing, since HasProgress reads the save as it is now; without a save manager
    // it is false.
    title->ToggleContinue(HasProgress());
  }
}

Engine::Routine Frontend::RetrieveSaveCR() {
  if (!Services::SaveManager) {
    Engine::Log::Error("[Frontend] There is no save manager", LOG_CONTEXT);
    co_return;
  }
  auto result = co_await Services::SaveManager->Load();
  if (result.Conflict) {
    auto remote = UpdatedOf(result.RemoteState), local = UpdatedOf(result.LocalState);
    if (auto* dialog = Screen<ResolveSaveConflictUI>("ResolveSaveConflict")) {
      DropDialogHandlers();
      dialog->SetContent(ResolveSaveConflictUI::ModeEnum::RemoteOrLocal, remote, local);
      dialogHandlers_.push_back(dialog->OnResolved.Scoped([this] {
        DropDialogHandlers();
        loadRoutine_.Replace(*this, RetrieveSaveCR());
      }));
      // The online copy could not be reached to settle it: offer the offline ways instead.
      dialogHandlers_.push_back(dialog->OnQuit.Scoped([this] {
        DropDialogHandlers();
        OpenDisconnectedLoad(false);
      }));
      dialog->Open();
      co_return;
    }
  }
  if (result.Success && !result.Conflict) {
    FinishRetrieval();
    co_return;
  }
  OpenDisconnectedLoad(false, result.StatusCode);
}

void Frontend::FinishRetrieval() {
  // Set before the event, so a handler that asks SaveRetrieved() already gets true.
  saveRetrieved_ = true;
  onSaveRetrieved_.Raise();
  ShowTitle();
}

Engine::Routine Frontend::LoadAnonymousSaveCR() {
  // The result is not examined: the title opens whether or not this load succeeded.
  co_await Services::SaveManager->Load();
  saveRetrieved_ = true;
  ShowTitle();
}

void Frontend::OpenLoginEnded(std::function<void()> again, std::function<void()> local) {
  auto* dialog = Screen<LoginEndedUI>("LoginEnded");
  if (!dialog) {  // nothing to ask with: go on with what this device has
    local();
    return;
  }
  DropDialogHandlers();
  dialogHandlers_.push_back(dialog->OnLoginAgain.Scoped([this, again] {
    DropDialogHandlers();
    loginRoutine_.Replace(*this, LoginAgainCR(again));
  }));
  dialogHandlers_.push_back(dialog->OnContinueLocal.Scoped([this, local] {
    DropDialogHandlers();
    local();
  }));
  dialog->Open();
}

Engine::Routine Frontend::LoginAgainCR(std::function<void()> again) {
  if (auto* login = Screen<LoginMobile>("LoginMobile")) {
    Engine::Weak<LoginMobile> form(login);
    login->OpenLoginForm();
    co_await Engine::NextFrame();
    Engine::Until closed([form] { return !form || !form->IsOpen(); });
    co_await closed;
  }
  again();
}

void Frontend::OpenDisconnectedLoad(bool duringContinue, int statusCode) {
  if (statusCode == 401) {
    OpenLoginEnded([this, duringContinue] { loadRoutine_.Replace(*this, duringContinue ? ContinueCR() : RetrieveSaveCR()); },
                   [this, duringContinue] {
                     if (duringContinue) onContinueGame_.Raise();
                     else FinishRetrieval();
                   });
    return;
  }
  auto* dialog = Screen<DisconnectedLoadUI>("DisconnectedLoad");
  if (!dialog) {  // nothing to ask with: go on with what this device has
    if (duringContinue) onContinueGame_.Raise();
    else FinishRetrieval();
    return;
  }
  DropDialogHandlers();
  dialogHandlers_.push_back(dialog->OnReconnected.Scoped([this, duringContinue] {
    DropDialogHandlers();
    loadRoutine_.Replace(*this, duringContinue ? ContinueCR() : RetrieveSaveCR());
  }));
  dialogHandlers_.push_back(dialog->OnLogout.Scoped([this, duringContinue] {
    DropDialogHandlers();
    if (!duringContinue) {
      loadRoutine_.Replace(*this, LoadAnonymousSaveCR());
      return;
    }
    if (auto* title = title_.Get()) title->ToggleContinue(false);
    loadRoutine_.Replace(*this, RetrieveSaveCR());
    if (auto* loader = Screen<Loader>("Loader"); loader && loader->IsOpen()) loader->Close();
    loading_ = false;
  }));
  dialogHandlers_.push_back(dialog->OnContinueLocal.Scoped([this, duringContinue] {
    DropDialogHandlers();
    loadRoutine_.Replace(*this, ContinueLocalCR(duringContinue));
  }));
  dialog->Open();
}

Engine::Routine Frontend::ContinueLocalCR(bool duringContinue) {
  if (!HasProgress()) co_await Services::SaveManager->UseLocalCopy();  // nothing loaded yet: this device's copy
  if (duringContinue) onContinueGame_.Raise();
  else FinishRetrieval();
}

void Frontend::OpenDisconnectedNew(int statusCode) {
  if (statusCode == 401) {
    OpenLoginEnded([this] { loadRoutine_.Replace(*this, NewGameCR()); }, [this] { onNewGame_.Raise(); });
    return;
  }
  auto* dialog = Screen<DisconnectedNewUI>("DisconnectedNew");
  if (!dialog) {
    onNewGame_.Raise();
    return;
  }
  DropDialogHandlers();
  auto again = [this] {
    DropDialogHandlers();
    loadRoutine_.Replace(*this, NewGameCR());
  };
  dialogHandlers_.push_back(dialog->OnReconnected.Scoped(again));
  dialogHandlers_.push_back(dialog->OnLogout.Scoped(again));
  dialog->Open();
}

void Frontend::OpenLoader(const char* fallbackCaption) {
  auto* loader = Screen<Loader>("Loader");
  if (!loader) return;
  loader->Open();
  if (Brindle::LanguageManager::Instance()) loader->SetProgress(genericLoading, 0);
  else loader->SetProgress(std::string(fallbackCaption), 0);
}

void Frontend::StartContinueGame() {
  // loading_ stays true through the dialogs and retries that follow; a logout during continue is
  // what clears it.
  if (loading_) return;
  Engine::Log::Info("Starting continue!!!!", LOG_CONTEXT);
  loadRoutine_.Replace(*this, ContinueCR());
  loading_ = true;
}

Engine::Routine Frontend::ContinueCR() {
  OpenLoader("Loading game...");
  auto result = co_await Services::SaveManager->Load();
  if (IsLoggedIn() && !(result.Success && !result.Conflict)) {
    if (result.Conflict) {
      if (auto* dialog = Screen<ResolveSaveConflictUI>("ResolveSaveConflict")) {
        DropDialogHandlers();
        dialog->SetContent(ResolveSaveConflictUI::ModeEnum::RemoteOrLocal, UpdatedOf(result.RemoteState),
                           UpdatedOf(result.LocalState));
        dialogHandlers_.push_back(dialog->OnResolved.Scoped([this] {
          DropDialogHandlers();
          loadRoutine_.Replace(*this, ContinueCR());
        }));
        dialogHandlers_.push_back(dialog->OnQuit.Scoped([this] {
          DropDialogHandlers();
          OpenDisconnectedLoad(true);
        }));
        dialog->Open();
        co_return;
      }
    }
    OpenDisconnectedLoad(true, result.StatusCode);
    co_return;
  }
  onContinueGame_.Raise();
}

void Frontend::StartNewGame() {
  if (loading_) return;
  loadRoutine_.Replace(*this, NewGameCR());
  loading_ = true;
}

Engine::Routine Frontend::NewGameCR() {
  OpenLoader("Starting new game...");
  auto result = co_await Services::SaveManager->StartNew();
  if (IsLoggedIn() && !result.RemoteSuccess) {
    if (result.Conflict) {
      if (auto* dialog = Screen<ResolveSaveConflictUI>("ResolveSaveConflict")) {
        DropDialogHandlers();
        dialog->SetContent(ResolveSaveConflictUI::ModeEnum::RemoteOrLocal, UpdatedOf(result.RemoteState),
                           UpdatedOf(result.LocalState));
        dialogHandlers_.push_back(dialog->OnResolved.Scoped([this] {
          DropDialogHandlers();
          loadRoutine_.Replace(*this, NewGameCR());
        }));
        dialogHandlers_.push_back(dialog->OnQuit.Scoped([this] {
          DropDialogHandlers();
          OpenDisconnectedNew();
        }));
        dialog->Open();
        co_return;
      }
    }
    OpenDisconnectedNew(result.StatusCode);
    co_return;
  }
  onNewGame_.Raise();
}

}  // namespace Tessary
