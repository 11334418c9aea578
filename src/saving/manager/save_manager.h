// The save manager: owns the one live save state and keeps it consistent with the current user's
// local files and the remote copy, numbering every save with a serial number the remote checks.
//
// Local files ("data.json" and "meta.json" in the user's folder) change together: a save writes both
// beside them as "data.json.new" and "meta.json.new" (each flushed to disk), renames them over the
// old ones and flushes the folder once; reading the folder first finishes a save whose "meta.json.new"
// is complete and drops the leftovers of one that is not, so it always holds the old or the new save.
// A save text is read only when its "__type" is the game's own save-state class or derived from it;
// another class is a read problem, logged, and leaves the state as it is.
// Serial numbers are 64-bit (written as JSON numbers); the last one a JSON number holds exactly,
// MAX_SERIAL_NUMBER, is never exceeded: a save beyond it fails with SERIALS_EXHAUSTED.
// A damaged local file is renamed aside (never deleted) and the load goes on as if there were none.
// A logged-in player's save is marked "pendingRemote" in "meta.json" until the online store accepts
// it: a local copy the store refused (or never answered for) is never taken as the online one, even
// when another device's save reached the same serial number; the load reports a conflict instead.
// A state read from a copy that the game cannot play (SetPlayableCheck names the problem) is not
// taken: the state is reset and a local copy is set aside as damaged, so the player starts afresh.
// A local write that fails (full disk, unwritable folder) does not fail the save: the result says
// LocalSuccess false with the reason, StorageProblems hears of it, and the online save goes on.
// Load, Save, StartNew and ResolveConflict run one at a time, in the order they were called, so two
// quick saves reach the remote store in serial-number order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/datetime.h"
#include "engine/files.h"
#include "engine/task.h"
#include "saving/auth_service.h"
#include "saving/base_save_state.h"
#include "saving/legacy_save_provider.h"
#include "saving/local_save_metadata.h"
#include "saving/manager/state_service.h"
#include "saving/raw_save_state.h"
#include "saving/save_paths.h"

namespace Tessary {

class ISaveManager {
 public:
  // Outcome of a load; on a conflict both copies come with it.
  struct LoadResult {
    bool Success = false;
    bool Conflict = false;
    std::optional<RawSaveState> RemoteState;
    std::optional<RawSaveState> LocalState;
    int StatusCode = 0;
    std::optional<std::string> StatusMessage;
    // "Success: {0}, Conflict: {1}, RemoteState: {2}, LocalState: {3}, StatusCode: {4}, StatusMessage: {5}"
    std::string ToString() const;
  };

  // Outcome of a save: locally written, remotely accepted, or in conflict with the remote copy.
  struct SaveResult {
    bool RemoteSuccess = false;
    bool LocalSuccess = false;
    bool Conflict = false;
    std::optional<RawSaveState> RemoteState;
    std::optional<RawSaveState> LocalState;
    int StatusCode = 0;
    std::optional<std::string> StatusMessage;
  };

  virtual ~ISaveManager() = default;
  virtual BaseSaveState& SaveState() = 0;            // the live state (a read may replace the object)
  virtual void RecordPlaytimeStopwatch() = 0;        // adds the time played since the last call to the state
  virtual void ResetPlaytimeStopwatch() = 0;         // forgets the time since the last call
  virtual Engine::Task<SaveResult> StartNew() = 0;   // a fresh play-through, saved at once
  virtual Engine::Task<SaveResult> Save() = 0;       // writes locally, then remotely for a logged-in user
  virtual Engine::Task<LoadResult> Load() = 0;       // reads the newest copy into the state
};

class SaveManager : public ISaveManager {
 public:
  static constexpr const char* LOAD_FIRST =
      "Load() must be called first in order to obtain the most recent serial number.";
  static constexpr const char* SERIALS_EXHAUSTED =
      "The save serial number cannot go higher; this save was not written.";
  static constexpr int64_t MAX_SERIAL_NUMBER = (int64_t{1} << 53) - 1;
  static constexpr const char* NEW_FILE_SUFFIX = ".new";  // a file of a save not yet renamed in place
  static constexpr const char* PENDING_FILE = "pending.json";  // an interrupted save of earlier builds

  // Creates the save folder and resets the state. Without a legacy provider, the default one over
  // the same account service is used.
  SaveManager(std::shared_ptr<IAuthService> authService, std::shared_ptr<IStateService> stateService,
              std::shared_ptr<BaseSaveState> saveState,
              std::shared_ptr<ILegacySaveStateDiskProvider> legacySaveStateDiskProvider = nullptr);

  BaseSaveState& SaveState() override { return *saveState_; }
  std::shared_ptr<BaseSaveState> SaveStatePtr() const { return saveState_; }
  void RecordPlaytimeStopwatch() override;
  void ResetPlaytimeStopwatch() override;
  Engine::Task<SaveResult> StartNew() override;
  Engine::Task<SaveResult> Save() override;
  Engine::Task<LoadResult> Load() override;
  // Settles a conflict: the local file's state (takeLocal) or the remote one, saved one above the
  // remote serial number.
  Engine::Task<SaveResult> ResolveConflict(bool takeLocal);

  // Going on offline: this device's copy of the current user's save when it has progress, and the
  // operation that reads it into the state (numbering the next save after it when nothing was
  // loaded yet), for when the online copy could not be loaded.
  std::optional<RawSaveState> LocalCopyWithProgress();
  Engine::Task<LoadResult> UseLocalCopy();

  // The game's check of a state just read: the reason it cannot be played, or none.
  using PlayableCheck = std::function<std::optional<std::string>(const BaseSaveState&)>;
  void SetPlayableCheck(PlayableCheck check) { playableCheck_ = std::move(check); }

  const Engine::DateTime& LastFlushed() const { return lastFlushed_; }
  int64_t SerialNumber() const { return serialNumber_; }
  bool HasLoaded() const { return serialNumber_ != -1; }

  static Engine::Files::Path SaveFolderPath();  // "SaveData" in the persistent data folder
  Engine::Files::Path GetUserFolderPath() const;
  Engine::Files::Path GetSaveDataPath() const;   // "data.json" of the current user
  Engine::Files::Path GetMetaDataPath() const;   // "meta.json" of the current user

  // Replaces the current user's two files with this state and serial number (throws when it cannot).
  void WriteToDisk(const std::string& state, int64_t serialNumber);
  // The legacy save if there is one (once), else the current user's files, else an empty copy.
  RawSaveState LoadFromDisk();

 private:
  struct Queue {
    uint64_t next = 0;     // ticket of the next operation called
    uint64_t serving = 0;  // ticket of the operation allowed to run
  };
  template <typename T>
  static Engine::Task<T> RunInTurn(std::shared_ptr<Queue> queue, std::function<Engine::Task<T>()> operation);
  Engine::Task<SaveResult> StartNewCR();
  Engine::Task<SaveResult> SaveCR();
  Engine::Task<LoadResult> LoadCR();
  Engine::Task<SaveResult> ResolveConflictCR(bool takeLocal);
  Engine::Task<LoadResult> UseLocalCopyCR();
  struct LocalCopy {
    RawSaveState raw;
    bool pendingRemote = false;  // the online store has not accepted it
  };
  LocalCopy ReadLocal(bool takeLegacy = true);  // takeLegacy: the legacy entry first (taken once)
  void WriteFiles(const std::string& state, int64_t serialNumber, bool pendingRemote);
  void MarkAccepted(int64_t serialNumber);  // drops "pendingRemote" from the meta file of that save
  // Reads a copy's text into the state; false (state reset) when the game cannot play what it read.
  bool ReadIntoState(const std::string& text);
  void ReadLocalIntoState(const std::string& text);  // ... and a local copy that cannot be played is set aside
  void FinishPendingWrite(const Engine::Files::Path& folder);
  void SetAside(const Engine::Files::Path& folder, const std::string& reason);
  double StopwatchSeconds() const;

  std::shared_ptr<IStateService> stateService_;
  std::shared_ptr<IAuthService> authService_;
  std::shared_ptr<ILegacySaveStateDiskProvider> legacySaveStateDiskProvider_;
  int64_t serialNumber_ = -1;
  std::type_index gameStateType_;  // the class of the state the manager was given
  std::shared_ptr<BaseSaveState> saveState_;
  Engine::DateTime lastFlushed_;
  double stopwatchStart_ = 0;  // monotonic seconds when the play-time stopwatch was last restarted
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  PlayableCheck playableCheck_;
};

}  // namespace Tessary
