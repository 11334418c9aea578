// Vantor::SaveManager: the game's save wrapper around the core save manager (Services::SaveManager).
//
// Every save raises OnSaveBegin and, whatever happens, OnSaveEnd. A conflict with the remote copy
// opens the overwrite-or-quit dialog (DialogHooks::openSaveConflict); quitting returns to the title. A failed
// local write is logged as an error; an exception is logged and ends the task with it.
#pragma once

#include "engine/event.h"
#include "engine/task.h"
#include "saving/manager/save_manager.h"

namespace Vantor {

class SaveManager final {
 public:
  SaveManager() = delete;

  static inline Engine::Event<> OnSaveBegin;
  static inline Engine::Event<> OnSaveEnd;

  static void SaveGame();  // logs "ATTEMPTING SAVE." and starts SaveGameAsync without waiting
  static Engine::Task<Tessary::ISaveManager::SaveResult> SaveGameAsync();
};

}  // namespace Vantor
