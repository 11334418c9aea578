/*
 * Exercises the file helpers and the key-value store on real files in a temporary folder. Writes
 * must replace a file as a whole, even when the writer is killed, and failures come back as
 * results with a message instead of exceptions. An after-write hook reports changed paths, and the
 * store builds on the same idea of keeping its state in one file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/key_value_store.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own. The aliases Files and Store let two suites share it
// under separate names, which is why the code under test is always written as Engine::Files.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep runs in parallel apart; a leftover folder of the same
    // name is removed first.
    dir = fs::temp_directory_path() / ("vantor-engine-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

using Files = TempFolder;

TEST_F(Files, WriteReplacesWholeAndReadsBack) {
  auto file = dir / "data.json";
  ASSERT_TRUE(Engine::Files::WriteAllText(file, "first"));
  ASSERT_TRUE(Engine::Files::WriteAllText(file, "second, longer"));
  EXPECT_EQ(Engine::Files::ReadAllText(file).value(), "second, longer");
  EXPECT_EQ(Engine::Files::ListFiles(dir), std::vector<fs::path>{file});  // no temporary left behind
}

TEST_F(Files, ErrorsAreReportedNotThrown) {
  std::string error;
  EXPECT_FALSE(Engine::Files::ReadAllText(dir / "missing", &error).has_value());
  EXPECT_NE(error.find("missing"), std::string::npos);
  // The write does not create missing parent folders, it fails.
  EXPECT_FALSE(Engine::Files::WriteAllText(dir / "no-folder" / "x", "x", &error));
  EXPECT_TRUE(Engine::Files::ListFiles(dir / "no-folder").empty());
  // A folder where a file should be is an error with its reason, never an exception.
  fs::create_directories(dir / "catalogue.json");
  // Cleared so that a message from an earlier failure cannot satisfy the check below.
  error.clear();
  EXPECT_FALSE(Engine::Files::ReadAllText(dir / "catalogue.json", &error).has_value());
  EXPECT_NE(error.find("folder"), std::string::npos) << error;
}

TEST_F(Files, ReadsEmptyLargeAndUnsizedFilesWhole) {
  // 3145745 bytes, an odd size, so that a read in blocks ends on a partial one.
  const std::string large(3 * 1024 * 1024 + 17, 'x');
  ASSERT_TRUE(Engine::Files::WriteAllText(dir / "large", large));
  ASSERT_TRUE(Engine::Files::WriteAllText(dir / "empty", ""));
  EXPECT_EQ(Engine::Files::ReadAllText(dir / "large").value(), large);
  EXPECT_EQ(Engine::Files::ReadAllText(dir / "empty").value(), "");
  // Files of the kernel report no size; they are read to their end all the same.
  EXPECT_NE(Engine::Files::ReadAllText("/proc/self/status").value().find("Pid:"), std::string::npos);
}

TEST_F(Files, UnsyncedAndDurableWritesLeaveTheTextAndNoTemporary) {
  ASSERT_TRUE(Engine::Files::WriteAllTextUnsynced(dir / "journal.json", "events"));
  EXPECT_TRUE(Engine::Files::SyncFile(dir / "journal.json"));
  // The durable write goes to the very name it is given; moving the .new file into place is left
  // to the caller, as the rename case in the hook test does.
  ASSERT_TRUE(Engine::Files::WriteDurable(dir / "data.json.new", "state"));
  EXPECT_TRUE(Engine::Files::SyncFolder(dir));
  EXPECT_EQ(Engine::Files::ReadAllText(dir / "journal.json").value(), "events");
  EXPECT_EQ(Engine::Files::ReadAllText(dir / "data.json.new").value(), "state");
  // Exactly the two files written, so neither kind of write left a temporary behind.
  EXPECT_EQ(Engine::Files::ListFiles(dir).size(), 2u);
  std::string error;
  EXPECT_FALSE(Engine::Files::SyncFile(dir / "gone.json", &error));
  EXPECT_NE(error.find("gone.json"), std::string::npos);
}

TEST_F(Files, ListsByExtensionInNameOrder) {
  for (auto name : {"b.json", "a.json", "c.txt"}) Engine::Files::WriteAllText(dir / name, "x");
  // A folder whose name matches the extension must not be listed as a file.
  fs::create_directories(dir / "sub.json");
  EXPECT_EQ(Engine::Files::ListFiles(dir, ".json"), (std::vector<fs::path>{dir / "a.json", dir / "b.json"}));
}

// The after-write hook hears every change that happened, with the paths it touched, and nothing of
// what failed or changed nothing.
TEST_F(Files, AfterWriteHookHearsEachChangeAndNoFailure) {
  std::vector<fs::path> heard;
  Engine::Files::SetAfterWriteHook([&](const fs::path& changed) { heard.push_back(changed); });
  const fs::path missing = dir / "no-such-folder" / "x.json";
  // Each row holds an operation to run later, its expected result and the paths the hook should
  // hear. The rows run in order and build on each other: the durable write makes c.new for the
  // rename, and the first delete removes a.json, so the second succeeds with nothing to report.
  struct Case {
    const char* what;
    std::function<bool()> run;
    bool ok;
    std::vector<fs::path> heard;
  } cases[] = {
      {"atomic write", [&] { return Engine::Files::WriteAllText(dir / "a.json", "a"); }, true, {dir / "a.json"}},
      {"unsynced write", [&] { return Engine::Files::WriteAllTextUnsynced(dir / "b.json", "b"); }, true,
       {dir / "b.json"}},
      {"durable write", [&] { return Engine::Files::WriteDurable(dir / "c.new", "c"); }, true, {dir / "c.new"}},
      {"rename", [&] { return Engine::Files::Rename(dir / "c.new", dir / "c.json"); }, true,
       {dir / "c.new", dir / "c.json"}},
      {"delete", [&] { return Engine::Files::Delete(dir / "a.json"); }, true, {dir / "a.json"}},
      {"delete of nothing", [&] { return Engine::Files::Delete(dir / "a.json"); }, true, {}},
      {"failed write", [&] { return Engine::Files::WriteAllText(missing, "x"); }, false, {}},
      {"failed durable write", [&] { return Engine::Files::WriteDurable(missing, "x"); }, false, {}},
      {"failed rename", [&] { return Engine::Files::Rename(dir / "gone", dir / "d.json"); }, false, {}},
      {"flush", [&] { return Engine::Files::SyncFile(dir / "b.json") && Engine::Files::SyncFolder(dir); }, true, {}},
  };
  for (const auto& c : cases) {
    // Emptied before each row, so that only the paths of this operation are compared.
    heard.clear();
    EXPECT_EQ(c.run(), c.ok) << c.what;
    EXPECT_EQ(heard, c.heard) << c.what;
  }
  // The hook is static and refers to the local list, so it has to be removed before the test
  // returns.
  Engine::Files::SetAfterWriteHook(nullptr);
  heard.clear();
  ASSERT_TRUE(Engine::Files::WriteAllText(dir / "e.json", "e"));
  EXPECT_TRUE(heard.empty());  // removed
}

// A writer killed at any moment leaves the old or the new content, never a mix or a torn file.
TEST_F(Files, KilledWriterLeavesOldOrNewContent) {
  auto file = dir / "state.json";
  // The two texts differ in both letter and length, so a cut-off file or a mixture equals neither
  // of them.
  const std::string oldText(200000, 'o'), newText(300000, 'n');
  // Each round waits a little longer before the kill, from 200 to 3050 microseconds, to catch the
  // writer at different points.
  for (int attempt = 0; attempt < 20; ++attempt) {
    ASSERT_TRUE(Engine::Files::WriteAllText(file, oldText));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child must never leave this loop, or it would go on running the test program as a
      // second copy; only the kill ends it.
      for (;;) {
        Engine::Files::WriteAllText(file, newText);
        Engine::Files::WriteAllText(file, oldText);
      }
    }
    ::usleep(static_cast<useconds_t>(200 + attempt * 150));  // the child's progress, not test timing
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so nothing is writing any more while the file is read.
    auto text = Engine::Files::ReadAllText(file).value();
    EXPECT_TRUE(text == oldText || text == newText) << "torn file of " << text.size() << " bytes";
  }
}

using Store = TempFolder;

TEST_F(Store, KeepsValuesAcrossInstancesOnlyWhenSaved) {
  auto file = dir / "prefs.json";
  {
    // The inner block destroys the first store with a value set after Save; the second store then
    // shows that destruction does not save it.
    Engine::KeyValueStore store(file);
    store.SetString("_SAVEanon", "{\"a\":1}");
    store.SetInt("count", 3);
    store.SetFloat("volume", 0.5f);
    ASSERT_TRUE(store.Save());
    store.SetString("unsaved", "x");
  }
  Engine::KeyValueStore store(file);
  // The stored text is itself JSON with quotes, and must come back unchanged.
  EXPECT_EQ(store.GetString("_SAVEanon"), "{\"a\":1}");
  EXPECT_EQ(store.GetInt("count"), 3);
  EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(store.HasKey("unsaved"));
  EXPECT_EQ(store.GetInt("_SAVEanon", -1), -1);  // a value of another kind reads as the default
  store.DeleteKey("count");
  EXPECT_FALSE(store.HasKey("count"));
}

TEST_F(Store, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  auto file = dir / "prefs.json";
  Engine::Files::WriteAllText(file, "{not json");
  // Capturing starts before the store is built, so that a warning given during loading is not
  // missed.
  Engine::LogCapture log;
  Engine::KeyValueStore store(file);
  EXPECT_FALSE(store.HasKey("x"));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "could not be read"));
  // The unreadable content is kept under a new name and not thrown away.
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged"));
}

}  // namespace
