/*
 * Runs start-up as one coroutine in which each co_await holds back the next step, so the services
 * settle before the login and the dialog closes before the game scenes load. The steps share the
 * services through the static pointers of Services. Because the routine lives in the scene it
 * finally unloads, the closing asset sweep is handed to the game manager.
 */
#include "game/startup/startup.h"

#include <exception>

#include "engine/host_page.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "game/startup/vantor_game_initializer.h"
#include "game/vantor_game_manager.h"
#include "services/services.h"
#include "ui/ui_directory.h"

namespace Vantor {

namespace {
// The last step, run on the game manager because the boot scene (and this component) is gone by then.
Engine::Routine UnloadUnusedAssetsAfter(Engine::Task<void> bootUnloaded) {
  // The boot scene's assets stay in use until it is gone, so the sweep waits for the unload.
  co_await bootUnloaded;
  co_await Engine::Scenes().UnloadUnusedAssets();
}
}  // namespace

void Startup::Start() { StartRoutine(StartupCR()); }

const char* Startup::LoginDialogId() {
  // Without a host page the && gives false and the mobile dialog is chosen.
  Engine::IHostPage* page = Engine::HostPage::Current();
  return page && page->HasAccountPage() ? "LoginWeb" : "LoginMobile";
}

Engine::Routine Startup::StartupCR() {
  using Tessary::Services;
  Engine::SceneManager& scenes = Engine::Scenes();
  if (!scenes.GetSceneByName(coreScene)) co_await scenes.LoadAdditiveAsync(coreScene);
  co_await Engine::EndOfFrame();

  if (auto* initializer = GetComponent<Tessary::IGameInitializer>()) {
    co_await initializer->Init();
  } else {
    Engine::Log::Error("The boot scene has no game initializer.", GetObject());
  }
  // One missing service is enough to replace the whole set.
  if (!Services::SaveManager || !Services::SessionManager || !Services::AnalyticsManager) {
    Engine::Log::Error("The services did not start; playing anonymously with local saves.", GetObject());
    Services::Clear();
    auto* fallback = GetObject()->AddComponent<VantorGameInitializer>();
    // CreateCredentialStore reads this flag, so it is set before Init.
    fallback->useSystemCredentialStore = false;
    co_await fallback->Init();
  }
  // Comes after the fallback, so the callback sees the final services.
  if (onServicesReady) onServicesReady();

  if (Services::SessionManager) {
    auto login = Services::SessionManager->Login();
    Engine::Until finished([login] { return login.IsCompleted(); });
    co_await finished;
    if (login.IsFaulted()) Engine::Log::Warning("The silent login failed; playing anonymously.", GetObject());
  }

  Tessary::UIDirectory* directory = Tessary::UIDirectory::Instance();
  const char* loginDialog = LoginDialogId();
  if (directory && directory->Exists(loginDialog)) {
    Engine::Weak<Tessary::UIRoot> dialog = directory->Get(loginDialog);
    if (dialog) {
      dialog->Open();
      co_await Engine::NextFrame();
      // A dialog destroyed while open counts as closed; otherwise the wait would go through a dead
      // pointer.
      Engine::Until closed([dialog] { return !dialog || !dialog->IsOpen(); });
      co_await closed;
    }
  }

  if (Services::AnalyticsManager) {
    Services::AnalyticsManager->RegenerateSession();
    Services::AnalyticsManager->PushAppLaunchEvent();
  }

  for (const std::string& name : gameScenes)
    if (!scenes.GetSceneByName(name)) co_await scenes.LoadAdditiveAsync(name);

  // Set before the event, so a handler that asks IsDone gets true.
  done_ = true;
  OnStartupComplete.Raise();
  Engine::Scene* boot = GetObject()->GetScene();
  if (Engine::Scene* core = scenes.GetSceneByName(coreScene)) scenes.SetActiveScene(core);
  // When the boot scene is the core scene itself, nothing is unloaded.
  if (boot && boot != scenes.GetSceneByName(coreScene)) {
    std::string bootName = boot->Name();
    Engine::Task<void> unloaded = scenes.UnloadAsync(bootName);
    // Started before the await below, since this routine does not outlive the scene.
    if (VantorGameManager* manager = VantorGameManager::VantorInstance())
      manager->StartRoutine(UnloadUnusedAssetsAfter(unloaded));
    co_await unloaded;  // ends this routine with its scene
  }
}

}  // namespace Vantor
