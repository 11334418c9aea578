#include "game/scenes/shipped_screens.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/dialog_hooks.h"
#include "game/contracts/screen_registry.h"
#include "game/flow/frontend_manager.h"
#include "game/vantor_game_manager.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/login_mobile.h"
#include "ui/dialogs/resolve_save_conflict_ui.h"
#include "ui/frontend/frontend.h"
#include "ui/frontend/loader.h"
#include "ui/frontend/splash_sequence.h"
#include "ui/frontend/titlescreen.h"
#include "ui/screens/frontend_screens.h"
#include "ui/settings/settings_panel.h"
#include "ui/ui_directory.h"

namespace Vantor {

namespace {

Tessary::ScreenCanvas Where(const ScreenContext& context) { return {context.canvas, context.portrait}; }

// Marks a control of a screen built in the UI layer for the autoplay run.
void Hint(const Engine::Weak<Engine::Button>& button, const char* stage, const char* action, bool last = false) {
  if (Engine::Button* b = button.Get()) {
    auto* hint = b->GetObject()->AddComponent<AutoplayHint>(stage, action);
    hint->last = last;
  }
}

template <typename T>
T* Registered(const char* id) {
  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  return directory && directory->Exists(id) ? directory->Get<T>(id) : nullptr;
}

void BuildLoaderPart(const ScreenContext& context) {
  Tessary::Loader* loader = Tessary::BuildLoader(Where(context));
  VantorGameManager* manager = VantorGameManager::VantorInstance();
  if (!loader || !manager) return;
  Engine::Weak<Tessary::Loader> weak(loader);
  manager->loaderProgress = [weak](const std::string& key, float progress) {
    if (Tessary::Loader* l = weak.Get()) l->SetProgress(Brindle::LocalizationKey(key), progress);
  };
  manager->loaderFadeDuration = [weak] { return weak ? weak->FadeDuration() : 0.5f; };
}

// One handler pair for a dialog: each handler first drops both subscriptions (one answer only).
template <typename Dialog>
void AnswerOnce(Dialog* dialog, Engine::Event<>& first, Engine::Event<>& second, DialogHooks::Handler onFirst,
                DialogHooks::Handler onSecond) {
  auto ids = std::make_shared<std::pair<Engine::SubscriptionId, Engine::SubscriptionId>>();
  Engine::Weak<Dialog> weak(dialog);
  auto drop = [weak, ids, &first, &second] {
    if (!weak) return;
    first.Unsubscribe(ids->first);
    second.Unsubscribe(ids->second);
  };
  ids->first = first.Subscribe([drop, onFirst] {
    drop();
    if (onFirst) onFirst();
  });
  ids->second = second.Subscribe([drop, onSecond] {
    drop();
    if (onSecond) onSecond();
  });
}

void BuildDialogsPart(const ScreenContext& context) {
  Tessary::DialogScreens dialogs = Tessary::BuildDialogs(Where(context));
  // What the autoplay run answers: play anonymously, keep this device's copy, go on locally.
  if (dialogs.login) {
    Hint(dialogs.login->skipButton, AutoplayStage::Dialog, AutoplayAction::Accept);
    Hint(dialogs.login->continueAsUserButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  }
  if (dialogs.disconnectedLoad) Hint(dialogs.disconnectedLoad->localSaveButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  if (dialogs.disconnectedNew) Hint(dialogs.disconnectedNew->logoutButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  if (dialogs.disconnectedUpload) Hint(dialogs.disconnectedUpload->logoutButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  if (dialogs.disconnectedVO) Hint(dialogs.disconnectedVO->continueButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  if (dialogs.conflict) {
    Hint(dialogs.conflict->chooseLocalButton, AutoplayStage::Dialog, AutoplayAction::Accept);
    Hint(dialogs.conflict->overwriteButton, AutoplayStage::Dialog, AutoplayAction::Accept);
  }

  DialogHooks::openSaveConflict = [](DialogHooks::Handler onResolved, DialogHooks::Handler onQuit) {
    auto* dialog = Registered<Tessary::ResolveSaveConflictUI>("ResolveSaveConflict");
    if (!dialog) {
      Engine::Log::Warning("No \"ResolveSaveConflict\" dialog is registered.");
      return;
    }
    AnswerOnce(dialog, dialog->OnResolved, dialog->OnQuit, std::move(onResolved), std::move(onQuit));
    dialog->SetContent(Tessary::ResolveSaveConflictUI::ModeEnum::OverwriteOrQuit, std::nullopt, std::nullopt);
    dialog->Open();
  };
  DialogHooks::openDisconnectedUpload = [](DialogHooks::Handler onReconnected, DialogHooks::Handler onLogout) {
    auto* dialog = Registered<Tessary::DisconnectedUploadUI>("DisconnectedUpload");
    if (!dialog) {
      Engine::Log::Warning("No \"DisconnectedUpload\" dialog is registered.");
      return;
    }
    AnswerOnce(dialog, dialog->OnReconnected, dialog->OnLogout, std::move(onReconnected), std::move(onLogout));
    dialog->Open();
  };
}

void BuildSettingsPart(const ScreenContext& context) {
  Tessary::SettingsPanel* settings = Tessary::BuildSettings(Where(context));
  if (!settings) return;
  settings->OnExitToTitle.Subscribe([] {
    if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadTitleScreen();
  });
}

void BuildFrontEndPart(const ScreenContext& context) {
  Tessary::FrontEndScreens screens = Tessary::BuildFrontEnd(Where(context));
  if (screens.title) {
    Hint(screens.title->newButton, AutoplayStage::Title, AutoplayAction::NewGame);
    Hint(screens.title->continueButton, AutoplayStage::Title, AutoplayAction::Continue);
    Hint(screens.title->newConfirmButton, AutoplayStage::Title, AutoplayAction::Confirm);
  }
  if (!screens.frontend) return;
  auto* manager = screens.frontend->GetObject()->AddComponent<FrontendManager>();
  manager->Bind(&screens.frontend->OnNewGame(), &screens.frontend->OnContinueGame(),
                screens.splash ? &screens.splash->OnClose : nullptr);
}

}  // namespace

void RegisterShippedScreens(ScreenRegistry& registry) {
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Loader, BuildLoaderPart);
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, BuildDialogsPart);
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Settings, BuildSettingsPart);
  registry.RegisterScenePart(SceneNames::Frontend, ScenePartNames::FrontEnd, BuildFrontEndPart);
}

}  // namespace Vantor
