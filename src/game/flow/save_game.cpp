/*
 * Wraps one save of the core save manager between OnSaveBegin and OnSaveEnd, so listeners can show
 * that a save runs. SaveGame starts the task and drops it, while SaveGameAsync lets the caller
 * wait for the result. A missing manager, an exception and a normal finish each go through EndSave
 * before the task ends.
 */
#include "game/flow/save_game.h"

#include <exception>

#include "engine/log.h"
#include "game/contracts/dialog_hooks.h"
#include "game/vantor_game_manager.h"
#include "services/services.h"

namespace Vantor {

namespace {
void EndSave() {
  SaveManager::OnSaveEnd.Raise();
  Engine::Log::Info("DONE SAVING.");
}
}  // namespace

void SaveManager::SaveGame() {
  Engine::Log::Info("ATTEMPTING SAVE.");
  (void)SaveGameAsync();
}

Engine::Task<Tessary::ISaveManager::SaveResult> SaveManager::SaveGameAsync() {
  OnSaveBegin.Raise();
  std::shared_ptr<Tessary::SaveManager> core = Tessary::Services::SaveManager;
  if (!core) {
    Engine::Log::Error("[SaveManager] Nothing saved: there is no save manager.");
    EndSave();
    co_return Tessary::ISaveManager::SaveResult{};
  }
  Tessary::ISaveManager::SaveResult result;
  try {
    // Set ahead of the Save call, so the state already shows progress when the save starts.
    core->SaveState().HasProgress = true;
    result = co_await core->Save();
  } catch (const std::exception& error) {
    Engine::Log::Error(std::string("[SaveManager] The save failed: ") + error.what());
    EndSave();
    throw;
  } catch (...) {
    Engine::Log::Error("[SaveManager] The save failed.");
    EndSave();
    throw;
  }
  if (!result.LocalSuccess)
    Engine::Log::Error("[SaveManager] The local save failed: " + result.StatusMessage.value_or("no reason given"));
  if (result.Conflict) {
    if (DialogHooks::openSaveConflict) {
      // The dialog is not awaited: OnSaveEnd is raised without waiting for the player's answer,
      // and the handlers run whenever that comes.
      DialogHooks::openSaveConflict([] { Engine::Log::Info("[SaveManager] Save conflict resolved."); },
                         [] {  // quitting returns to the title screens
                           if (VantorGameManager* manager = VantorGameManager::VantorInstance()) manager->LoadTitleScreen();
                         });
    } else {
      Engine::Log::Warning("[SaveManager] The save is in conflict with the remote copy and no dialog can settle it.");
    }
  }
  EndSave();
  co_return result;
}

}  // namespace Vantor
