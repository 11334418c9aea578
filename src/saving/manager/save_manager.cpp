#include "saving/manager/save_manager.h"

#include <stdexcept>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/time.h"
#include "saving/storage_problems.h"

namespace Tessary {

namespace {
constexpr const char* LOG_CONTEXT = "SaveManager";
constexpr const char* DATA_FILE = SavePaths::DATA_FILE_NAME;
constexpr const char* META_FILE = SavePaths::META_FILE_NAME;

// Where a save writes a file before renaming it in place.
Engine::Files::Path NewFileOf(const Engine::Files::Path& file) {
  Engine::Files::Path path = file;
  // Appends to the file name itself, giving "data.json.new"; the / operator would add a folder
  // level instead.
  path += SaveManager::NEW_FILE_SUFFIX;
  return path;
}

// The class of the object a state is (a reference, so that typeid reads the object once).
std::type_index DynamicType(const BaseSaveState& state) { return std::type_index(typeid(state)); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// Two state texts hold the same state (as JSON, whatever the spacing the store returns it with).
bool SameState(const std::string& a, const std::string& b) {
  if (a == b) return true;
  nlohmann::json left = nlohmann::json::parse(a, nullptr, false), right = nlohmann::json::parse(b, nullptr, false);
  return !left.is_discarded() && !right.is_discarded() && left == right;
}

// The "playthroughId" of a state text; none when the text is blank, no JSON object, or has none.
std::optional<std::string> PlaythroughIdOf(const std::optional<std::string>& text) {
  // The blank test comes first because front() needs a text that is not empty.
  if (!text || IsBlank(*text) || text->front() != '{') return std::nullopt;
  // The last argument turns exceptions off: a syntax error gives a discarded value, tested on the
  // next line.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto it = json.find("playthroughId");
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// The pair of files a save replaces together, as kept in the pending file.
struct PendingWrite {
  std::string data;
  std::string meta;
  void Serialize(Serializer& s) {
    s.Field("data", data);
    s.Field("meta", meta);
  }
};

// error is taken by reference, so the text that the call in the first argument stores there is
// seen here whatever the order in which the arguments are evaluated.
void Require(bool ok, const std::string& what, const std::string& error) {
  if (!ok) throw std::runtime_error(what + ": " + error);
}
}  // namespace

// ---- results ----

std::string ISaveManager::LoadResult::ToString() const {
  auto raw = [](const std::optional<RawSaveState>& state) { return state ? state->ToString() : std::string(); };
  return "Success: " + std::string(Success ? "True" : "False") + ", Conflict: " + (Conflict ? "True" : "False") +
         ", RemoteState: " + raw(RemoteState) + ", LocalState: " + raw(LocalState) +
         ", StatusCode: " + std::to_string(StatusCode) + ", StatusMessage: " + StatusMessage.value_or("");
}

// ---- construction and paths ----

SaveManager::SaveManager(std::shared_ptr<IAuthService> authService, std::shared_ptr<IStateService> stateService,
                         std::shared_ptr<BaseSaveState> saveState,
                         std::shared_ptr<ILegacySaveStateDiskProvider> legacySaveStateDiskProvider)
    : stateService_(std::move(stateService)),
      authService_(std::move(authService)),
      legacySaveStateDiskProvider_(std::move(legacySaveStateDiskProvider)),
      gameStateType_(saveState ? DynamicType(*saveState) : std::type_index(typeid(void))),
      saveState_(std::move(saveState)) {
  // The checks run after the initializers, so they test the members, and gameStateType_ needs its
  // own null test. That type is taken before saveState is moved from, because gameStateType_ is
  // declared ahead of saveState_.
  if (!authService_) throw std::invalid_argument("authService");
  if (!stateService_) throw std::invalid_argument("stateService");
  if (!saveState_) throw std::invalid_argument("saveState");
  if (!legacySaveStateDiskProvider_)
    legacySaveStateDiskProvider_ = std::make_shared<DefaultLegacySaveStateDiskProvider>(authService_);
  // stopwatchStart_ begins at 0; without this the first recording would add the whole reading of
  // the monotonic clock as play time.
  ResetPlaytimeStopwatch();
  std::string error;
  // A failure is only logged here, since WriteToDisk creates the user's folder again and throws if
  // it cannot.
  if (!Engine::Files::CreateDirectories(SaveFolderPath(), &error))
    Engine::Log::Error("[SaveManager] The save folder could not be created: " + error, LOG_CONTEXT);
  saveState_->Reset();
}

Engine::Files::Path SaveManager::SaveFolderPath() { return SavePaths::SaveFolderPath(); }

Engine::Files::Path SaveManager::GetUserFolderPath() const {
  // The user id is asked for on every call, so a change of user moves all later reads and writes
  // to another folder.
  return SavePaths::UserFolderPath(authService_->UserId());
}

Engine::Files::Path SaveManager::GetSaveDataPath() const { return GetUserFolderPath() / DATA_FILE; }

Engine::Files::Path SaveManager::GetMetaDataPath() const { return GetUserFolderPath() / META_FILE; }

// ---- play time ----

double SaveManager::StopwatchSeconds() const { return Engine::Clock::Current().MonotonicSeconds() - stopwatchStart_; }

// Started at 100 s and called at 130 s, this adds 30 to TimePlayed and moves the start to 130, so
// no second is counted twice.
void SaveManager::RecordPlaytimeStopwatch() {
  saveState_->TimePlayed += StopwatchSeconds();
  ResetPlaytimeStopwatch();
}

void SaveManager::ResetPlaytimeStopwatch() { stopwatchStart_ = Engine::Clock::Current().MonotonicSeconds(); }

// ---- local files ----

void SaveManager::WriteToDisk(const std::string& state, int64_t serialNumber) { WriteFiles(state, serialNumber, false); }

void SaveManager::WriteFiles(const std::string& state, int64_t serialNumber, bool pendingRemote) {
  Engine::Files::Path folder = GetUserFolderPath();
  std::string error;
  Require(Engine::Files::CreateDirectories(folder, &error), "The save folder could not be created", error);

  LocalSaveMetadata meta;
  meta.SerialNumber = serialNumber;
  meta.Updated = Engine::DateTime::UtcNow().ToIsoString();
  if (pendingRemote) meta.PendingRemote = true;
  const Engine::Files::Path dataNew = NewFileOf(folder / DATA_FILE), metaNew = NewFileOf(folder / META_FILE);
  // "meta.json.new" is written only once "data.json.new" is on disk: a complete one means the save
  // can always be finished.
  Require(Engine::Files::WriteDurable(dataNew, state, &error), "data.json could not be written", error);
  Require(Engine::Files::WriteDurable(metaNew, Serializer::Write(meta), &error), "meta.json could not be written",
          error);
  Require(Engine::Files::Rename(dataNew, folder / DATA_FILE, &error), "data.json could not be replaced", error);
  Require(Engine::Files::Rename(metaNew, folder / META_FILE, &error), "meta.json could not be replaced", error);
  Require(Engine::Files::SyncFolder(folder, &error), "The save folder could not be flushed", error);
}

void SaveManager::MarkAccepted(int64_t serialNumber) {
  const Engine::Files::Path folder = GetUserFolderPath(), metaPath = folder / META_FILE;
  std::optional<std::string> text = Engine::Files::ReadAllText(metaPath);
  LocalSaveMetadata meta;
  if (!text || !Serializer::Read(*text, meta, SerializerOptions{{}, false, LOG_CONTEXT}) ||
      meta.SerialNumber != serialNumber || !meta.PendingRemote)
    return;  // the files hold another save by now, or none
  meta.PendingRemote.reset();
  std::string error;
  const Engine::Files::Path metaNew = NewFileOf(metaPath);
  if (!Engine::Files::WriteDurable(metaNew, Serializer::Write(meta), &error) ||
      !Engine::Files::Rename(metaNew, metaPath, &error) || !Engine::Files::SyncFolder(folder, &error)) {
    Engine::Files::Delete(metaNew);
    Engine::Log::Warning("[SaveManager] The accepted save could not be marked as online: " + error, LOG_CONTEXT);
  }
}

void SaveManager::FinishPendingWrite(const Engine::Files::Path& folder) {
  // Temporary files of writes that never finished are of no use.
  for (const auto& file : Engine::Files::ListFiles(folder))
    if (file.filename().string().find(".tmp-") != std::string::npos) Engine::Files::Delete(file);

  // A save that stopped after "meta.json.new" was complete is finished; an earlier stop left the old
  // files untouched, and its leftovers go.
  const Engine::Files::Path dataNew = NewFileOf(folder / DATA_FILE), metaNew = NewFileOf(folder / META_FILE);
  // Either leftover is enough to act on. A lone "data.json.new" has no metadata to read and is
  // dropped below; a lone "meta.json.new" means the data was already renamed.
  if (Engine::Files::IsFile(metaNew) || Engine::Files::IsFile(dataNew)) {
    std::optional<std::string> metaText = Engine::Files::ReadAllText(metaNew);
    LocalSaveMetadata meta;
    std::string error;
    // Being readable with a valid time is the proof that the metadata was written in full, and
    // therefore that the data before it was too.
    if (metaText && Serializer::Read(*metaText, meta, SerializerOptions{{}, false, LOG_CONTEXT}) &&
        Engine::DateTime::ParseIso(meta.Updated)) {
      // The file is absent when the save stopped between its two renames; data.json is then
      // already the new one.
      if (Engine::Files::IsFile(dataNew))
        Require(Engine::Files::Rename(dataNew, folder / DATA_FILE, &error), "data.json could not be replaced", error);
      Require(Engine::Files::Rename(metaNew, folder / META_FILE, &error), "meta.json could not be replaced", error);
      Engine::Log::Info("[SaveManager] Finished an interrupted save", LOG_CONTEXT);
    } else {
      // The old data.json and meta.json still belong together, so dropping both new files returns
      // to the previous save.
      Engine::Files::Delete(dataNew);
      Engine::Files::Delete(metaNew);
    }
    Engine::Files::SyncFolder(folder);
  }

  // This form holds both texts in one file, so they are written out from it rather than renamed.
  Engine::Files::Path pendingPath = folder / PENDING_FILE;
  if (!Engine::Files::IsFile(pendingPath)) return;
  std::string error;
  std::optional<std::string> text = Engine::Files::ReadAllText(pendingPath, &error);
  PendingWrite pending;
  if (!text || !Serializer::Read(*text, pending, SerializerOptions{{}, true, LOG_CONTEXT})) {
    Engine::Log::Warning("[SaveManager] An interrupted save could not be finished: " + pendingPath.string(),
                         LOG_CONTEXT);
    // The two save files are set aside along with the unreadable one, and LoadFromDisk then finds
    // no save.
    SetAside(folder, "the interrupted save could not be read");
    return;
  }
  Require(Engine::Files::WriteAllText(folder / DATA_FILE, pending.data, &error), "data.json could not be written",
          error);
  Require(Engine::Files::WriteAllText(folder / META_FILE, pending.meta, &error), "meta.json could not be written",
          error);
  // Deleted last: if the program stops during the two writes above, the next read repeats them
  // with the same texts.
  Engine::Files::Delete(pendingPath);
  Engine::Log::Info("[SaveManager] Finished an interrupted save", LOG_CONTEXT);
}

void SaveManager::SetAside(const Engine::Files::Path& folder, const std::string& reason) {
  // Renamed, never deleted: a damaged save may still be rescued by hand.
  std::string suffix = ".damaged-" + std::to_string(Engine::DateTime::UtcNow().UnixMilliseconds());
  // The files share one time suffix, which shows later that they belong together.
  for (const char* name : {DATA_FILE, META_FILE, PENDING_FILE}) {
    Engine::Files::Path file = folder / name;
    if (!Engine::Files::IsFile(file)) continue;
    Engine::Files::Path aside = file;
    aside += suffix;
    std::string error;
    // A failed rename does not end the loop, so the other files still get their turn and the load
    // can go on.
    if (Engine::Files::Rename(file, aside, &error))
      Engine::Log::Warning("[SaveManager] Local save kept aside as " + aside.string() + " (" + reason + ")",
                           LOG_CONTEXT);
    else
      Engine::Log::Error("[SaveManager] A damaged local save could not be moved aside: " + error, LOG_CONTEXT);
  }
}

RawSaveState SaveManager::LoadFromDisk() { return ReadLocal().raw; }

SaveManager::LocalCopy SaveManager::ReadLocal(bool takeLegacy) {
  if (std::optional<std::string> legacy = takeLegacy ? legacySaveStateDiskProvider_->Extract() : std::nullopt) {
    Engine::Log::Info("[SaveManager] Loaded legacy save from disk", LOG_CONTEXT);
    return {RawSaveState{0, *legacy, Engine::DateTime::UtcNow()}};
  }
  Engine::Files::Path folder = GetUserFolderPath();
  if (!Engine::Files::IsDirectory(folder)) return {RawSaveState{0, "", Engine::DateTime()}};
  FinishPendingWrite(folder);

  bool hasData = Engine::Files::IsFile(folder / DATA_FILE);
  bool hasMeta = Engine::Files::IsFile(folder / META_FILE);
  if (!hasData && !hasMeta) return {RawSaveState{0, "", Engine::DateTime()}};

  std::string error;
  std::optional<std::string> metaText = hasMeta ? Engine::Files::ReadAllText(folder / META_FILE, &error) : std::nullopt;
  std::optional<std::string> dataText = hasData ? Engine::Files::ReadAllText(folder / DATA_FILE, &error) : std::nullopt;
  LocalSaveMetadata meta;
  std::optional<Engine::DateTime> updated;
  std::string damage;
  if (!metaText)
    damage = hasMeta ? "meta.json cannot be read: " + error : "meta.json is missing";
  else if (!Serializer::Read(*metaText, meta, SerializerOptions{{}, true, LOG_CONTEXT}))
    damage = "meta.json is not a readable save record";
  else if (!(updated = Engine::DateTime::ParseIso(meta.Updated)))
    damage = "meta.json has no readable update time";
  else if (!dataText)
    damage = hasData ? "data.json cannot be read: " + error : "data.json is missing";
  else if (!IsBlank(*dataText) && !nlohmann::json::accept(*dataText))
    damage = "data.json is not JSON";
  if (!damage.empty()) {
    Engine::Log::Warning("[SaveManager] The local save of this user is damaged (" + damage +
                             "); loading as if there were none",
                         LOG_CONTEXT);
    SetAside(folder, damage);
    return {RawSaveState{0, "", Engine::DateTime()}};
  }
  return {RawSaveState{meta.SerialNumber, *dataText, updated->WithKind(Engine::DateTime::Kind::Utc)},
          meta.PendingRemote.value_or(false)};
}

bool SaveManager::ReadIntoState(const std::string& text) {
  std::shared_ptr<BaseSaveState> read = saveState_;
  Serializer::Read(text, read, SerializerOptions{{}, true, LOG_CONTEXT});
  if (read != saveState_) {
    // The text named another class: only the game's own save state (or a class derived from it) may
    // take the live state's place.
    if (SerializableTypes::IsInstanceOf(*read, gameStateType_)) {
      saveState_ = std::move(read);
    } else {
      const std::string* name = SerializableTypes::NameOf(DynamicType(*read));
      Engine::Log::Error("[SaveManager] The save names the class " + (name ? *name : std::string("?")) +
                             ", which is not this game's save state; it was not loaded",
                         LOG_CONTEXT);
    }
  }
  std::optional<std::string> problem = playableCheck_ ? playableCheck_(*saveState_) : std::nullopt;
  if (!problem) return true;
  Engine::Log::Warning("[SaveManager] The save cannot be played (" + *problem + "); starting afresh", LOG_CONTEXT);
  saveState_->Reset();
  return false;
}

void SaveManager::ReadLocalIntoState(const std::string& text) {
  if (ReadIntoState(text)) return;
  Engine::Files::Path folder = GetUserFolderPath();
  if (Engine::Files::IsDirectory(folder)) SetAside(folder, "the game cannot play it");
}

// ---- operations ----

template <typename T>
Engine::Task<T> SaveManager::RunInTurn(std::shared_ptr<Queue> queue, std::function<Engine::Task<T>()> operation) {
  // The first ticket is 0 and serving starts at 0, so a lone operation runs without waiting; one
  // holding ticket 1 waits until the first has raised serving to 1.
  const uint64_t ticket = queue->next++;
  if (queue->serving != ticket) {
    // A named wait holding a plain pointer: the frame keeps the queue alive while it waits.
    Queue* waiting = queue.get();
    Engine::Until turn([waiting, ticket] { return waiting->serving == ticket; });
    co_await turn;
  }
  std::optional<T> result;
  std::exception_ptr error;
  // The error is held back until serving has been raised. Leaving early would keep serving at this
  // ticket, and every later operation would wait forever.
  try {
    Engine::Task<T> task = operation();
    result.emplace(co_await task);
  } catch (...) {
    error = std::current_exception();
  }
  ++queue->serving;  // the next operation goes on however this one ended
  if (error) std::rethrow_exception(error);
  co_return std::move(*result);
}

Engine::Task<ISaveManager::LoadResult> SaveManager::Load() {
  // The lambda runs only when its turn has come, so LoadCR sees the files as the operations before
  // it left them.
  return RunInTurn<LoadResult>(queue_, [this] { return LoadCR(); });
}

Engine::Task<ISaveManager::LoadResult> SaveManager::LoadCR() {
  LocalCopy localCopy = ReadLocal();
  const RawSaveState& local = localCopy.raw;
  bool localPresent = !IsBlank(local.State);

  if (!authService_->IsLoggedIn()) {
    if (localPresent) ReadLocalIntoState(local.State);
    serialNumber_ = local.SerialNumber;
    lastFlushed_ = local.Updated;
    co_return LoadResult{true, false, std::nullopt, std::nullopt, 200, ""};
  }

  IStateService::LoadResult remote = co_await stateService_->Load();
  if (!remote.Success) co_return LoadResult{false, false, std::nullopt, std::nullopt, remote.StatusCode, remote.Message};
  if (remote.SerialNumber < 0 || remote.SerialNumber > MAX_SERIAL_NUMBER)
    throw std::out_of_range("The remote save has the serial number " + std::to_string(remote.SerialNumber) +
                            ", which no save can have");

  std::optional<std::string> remoteId = PlaythroughIdOf(remote.State);
  std::optional<std::string> localId = localPresent ? PlaythroughIdOf(local.State) : std::nullopt;
  serialNumber_ = remote.SerialNumber;

  // A device without a local copy has nothing to lose: the remote copy simply loads. A local save the
  // online store never accepted differs from an online copy of the same number (another device's).
  const bool unacceptedLocal = localPresent && localCopy.pendingRemote && remote.State && !IsBlank(*remote.State) &&
                               !SameState(*remote.State, local.State);
  if (localPresent && (remote.SerialNumber != local.SerialNumber || unacceptedLocal)) {
    if (remoteId == localId) {
      Engine::Log::Warning("[SaveManager] Save conflict detected while loading", LOG_CONTEXT);
      co_return LoadResult{false, true,
                           RawSaveState{remote.SerialNumber, remote.State.value_or(""), remote.Updated},
                           local, remote.StatusCode, remote.Message};
    }
    Engine::Log::Warning(
        "[SaveManager] Save conflict detected - auto discarding local file since playthrough ids also don't match",
        LOG_CONTEXT);
  }

  if (remote.State && !IsBlank(*remote.State)) {
    ReadIntoState(*remote.State);
    lastFlushed_ = remote.Updated;
  } else if (localPresent) {
    ReadLocalIntoState(local.State);
    lastFlushed_ = local.Updated;
  }
  co_return LoadResult{true, false, std::nullopt, std::nullopt, remote.StatusCode, remote.Message};
}

Engine::Task<ISaveManager::SaveResult> SaveManager::Save() {
  return RunInTurn<SaveResult>(queue_, [this] { return SaveCR(); });
}

Engine::Task<ISaveManager::SaveResult> SaveManager::SaveCR() {
  if (serialNumber_ == -1) throw NotSupportedError(LOAD_FIRST);
  if (serialNumber_ >= MAX_SERIAL_NUMBER) throw std::overflow_error(SERIALS_EXHAUSTED);
  RecordPlaytimeStopwatch();
  serialNumber_ += 1;
  const int64_t serial = serialNumber_;
  std::string text = Serializer::Write<BaseSaveState>(*saveState_);
  const bool loggedIn = authService_->IsLoggedIn();
  std::optional<std::string> localError;
  try {
    WriteFiles(text, serial, loggedIn);
    lastFlushed_ = Engine::DateTime::UtcNow();
  } catch (const std::exception& e) {
    // The game plays on; the player is told (StorageProblems) and the online copy is still saved.
    localError = e.what();
    Engine::Log::Error(std::string("[SaveManager] The save could not be written on this device: ") + e.what(),
                       LOG_CONTEXT);
    StorageProblems::Report(*localError);
  }
  const bool localOk = !localError;

  if (!loggedIn) co_return SaveResult{false, localOk, false, std::nullopt, std::nullopt, 0, localError};

  IStateService::SaveResult remote = co_await stateService_->Save(text, saveState_->Version(), serial);
  if (remote.Success && localOk) MarkAccepted(serial);
  if (remote.StatusCode != 409)
    co_return SaveResult{remote.Success, localOk, false, std::nullopt, std::nullopt, remote.StatusCode,
                         localOk ? remote.Message : localError};

  Engine::Log::Warning("[SaveManager] Conflict detected while saving", LOG_CONTEXT);
  IStateService::LoadResult stored = co_await stateService_->Load();
  co_return SaveResult{false,
                       localOk,
                       true,
                       RawSaveState{stored.SerialNumber, stored.State.value_or(""), stored.Updated},
                       RawSaveState{serial, text, Engine::DateTime::UtcNow()},
                       stored.StatusCode,
                       stored.Message};
}

Engine::Task<ISaveManager::SaveResult> SaveManager::StartNew() {
  return RunInTurn<SaveResult>(queue_, [this] { return StartNewCR(); });
}

Engine::Task<ISaveManager::SaveResult> SaveManager::StartNewCR() {
  // Checked before the reset, so a refused call does not wipe the live state.
  if (serialNumber_ == -1) throw NotSupportedError(LOAD_FIRST);
  saveState_->Reset();
  // Drops the time that ran before the reset; otherwise SaveCR would add it to the new
  // play-through.
  ResetPlaytimeStopwatch();
  // Calls SaveCR, not Save(): Save() would take a ticket behind this operation, which would then
  // wait for itself.
  co_return co_await SaveCR();
}

std::optional<RawSaveState> SaveManager::LocalCopyWithProgress() {
  RawSaveState local = ReadLocal(false).raw;
  if (IsBlank(local.State)) return std::nullopt;
  nlohmann::json json = nlohmann::json::parse(local.State, nullptr, false);
  auto played = json.is_object() ? json.find("hasPlayed") : json.end();
  if (!json.is_object() || played == json.end() || !played->is_boolean() || !played->get<bool>()) return std::nullopt;
  return local;
}

Engine::Task<ISaveManager::LoadResult> SaveManager::UseLocalCopy() {
  return RunInTurn<LoadResult>(queue_, [this] { return UseLocalCopyCR(); });
}

Engine::Task<ISaveManager::LoadResult> SaveManager::UseLocalCopyCR() {
  RawSaveState local = ReadLocal(false).raw;
  if (!IsBlank(local.State)) {
    ReadLocalIntoState(local.State);
    lastFlushed_ = local.Updated;
  }
  if (serialNumber_ == -1) serialNumber_ = local.SerialNumber;
  co_return LoadResult{true, false, std::nullopt, std::nullopt, 200, ""};
}

Engine::Task<ISaveManager::SaveResult> SaveManager::ResolveConflict(bool takeLocal) {
  return RunInTurn<SaveResult>(queue_, [this, takeLocal] { return ResolveConflictCR(takeLocal); });
}

Engine::Task<ISaveManager::SaveResult> SaveManager::ResolveConflictCR(bool takeLocal) {
  // The remote copy is needed for its serial number whichever side is taken, so a failed fetch
  // ends the call before anything changes.
  IStateService::LoadResult remote = co_await stateService_->Load();
  if (!remote.Success)
    co_return SaveResult{false, false, false, std::nullopt, std::nullopt, remote.StatusCode, remote.Message};
  RawSaveState local = LoadFromDisk();
  std::string text = takeLocal ? local.State : remote.State.value_or("");
  // If the chosen copy is blank, the live state stays as it is and is what gets saved.
  if (!IsBlank(text)) ReadIntoState(text);
  // SaveCR adds one to this: with the remote copy at 8, the settled state is saved as 9.
  serialNumber_ = remote.SerialNumber;
  co_return co_await SaveCR();
}

}  // namespace Tessary
