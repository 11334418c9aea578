#include "game/frontend/frontend_registration.h"

#include <memory>

#include "engine/log.h"
#include "engine/speech.h"
#include "engine/ui/self_voicing.h"
#include "game/contracts/autoplay_hint.h"
#include "game/contracts/dialog_hooks.h"
#include "game/contracts/screen_registry.h"
#include "game/flow/frontend_manager.h"
#include "game/vantor_game_manager.h"
#include "text_audio/language_manager.h"
#include "ui/dialogs/disconnected_ui.h"
#include "ui/dialogs/local_save_notice.h"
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

// An unset button is skipped. The hint goes on the button's own object, and last is copied onto
// the new component.
void Hint(const Engine::Weak<Engine::Button>& button, const char* stage, const char* action, bool last = false) {
  if (auto* b = button.Get()) b->GetObject()->AddComponent<AutoplayHint>(stage, action)->last = last;
}

void HintDialogs(const Tessary::DialogScreens& d) {
  using namespace AutoplayStage;
  using namespace AutoplayAction;
  // Login: the autoplay plays without an account, or goes on as the player already logged in.
  Hint(d.login->skipButton, Dialog, Accept);
  Hint(d.login->continueAsUserButton, Dialog, Accept);
  Hint(d.loginWeb->skipButton, Dialog, Accept);
  // Offline and conflict dialogs: the way that keeps the game going on this device.
  Hint(d.disconnectedLoad->localSaveButton, Dialog, Accept);
  Hint(d.disconnectedLoad->retryButton, Dialog, Proceed, true);
  Hint(d.disconnectedNew->retryButton, Dialog, Proceed, true);
  Hint(d.disconnectedNew->logoutButton, Dialog, Accept);
  Hint(d.disconnectedUpload->retryButton, Dialog, Proceed, true);
  Hint(d.disconnectedUpload->logoutButton, Dialog, Accept);
  Hint(d.disconnectedVO->continueButton, Dialog, Accept);
  Hint(d.conflict->chooseLocalButton, Dialog, Accept);
  Hint(d.conflict->overwriteButton, Dialog, Accept);
  Hint(d.conflict->retryButton, Dialog, Proceed, true);
  Hint(d.localSaveNotice->continueButton, Dialog, Accept);
  Hint(d.loginEnded->localButton, Dialog, Accept);
}

void HintTitle(Tessary::Titlescreen* title) {
  using namespace AutoplayStage;
  using namespace AutoplayAction;
  Hint(title->continueButton, Title, Continue);
  Hint(title->newButton, Title, NewGame);
  Hint(title->newConfirmButton, Title, Confirm);
}

// Null when the directory does not exist or holds no screen under id; existence is tested first so
// that Get is called for a known screen.
template <typename T>
T* Dialog(const char* id) {
  auto* directory = Tessary::UIDirectory::Instance();
  if (!directory || !directory->Exists(id)) return nullptr;
  return directory->Get<T>(id);
}

// Calls the handler of whichever answer comes first, once; both subscriptions go with it.
void FirstAnswer(Engine::Event<>& a, DialogHooks::Handler onA, Engine::Event<>& b, DialogHooks::Handler onB) {
  struct Answers {
    Engine::Subscription a, b;
  };
  // Shared because both handlers outlive this call: each holds the pair, so the first answer can
  // cancel the other subscription as well as its own. If the player picks b, both subscriptions go
  // before onB runs, and an answer raised from inside onB finds no listener left here.
  auto answers = std::make_shared<Answers>();
  auto answered = [answers](const DialogHooks::Handler& handler) {
    auto keep = answers;  // the running handler outlives the drop below
    keep->a.Reset();
    keep->b.Reset();
    // Comes after the resets, so a handler that opens the dialog again subscribes afresh without
    // its old pair still listening. An empty handler is skipped.
    if (handler) handler();
  };
  answers->a = a.Scoped([answered, onA] { answered(onA); });
  answers->b = b.Scoped([answered, onB] { answered(onB); });
}

}  // namespace

// Assigning replaces hooks set earlier. The hooks capture nothing, so they do not depend on one
// particular build of the dialogs.
void InstallFrontendDialogHooks() {
  DialogHooks::openSaveConflict = [](DialogHooks::Handler onResolved, DialogHooks::Handler onQuit) {
    auto* dialog = Dialog<Tessary::ResolveSaveConflictUI>("ResolveSaveConflict");
    // Neither handler runs in this case, so a caller must not count on an answer.
    if (!dialog) {
      Engine::Log::Warning("[Frontend] No conflict dialog to settle the save with");
      return;
    }
    // Subscribes before Open, so that an answer raised while the dialog opens is not lost.
    FirstAnswer(dialog->OnResolved, std::move(onResolved), dialog->OnQuit, std::move(onQuit));
    dialog->SetContent(Tessary::ResolveSaveConflictUI::ModeEnum::OverwriteOrQuit, std::nullopt, std::nullopt);
    dialog->Open();
  };
  DialogHooks::openDisconnectedUpload = [](DialogHooks::Handler onReconnected, DialogHooks::Handler onLogout) {
    auto* dialog = Dialog<Tessary::DisconnectedUploadUI>("DisconnectedUpload");
    if (!dialog) {
      Engine::Log::Warning("[Frontend] No dialog to offer another upload with");
      return;
    }
    FirstAnswer(dialog->OnReconnected, std::move(onReconnected), dialog->OnLogout, std::move(onLogout));
    dialog->Open();
  };
}

void RegisterFrontendScreens(ScreenRegistry& registry) {
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Loader, [](const ScreenContext& context) {
    Tessary::Loader* loader = Tessary::BuildLoader({context.canvas, context.portrait});
    VantorGameManager* manager = VantorGameManager::VantorInstance();
    if (!loader || !manager) return;
    // The game manager's scene loads report their progress on the loader.
    Engine::Weak<Tessary::Loader> weak(loader);
    // Should the loader go before the manager, the weak reference turns later reports into no-ops,
    // and the fade duration falls back to 0.5.
    manager->loaderProgress = [weak](const std::string& key, float progress) {
      if (Tessary::Loader* l = weak.Get()) l->SetProgress(Brindle::LocalizationKey(key), progress);
    };
    manager->loaderFadeDuration = [weak] { return weak ? weak->FadeDuration() : 0.5f; };
  });
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Dialogs, [](const ScreenContext& context) {
    HintDialogs(Tessary::BuildDialogs({context.canvas, context.portrait}));
    InstallFrontendDialogHooks();
  });
  registry.RegisterScenePart(SceneNames::Core, ScenePartNames::Settings, [](const ScreenContext& context) {
    Tessary::SettingsPanel* panel = Tessary::BuildSettings({context.canvas, context.portrait});
    // While the screen reader is on, the focused control is spoken; the object stays active.
    Engine::Object* voicing = Engine::Object::Create("SelfVoicing", context.canvas);
    voicing->AddComponent<Engine::SelfVoicing>();
    if (auto* languages = Brindle::LanguageManager::Instance())
      languages->OnLanguageChanged.Subscribe(
          [](const Brindle::LanguagePtr& language) {
            if (language) Engine::Speech::SetLanguage(language->GetLanguageCode().ToString());
          },
          voicing);
    Hint(panel->confirmButton, AutoplayStage::Dialog, AutoplayAction::Close, true);
    panel->OnExitToTitle.Subscribe([] {
      if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadTitleScreen();
    });
  });
  registry.RegisterScenePart(SceneNames::Frontend, ScenePartNames::FrontEnd, [](const ScreenContext& context) {
    Tessary::FrontEndScreens screens = Tessary::BuildFrontEnd({context.canvas, context.portrait});
    HintTitle(screens.title);
    // The game manager's scene changes follow the front end's announcements.
    auto* manager = screens.frontend->GetObject()->AddComponent<FrontendManager>();
    // The component keeps the pointer to the splash's event and subscribes through it at each
    // enabling, so the splash must live as long as that can happen.
    manager->Bind(&screens.frontend->OnNewGame(), &screens.frontend->OnContinueGame(), &screens.splash->OnClose);
  });
}

}  // namespace Vantor
