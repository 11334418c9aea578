// Frontend: the controller of the front-end scene. When it starts it shows the splash, retrieves the
// player's save through the save manager (with the conflict and disconnected dialogs where needed),
// then shows the title with "continue" exactly when the save has progress. A login the services
// say has ended (401) is offered again through the login form; this device's game is kept. New game and continue
// prepare the save behind the loader and announce OnNewGame or OnContinueGame.
//
// Every dialog handler it installs is scoped to this controller: when the front end is destroyed
// (its scene unloads) the dialogs in the core scene forget it.
#pragma once

#include <functional>
#include <vector>

#include "engine/event.h"
#include "engine/routine.h"
#include "text_audio/localization_types.h"
#include "ui/frontend/frontend_base.h"

namespace Tessary {

class Titlescreen;
class SplashSequence;
class UIRoot;

class Frontend : public FrontendBase {
 public:
  Brindle::LocalizationKey genericLoading{"Core/Loading/Loading"};  // caption of the loading overlay

  Engine::Event<>& OnNewGame() override { return onNewGame_; }
  Engine::Event<>& OnContinueGame() override { return onContinueGame_; }
  Engine::Event<>& OnSaveRetrieved() override { return onSaveRetrieved_; }

  void StartNewGame();       // ignored while a game is being prepared
  void StartContinueGame();  // ignored while a game is being prepared
  bool IsLoading() const { return loading_; }
  bool SaveRetrieved() const { return saveRetrieved_; }  // the title is shown (or about to be)

 protected:
  void Start() override;      // fetches the screens, opens the splash, retrieves the save
  void OnDestroy() override;  // drops every subscription to screens that outlive it

 private:
  Engine::Routine RetrieveSaveCR();
  Engine::Routine LoadAnonymousSaveCR();
  Engine::Routine ContinueCR();
  Engine::Routine NewGameCR();
  void FinishRetrieval();
  void ShowTitle();  // closes the splash once its cards are done, opens the title
  void OpenLoader(const char* fallbackCaption);
  // The load failed: retry, log out, or go on with this device's copy (during retrieval or continue);
  // an ended login (401) offers the login form instead, as retrying cannot succeed.
  void OpenDisconnectedLoad(bool duringContinue, int statusCode = 0);
  void OpenDisconnectedNew(int statusCode = 0);
  // "LoginEnded": again runs after the login form has closed (logged in or not), local at once.
  void OpenLoginEnded(std::function<void()> again, std::function<void()> local);
  Engine::Routine LoginAgainCR(std::function<void()> again);
  Engine::Routine ContinueLocalCR(bool duringContinue);  // with the game in memory, else this device's copy
  void DropDialogHandlers();  // the one-shot handlers of the dialog open now

  Engine::Event<> onNewGame_, onContinueGame_, onSaveRetrieved_;
  Engine::Weak<SplashSequence> splash_;
  Engine::Weak<Titlescreen> title_;
  Engine::Weak<UIRoot> credits_;
  Engine::RoutineHandle loadRoutine_;
  Engine::RoutineHandle loginRoutine_;  // the login form opened from "LoginEnded"
  bool loading_ = false;
  bool saveRetrieved_ = false;
  std::vector<Engine::Subscription> screenHandlers_;  // title and splash, for the controller's life
  std::vector<Engine::Subscription> dialogHandlers_;  // the dialog open now; dropped when it answers
};

}  // namespace Tessary
