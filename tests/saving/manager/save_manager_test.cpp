// The save manager over fake account and state services, with real files in a temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/key_value_store.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/wait.h"
#include "saving/manager/save_manager.h"
#include "saving/serializer.h"
#include "saving/storage_problems.h"
#include "services/services_test_support.h"

using namespace Tessary;
using ServicesTest::TestSaveState;

namespace {

// Builds a manager on fakes that the tests keep hold of, so changing the account or the remote
// store after construction changes what the next load or save meets. Member order matters: the
// folder exists before the legacy store that lives in it, and the manager comes last, so it is
// destroyed before the legacy store to which its provider holds a raw pointer.
class ServicesSaveManager : public ::testing::Test {
 protected:
  ServicesSaveManager() {
    legacyStore = std::make_unique<Engine::KeyValueStore>(folder.Path() / "prefs.json");
    manager = std::make_unique<SaveManager>(auth, remote, state,
                                            std::make_shared<DefaultLegacySaveStateDiskProvider>(auth, legacyStore.get()));
  }
  // Goes through the manager rather than the fixture's state member, because a load can put
  // another object in its place. The result is dereferenced unchecked, so the live state must be a
  // TestSaveState.
  TestSaveState& Game() { return *BaseSaveState::As<TestSaveState>(manager->SaveStatePtr()); }
  // A state text with that play-through id and progress, as a save writes it.
  std::string StateText(const Engine::Guid& id, int progress) {
    // A separate object keeps the live state untouched. Reset comes before the assignments so that
    // it cannot overwrite them. Equal arguments have to give equal texts, since
    // LoadPicksTheRightCopy builds the local text a second time to compare it.
    TestSaveState other;
    other.Reset();
    other.PlaythroughId = id;
    other.Progress = progress;
    return Serializer::Write<BaseSaveState>(other);
  }
  std::string ReadFile(const std::filesystem::path& path) { return Engine::Files::ReadAllText(path).value_or("<none>"); }
  int64_t MetaSerial() { return nlohmann::json::parse(ReadFile(manager->GetMetaDataPath()))["serialNumber"]; }

  Engine::Runtime runtime;
  ServicesTest::TempDataFolder folder;
  std::unique_ptr<Engine::KeyValueStore> legacyStore;
  std::shared_ptr<ServicesTest::FakeAuthService> auth = std::make_shared<ServicesTest::FakeAuthService>();
  std::shared_ptr<ServicesTest::FakeStateService> remote = std::make_shared<ServicesTest::FakeStateService>();
  std::shared_ptr<TestSaveState> state = std::make_shared<TestSaveState>();
  std::unique_ptr<SaveManager> manager;
};

// Without a logged-in user the manager works on local files alone: the remote save counter stays
// at 0 and the save reports status code 0 with no message, while LocalSuccess is still true.
TEST_F(ServicesSaveManager, AnonymousFirstLoadAndSave) {
  EXPECT_TRUE(Engine::Files::IsDirectory(SaveManager::SaveFolderPath()));
  EXPECT_FALSE(manager->HasLoaded());
  // Saving before any load has started is refused through the returned task: the call itself does
  // not throw, and the error appears when Result is asked for.
  auto early = manager->Save();
  ASSERT_TRUE(early.IsFaulted());
  EXPECT_THROW(early.Result(), NotSupportedError);

  Engine::Guid id = Game().PlaythroughId;
  ISaveManager::LoadResult load = runtime.RunUntilComplete(manager->Load());
  EXPECT_TRUE(load.Success);
  EXPECT_EQ(load.StatusCode, 200);
  EXPECT_EQ(manager->SerialNumber(), 0);
  // With no copy to read, the load succeeds and keeps the play-through that was already in memory.
  EXPECT_EQ(Game().PlaythroughId, id);

  Game().Progress = 4;
  ISaveManager::SaveResult save = runtime.RunUntilComplete(manager->Save());
  EXPECT_TRUE(save.LocalSuccess);
  EXPECT_FALSE(save.RemoteSuccess);
  EXPECT_EQ(save.StatusCode, 0);
  EXPECT_FALSE(save.StatusMessage);
  EXPECT_EQ(remote->saves, 0);
  EXPECT_EQ(manager->GetUserFolderPath(), SaveManager::SaveFolderPath() / "-1");
  // The load left serial 0, and a save writes the serial one higher.
  EXPECT_EQ(MetaSerial(), 1);
  EXPECT_EQ(ReadFile(manager->GetSaveDataPath()), Game().ToString());
  EXPECT_FALSE(Engine::Files::Exists(manager->GetUserFolderPath() / SaveManager::PENDING_FILE));
}

// Runs the choice between a local copy with serial 7 and a remote one. The local text carries
// progress 1 and the remote text progress 2, so the progress found after the load tells which was
// read. Only a remote copy that is ahead and shares the local play-through id makes a conflict; a
// differing id lets the remote win.
TEST_F(ServicesSaveManager, LoadPicksTheRightCopy) {
  Engine::Guid shared = Engine::Guid::NewGuid();
  struct Case {
    const char* name;
    int remoteSerial;
    bool remoteBlank;
    bool sameId;
    int expectedProgress;  // -1: a conflict, nothing read
    bool localCopy = true;
    bool remoteHasId = true;
  };
  for (const Case& c : {Case{"equal serials: remote read", 7, false, true, 2},
                        Case{"remote ahead, same play-through: conflict", 8, false, true, -1},
                        Case{"remote ahead, other play-through: remote wins", 8, false, false, 2},
                        Case{"remote empty: local read", 9, true, false, 1},
                        // A new device: no local copy, a remote text without a play-through id.
                        Case{"no local copy: remote read, never a conflict", 8, false, false, 2, false, false}}) {
    SCOPED_TRACE(c.name);
    auth->userId = "7";
    // The cases share one fixture and one user folder, so each must set up or remove the local
    // copy itself instead of relying on what the case before left.
    if (c.localCopy) manager->WriteToDisk(StateText(shared, 1), 7);
    else std::filesystem::remove_all(manager->GetUserFolderPath());
    remote->state = c.remoteBlank ? "" : StateText(c.sameId ? shared : Engine::Guid::NewGuid(), 2);
    if (!c.remoteHasId) {
      // The id is cut out of the finished text because StateText always writes one.
      nlohmann::ordered_json text = nlohmann::ordered_json::parse(*remote->state);
      text.erase("playthroughId");
      remote->state = text.dump();
    }
    remote->serialNumber = c.remoteSerial;
    // Neither copy has progress 0, so a 0 after the load means that no text was read, as the
    // conflict case expects.
    Game().Progress = 0;

    Engine::LogCapture log;
    ISaveManager::LoadResult load = runtime.RunUntilComplete(manager->Load());
    // The manager takes over the remote serial whichever copy is read, even in a conflict. With an
    // empty remote at 9 and local files at 7 it holds 9, so the next save is numbered above what
    // the remote already has.
    EXPECT_EQ(manager->SerialNumber(), c.remoteSerial);
    if (c.expectedProgress == -1) {
      EXPECT_FALSE(load.Success);
      EXPECT_TRUE(load.Conflict);
      ASSERT_TRUE(load.RemoteState && load.LocalState);
      EXPECT_EQ(load.RemoteState->SerialNumber, 8);
      EXPECT_EQ(load.RemoteState->State, *remote->state);
      EXPECT_EQ(load.LocalState->SerialNumber, 7);
      EXPECT_EQ(load.LocalState->State, StateText(shared, 1));
      EXPECT_EQ(Game().Progress, 0);
      EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "[SaveManager] Save conflict detected while loading"));
    } else {
      EXPECT_TRUE(load.Success);
      EXPECT_FALSE(load.Conflict);
      EXPECT_EQ(Game().Progress, c.expectedProgress);
    }
    if (c.expectedProgress == 2) {
      EXPECT_EQ(manager->LastFlushed(), remote->updated);
    }
    // This picks out the case where the remote wins over a local copy of another play-through. The
    // local copy is passed over in memory, but its meta file still says 7.
    if (c.remoteSerial == 8 && !c.sameId && c.localCopy) {
      EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "auto discarding local file"));
      EXPECT_EQ(MetaSerial(), 7);  // the local files stay until the next save
    }
  }
}

// A load that cannot reach the remote store does not fall back to local files. The serial stays at
// -1, its value before a successful load, and HasLoaded stays false.
TEST_F(ServicesSaveManager, FailedRemoteLoadChangesNothing) {
  auth->userId = "7";
  remote->online = false;
  ISaveManager::LoadResult load = runtime.RunUntilComplete(manager->Load());
  EXPECT_FALSE(load.Success);
  EXPECT_FALSE(load.Conflict);
  EXPECT_EQ(load.StatusCode, 0);
  EXPECT_EQ(manager->SerialNumber(), -1);
  EXPECT_FALSE(manager->HasLoaded());
}

// Follows the serials through a conflict: the first save makes 1, the other device stores 2, and
// this device then tries to store 2 as well. The local files are written in spite of the conflict,
// so both copies carry serial 2 and either can be chosen afterwards.
TEST_F(ServicesSaveManager, ConflictOnSaveAndItsResolution) {
  auth->userId = "7";
  runtime.RunUntilComplete(manager->Load());
  Game().Progress = 1;
  EXPECT_TRUE(runtime.RunUntilComplete(manager->Save()).RemoteSuccess);  // serial 1

  // Another device saves serial 2 in between.
  std::string otherDevice = StateText(Game().PlaythroughId, 5);
  remote->state = otherDevice;
  remote->serialNumber = 2;
  Game().Progress = 3;
  ISaveManager::SaveResult save = runtime.RunUntilComplete(manager->Save());
  EXPECT_TRUE(save.Conflict);
  EXPECT_FALSE(save.RemoteSuccess);
  EXPECT_TRUE(save.LocalSuccess);
  ASSERT_TRUE(save.RemoteState && save.LocalState);
  EXPECT_EQ(save.RemoteState->SerialNumber, 2);
  EXPECT_EQ(save.RemoteState->State, otherDevice);
  EXPECT_EQ(save.LocalState->SerialNumber, 2);
  EXPECT_EQ(save.LocalState->State, Game().ToString());
  EXPECT_EQ(MetaSerial(), 2);
  EXPECT_EQ(ReadFile(manager->GetSaveDataPath()), Game().ToString());

  // Keeping the local copy re-reads the local file, not the state in memory.
  Game().Progress = 99;
  // The kept copy is saved again above the remote's serial, 2 + 1 = 3. Progress 3 comes from the
  // file; 99 would mean that unsaved memory had been sent.
  ISaveManager::SaveResult local = runtime.RunUntilComplete(manager->ResolveConflict(true));
  EXPECT_TRUE(local.RemoteSuccess);
  EXPECT_EQ(Game().Progress, 3);
  EXPECT_EQ(remote->serialNumber, 3);
  EXPECT_EQ(manager->SerialNumber(), 3);

  // Taking the remote copy reads the remote text.
  remote->state = otherDevice;
  remote->serialNumber = 6;
  // The new serial follows the remote's current number, not the manager's own 3: 6 + 1 = 7. The
  // chosen text is also written to the local files under that number.
  ISaveManager::SaveResult taken = runtime.RunUntilComplete(manager->ResolveConflict(false));
  EXPECT_TRUE(taken.RemoteSuccess);
  EXPECT_EQ(Game().Progress, 5);
  EXPECT_EQ(remote->serialNumber, 7);
  EXPECT_EQ(MetaSerial(), 7);

  remote->online = false;
  // Resolving needs the remote store even when the local copy is kept. Offline, both results are
  // false and the serial stays at 7.
  ISaveManager::SaveResult offline = runtime.RunUntilComplete(manager->ResolveConflict(true));
  EXPECT_FALSE(offline.RemoteSuccess);
  EXPECT_FALSE(offline.LocalSuccess);
  EXPECT_EQ(manager->SerialNumber(), 7);
}

// Another device's save took the serial number this device's refused save also carries: the next
// load must not take the online copy as this device's, but ask which one to keep.
TEST_F(ServicesSaveManager, ARefusedSaveIsNeverTakenAsInSyncWithTheOnlineCopy) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "refused with 409" : "never answered");
    auth->userId = "7";
    remote->online = true;
    remote->state.reset();
    remote->serialNumber = 0;
    runtime.RunUntilComplete(manager->Load());
    ASSERT_TRUE(runtime.RunUntilComplete(manager->Save()).RemoteSuccess);  // both copies at 1
    if (online) {
      remote->state = StateText(Game().PlaythroughId, 5);  // the other device saves 2 first
      remote->serialNumber = 2;
    } else {
      remote->online = false;
    }
    Game().Progress = 3;
    ISaveManager::SaveResult refused = runtime.RunUntilComplete(manager->Save());  // this device's 2
    EXPECT_FALSE(refused.RemoteSuccess);
    EXPECT_TRUE(refused.LocalSuccess);
    if (!online) {  // the other device's 2 arrives once this one is offline
      remote->online = true;
      remote->state = StateText(Game().PlaythroughId, 5);
      remote->serialNumber = 2;
    }

    ISaveManager::LoadResult load = runtime.RunUntilComplete(manager->Load());
    EXPECT_TRUE(load.Conflict);
    ASSERT_TRUE(load.LocalState);
    EXPECT_NE(load.LocalState->State.find("\"progress\":3"), std::string::npos) << load.LocalState->State;
    ISaveManager::SaveResult kept = runtime.RunUntilComplete(manager->ResolveConflict(true));
    EXPECT_TRUE(kept.RemoteSuccess);
    EXPECT_EQ(Game().Progress, 3);
    // Accepted now: the copies are in sync again and load without a question.
    ISaveManager::LoadResult again = runtime.RunUntilComplete(manager->Load());
    EXPECT_TRUE(again.Success);
    EXPECT_FALSE(again.Conflict);
  }
}

// A data folder that cannot be written fails no save: the result says so, and the reason is heard.
TEST_F(ServicesSaveManager, AnUnwritableSaveFolderFailsOnlyTheLocalCopy) {
  runtime.RunUntilComplete(manager->Load());
  std::filesystem::remove_all(manager->GetUserFolderPath());
  ASSERT_TRUE(Engine::Files::WriteAllText(manager->GetUserFolderPath(), "a file where the folder goes"));
  std::vector<StorageProblem> heard;
  Engine::Subscription listening = StorageProblems::OnWriteFailed().Scoped([&](const StorageProblem& p) { heard.push_back(p); });

  auto anonymous = manager->StartNew();
  ISaveManager::SaveResult save = runtime.RunUntilComplete(anonymous);
  EXPECT_FALSE(anonymous.IsFaulted());
  EXPECT_FALSE(save.LocalSuccess);
  ASSERT_TRUE(save.StatusMessage);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].kind, StorageProblemKind::NotAFolder);

  auth->userId = "7";  // a logged-in player's save still reaches the online store
  std::filesystem::create_directories(manager->GetUserFolderPath().parent_path());
  ASSERT_TRUE(Engine::Files::WriteAllText(manager->GetUserFolderPath(), "a file where the folder goes"));
  runtime.RunUntilComplete(manager->Load());
  ISaveManager::SaveResult online = runtime.RunUntilComplete(manager->Save());
  EXPECT_FALSE(online.LocalSuccess);
  EXPECT_TRUE(online.RemoteSuccess);
  EXPECT_EQ(remote->state, Game().ToString());
}

TEST(StorageProblemKinds, TheSystemsErrorTextsAreTold) {
  struct Case {
    int code;
    StorageProblemKind kind;
  };
  for (const Case& c : {Case{ENOSPC, StorageProblemKind::DiskFull}, Case{EROFS, StorageProblemKind::NotAllowed},
                        Case{EACCES, StorageProblemKind::NotAllowed}, Case{ENOTDIR, StorageProblemKind::NotAFolder},
                        Case{EIO, StorageProblemKind::Other}}) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(StorageProblems::Classify(std::string("cannot write /x/data.json.new: ") + std::strerror(c.code)), c.kind);
  }
}

// The old entry counts as serial 0, so the first save to files gets serial 1. The load takes the
// entry out of the store, and the save then puts the same state into the user folder.
TEST_F(ServicesSaveManager, LegacyEntryIsLoadedOnceAndSavedToFiles) {
  legacyStore->SetString("_SAVEanon", StateText(Engine::Guid::NewGuid(), 6));
  Engine::LogCapture log;
  runtime.RunUntilComplete(manager->Load());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "[SaveManager] Loaded legacy save from disk"));
  EXPECT_EQ(manager->SerialNumber(), 0);
  EXPECT_EQ(Game().Progress, 6);
  EXPECT_FALSE(legacyStore->HasKey("_SAVEanon"));
  runtime.RunUntilComplete(manager->Save());
  EXPECT_EQ(MetaSerial(), 1);
  EXPECT_EQ(manager->LoadFromDisk().State, Game().ToString());
}

// Play time is added to the state when it is saved: two seconds of running show up after Save. The
// further second before StartNew belongs to the old play-through and must not appear in the new
// one. StartNew also saves, which takes the serial from 1 to 2.
TEST_F(ServicesSaveManager, StartNewBeginsAFreshPlaythroughAndPlaytimeCounts) {
  EXPECT_TRUE(manager->StartNew().IsFaulted());
  runtime.RunUntilComplete(manager->Load());
  runtime.RunFor(2.0);
  runtime.RunUntilComplete(manager->Save());
  EXPECT_NEAR(Game().TimePlayed, 2.0, 0.1);

  Engine::Guid before = Game().PlaythroughId;
  Game().Progress = 8;
  runtime.RunFor(1.0);
  runtime.RunUntilComplete(manager->StartNew());
  EXPECT_NE(Game().PlaythroughId, before);
  EXPECT_EQ(Game().Progress, 0);
  EXPECT_NEAR(Game().TimePlayed, 0.0, 0.05);
  EXPECT_EQ(MetaSerial(), 2);
}

// Data and meta only count as a pair. When one is missing or unreadable, the other is set aside
// too, even if it is intact, and the load goes on as if there were no save.
TEST_F(ServicesSaveManager, DamagedLocalFilesAreKeptAsideAndTheLoadGoesOn) {
  struct Case {
    const char* name;
    std::optional<std::string> data;  // none: the file is missing
    std::optional<std::string> meta;
  };
  std::string goodMeta = R"({"__serializerVersion":2,"serialNumber":4,"updated":"2026-01-01T00:00:00.000Z"})";
  std::string goodData = StateText(Engine::Guid::NewGuid(), 2);
  for (const Case& c : {Case{"meta not JSON", goodData, "{\"serialNum"}, Case{"meta without serial", goodData, "{}"},
                        Case{"meta with a bad time", goodData, R"({"serialNumber":4,"updated":"yesterday"})"},
                        Case{"data truncated", goodData.substr(0, 20), goodMeta},
                        Case{"data missing", std::nullopt, goodMeta}, Case{"meta missing", goodData, std::nullopt}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::path user = manager->GetUserFolderPath();
    // Files set aside in the case before would otherwise be included in the count below.
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    if (c.data) Engine::Files::WriteAllText(user / "data.json", *c.data);
    if (c.meta) Engine::Files::WriteAllText(user / "meta.json", *c.meta);

    Engine::LogCapture log;
    // The intact data text holds progress 2, so a 0 after the load shows that it was not read
    // without a valid partner.
    Game().Progress = 0;
    ISaveManager::LoadResult load = runtime.RunUntilComplete(manager->Load());
    EXPECT_TRUE(load.Success);
    EXPECT_EQ(manager->SerialNumber(), 0);
    EXPECT_EQ(Game().Progress, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "kept aside"));
    // Nothing is lost: every file that was there is still there under another name.
    std::vector<std::filesystem::path> files = Engine::Files::ListFiles(user);
    // Counts the files this case wrote: two when both were given, one for "data missing" or "meta
    // missing". The name check below then shows that none kept its original name.
    EXPECT_EQ(files.size(), size_t(c.data.has_value()) + size_t(c.meta.has_value()));
    for (const auto& file : files) EXPECT_NE(file.filename().string().find(".damaged-"), std::string::npos);

    // The set-aside files do not block saving, and numbering starts over: the damaged pair's
    // serial 4 is ignored and the new meta file says 1.
    EXPECT_TRUE(runtime.RunUntilComplete(manager->Save()).LocalSuccess);
    EXPECT_EQ(MetaSerial(), 1);
  }
}

// A complete meta.json.new decides the outcome: with it the new save is finished, and without it
// the old pair stands. The data may already have been renamed by then, in which case data.json is
// new while meta.json still holds the old serial 3.
TEST_F(ServicesSaveManager, AnInterruptedSaveIsFinishedOnTheNextRead) {
  const std::string oldData = StateText(Engine::Guid::NewGuid(), 1);
  const std::string newData = StateText(Engine::Guid::NewGuid(), 2);
  const std::string newMeta = R"({"__serializerVersion":2,"serialNumber":4,"updated":"2026-01-01T00:00:01.000Z"})";
  struct Case {
    const char* name;
    std::map<std::string, std::string> left;  // files the stopped save left, over the old pair
    bool finished;                             // the new save is what the folder holds afterwards
  };
  // The pending file carries both texts as strings inside one JSON object, so that file alone is
  // enough to complete the save.
  nlohmann::ordered_json pending = {{"__serializerVersion", 2}, {"data", newData}, {"meta", newMeta}};
  for (const Case& c : {
           Case{"pending file of earlier builds", {{"pending.json", pending.dump()}, {"data.json", newData}}, true},
           Case{"both new files complete", {{"data.json.new", newData}, {"meta.json.new", newMeta}}, true},
           Case{"data renamed, meta not yet", {{"data.json", newData}, {"meta.json.new", newMeta}}, true},
           Case{"meta half written", {{"data.json.new", newData}, {"meta.json.new", newMeta.substr(0, 30)}}, false},
           Case{"only the data written", {{"data.json.new", newData.substr(0, 50)}}, false},
       }) {
    SCOPED_TRACE(c.name);
    // Restores a whole old pair with serial 3 before the leftovers are laid over it. The new meta
    // has serial 4, so the number shows which save was kept.
    manager->WriteToDisk(oldData, 3);
    std::filesystem::path user = manager->GetUserFolderPath();
    for (const auto& [name, text] : c.left) Engine::Files::WriteAllText(user / name, text);
    // A half-written temporary file is added in every case; it must be gone after the read whether
    // or not the save is finished.
    Engine::Files::WriteAllText(user / "meta.json.tmp-1234abcd", "{");

    RawSaveState local = manager->LoadFromDisk();
    EXPECT_EQ(local.SerialNumber, c.finished ? 4 : 3);
    EXPECT_EQ(local.State, c.finished ? newData : oldData);
    EXPECT_EQ(Engine::Files::ListFiles(user).size(), 2u);  // data.json and meta.json only
  }
}

// Starts from 2147483647, where a 32-bit counter would overflow, and expects 2147483648 in the
// remote store, in the meta file and after reading back.
TEST_F(ServicesSaveManager, SerialNumbersGoPastTheLargest32BitNumber) {
  auth->userId = "7";
  remote->state = StateText(Engine::Guid::NewGuid(), 2);
  remote->serialNumber = std::numeric_limits<int32_t>::max();
  // Local and remote get the same serial, so the load reads the remote copy without a conflict.
  manager->WriteToDisk(*remote->state, std::numeric_limits<int32_t>::max());
  ASSERT_TRUE(runtime.RunUntilComplete(manager->Load()).Success);
  ISaveManager::SaveResult save = runtime.RunUntilComplete(manager->Save());
  EXPECT_TRUE(save.RemoteSuccess);
  const int64_t next = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  EXPECT_EQ(remote->serialNumber, next);
  EXPECT_EQ(MetaSerial(), next);  // a plain JSON number
  EXPECT_EQ(manager->LoadFromDisk().SerialNumber, next);

  // The last serial a JSON number holds exactly is never passed: the save fails and writes nothing.
  manager->WriteToDisk(*remote->state, SaveManager::MAX_SERIAL_NUMBER);
  remote->serialNumber = SaveManager::MAX_SERIAL_NUMBER;
  ASSERT_TRUE(runtime.RunUntilComplete(manager->Load()).Success);
  auto refused = manager->Save();
  runtime.RunUntil([&] { return refused.IsCompleted(); });
  ASSERT_TRUE(refused.IsFaulted());
  EXPECT_THROW(refused.Result(), std::overflow_error);
  // The meta file also held this value before the attempt, so an unchanged number shows that the
  // refused save did not reach it.
  EXPECT_EQ(MetaSerial(), SaveManager::MAX_SERIAL_NUMBER);
}

// Another registered class that a save text could name.
class ForeignState : public BaseSaveState {
 protected:
  void OnSerialize(Serializer&) override {}
  void OnReset() override {}
};
// Registration makes the name known to the serializer, so the refusal tested below is about the
// class and not about an unknown name.
TESSARY_REGISTER_SERIALIZABLE(ForeignState, "Tests.ForeignState");
// A class derived from the game's own save state.
class LaterGameState : public TestSaveState {};
TESSARY_REGISTER_SERIALIZABLE(LaterGameState, "Tests.LaterGameState");

// A save text names its class, and reading can create an object of that class. The manager must
// accept only the game's state class or one derived from it, or the live state would turn into
// something the game cannot use.
TEST_F(ServicesSaveManager, OnlyTheGamesOwnSaveStateClassIsRead) {
  ASSERT_TRUE(runtime.RunUntilComplete(manager->Load()).Success);
  Game().Progress = 5;
  const Engine::Guid id = Game().PlaythroughId;
  // Writing through the base type still records the actual class, which is how the name
  // Tests.ForeignState gets into the file.
  auto textOf = [](BaseSaveState&& state) {
    state.Reset();
    return Serializer::Write<BaseSaveState>(state);
  };
  manager->WriteToDisk(textOf(ForeignState()), 1);
  Engine::LogCapture log;
  // The load reports success although the text is refused; the refusal shows only in the error log
  // and in the unchanged state.
  ASSERT_TRUE(runtime.RunUntilComplete(manager->Load()).Success);
  // This has to stop the test on failure, because Game() in the next lines would dereference a
  // null pointer.
  ASSERT_NE(BaseSaveState::As<TestSaveState>(manager->SaveStatePtr()), nullptr) << "the live state was replaced";
  EXPECT_EQ(Game().Progress, 5);
  EXPECT_EQ(Game().PlaythroughId, id);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tests.ForeignState, which is not this game's save state"));

  // A class derived from the game's state is the game's state too.
  manager->WriteToDisk(textOf(LaterGameState()), 2);
  ASSERT_TRUE(runtime.RunUntilComplete(manager->Load()).Success);
  // The live object itself is now a LaterGameState, so a load may replace the object and not just
  // its fields. References taken before a load should not be kept.
  EXPECT_NE(dynamic_cast<LaterGameState*>(&manager->SaveState()), nullptr);
}

// A remote store whose answers take longer for lower serial numbers, as a slow first upload would.
class SlowFirstStateService : public ServicesTest::FakeStateService {
 public:
  // The work is handed to a coroutine that takes the text by value, since a reference to the
  // caller's string might not outlive the frames spent waiting.
  Engine::Task<SaveResult> Save(const std::string& saveData, int32_t version, int64_t serialVersion) override {
    return Later(this, saveData, version, serialVersion);
  }
  static Engine::Task<SaveResult> Later(SlowFirstStateService* self, std::string data, int32_t version, int64_t serial) {
    // Serial 1 waits 9 frames, serial 2 waits 8 and serial 3 waits 7. Uploads sent side by side
    // would therefore arrive in reverse order.
    for (int frame = 0; frame < 10 - serial; ++frame) co_await Engine::NextFrame();
    // The qualified name calls the base version directly; a virtual call would come back here and
    // never end.
    co_return co_await self->FakeStateService::Save(data, version, serial);
  }
};

// Starts a load, two saves and a new play-through without waiting in between. The calls are
// accepted while the load is still running, and each must wait its turn: if serial 3 reached the
// remote first, serial 1 would meet a higher number there.
TEST_F(ServicesSaveManager, QuickSavesReachTheRemoteInOrder) {
  auto slow = std::make_shared<SlowFirstStateService>();
  SaveManager saves(auth, slow, std::make_shared<TestSaveState>());
  auth->userId = "7";
  auto load = saves.Load();
  auto first = saves.Save();
  auto second = saves.Save();
  auto third = saves.StartNew();
  // Waiting for the last call is enough only because the calls run in order; the results of the
  // earlier ones are read straight afterwards.
  runtime.RunUntil([&] { return third.IsCompleted(); });
  EXPECT_TRUE(load.Result().Success);
  for (const auto* task : {&first, &second, &third}) {
    EXPECT_TRUE(task->Result().RemoteSuccess);
    EXPECT_FALSE(task->Result().Conflict);
  }
  EXPECT_EQ(slow->serialNumber, 3);
  EXPECT_EQ(saves.SerialNumber(), 3);
}

// Whatever the id contains, it must become exactly one folder directly below the save folder. An
// empty id used as it is would give the save folder itself, and ".." the folder above it; the
// comparison of parent folders catches both.
TEST_F(ServicesSaveManager, HostileUserIdsStayInsideTheSaveFolder) {
  std::filesystem::path saveFolder = std::filesystem::weakly_canonical(SaveManager::SaveFolderPath());
  // The list also covers an id of 5000 characters, longer than common file systems allow for a
  // name, and one that begins with a NUL, which needs the explicit length 2 because the literal
  // would otherwise end at once.
  for (std::string id : {std::string("../"), std::string("/"), std::string(""), std::string(".."),
                         std::string("../../etc/passwd"), std::string("ünïcødé/名前"), std::string(5000, 'x'),
                         std::string("a\\b"), std::string("\0x", 2)}) {
    auth->userId = id;
    manager->WriteToDisk("{}", 1);
    std::filesystem::path user = std::filesystem::weakly_canonical(manager->GetUserFolderPath());
    EXPECT_EQ(user.parent_path(), saveFolder) << id.substr(0, 40);
    EXPECT_EQ(ReadFile(manager->GetSaveDataPath()), "{}");
  }
  // Nothing was written anywhere but in user folders of the save folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    if (!entry.is_regular_file()) continue;
    std::filesystem::path relative = std::filesystem::relative(entry.path(), folder.Path());
    // Calling rfind with position 0 tests only for a prefix. The one file allowed outside SaveData
    // is prefs.json, which belongs to the fixture's legacy store.
    EXPECT_TRUE(relative.string().rfind("SaveData/", 0) == 0 || relative == "prefs.json") << relative;
  }
}

}  // namespace
