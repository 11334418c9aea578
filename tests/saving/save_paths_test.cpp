// The local save folders: one folder per user id, whatever the id holds.
#include <gtest/gtest.h>

#include "saving/save_paths.h"
#include "saving_test_support.h"

namespace SavingTest {
namespace {

namespace SavePaths = Tessary::SavePaths;

TEST(SavePaths, FilesLiveInTheUserFolderInsideSaveData) {
  // The expected paths below start at this temporary folder, so it has to be in place before the
  // first path is asked for.
  TempDataFolder folder;
  EXPECT_EQ(SavePaths::SaveFolderPath(), folder.Path() / "SaveData");
  // The id "-1" gets a folder of its own like any other id.
  EXPECT_EQ(SavePaths::UserFolderPath("-1"), folder.Path() / "SaveData" / "-1");
  EXPECT_EQ(SavePaths::SaveDataPath("42"), folder.Path() / "SaveData" / "42" / "data.json");
  EXPECT_EQ(SavePaths::MetaDataPath("42"), folder.Path() / "SaveData" / "42" / "meta.json");
}

TEST(SavePaths, UserIdsAreSanitizedToOneFolderName) {
  struct Case {
    std::string id;
    std::string folder;
  };
  // Letters, digits, "-" and "_" stay, and each other character becomes "_". In "../../etc" the
  // four dots and two slashes give six of them before "etc". An empty id still needs a folder
  // name, so it becomes "_". The entry with a zero byte passes its length, because the string
  // would otherwise end at "nul".
  const Case cases[] = {
      {"-1", "-1"},
      {"42", "42"},
      {"player_A-7", "player_A-7"},
      {"../../etc", "______etc"},
      {"/", "_"},
      {"a\\b", "a_b"},
      {"", "_"},
      {".", "_"},
      {"..", "__"},
      {"a b\tc\n", "a_b_c_"},
      {"Peña", "Pe_a"},         // one "_" per character, not per byte
      {"日本", "__"},
      {"bad\xff\xfe", "bad__"},  // bytes that are not UTF-8
      {"C:", "C_"},
      {std::string("nul\0x", 5), "nul_x"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavePaths::SanitizeUserId(c.id), c.folder) << c.id;
}

TEST(SavePaths, HostileIdsNeverLeaveTheSaveFolder) {
  TempDataFolder folder;
  // The long ids go past the name limit in different ways: plain letters, nothing but dots, and a
  // two-byte character in the middle of 402 bytes.
  const std::string ids[] = {"../x", "..", ".", "", "/etc/passwd", "..\\..\\x", std::string(300, 'a'), std::string(300, '.'),
                             std::string(200, 'a') + "é" + std::string(200, 'b')};
  for (const std::string& id : ids) {
    const auto path = SavePaths::UserFolderPath(id);
    // Comparing the parent catches both a step upwards and a separator left in the name, which
    // would put the folder one level deeper.
    EXPECT_EQ(path.parent_path(), SavePaths::SaveFolderPath()) << id;
    const std::string name = path.filename().string();
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
    // size() counts bytes, so the limit holds for the stored name and not for its visible
    // characters.
    EXPECT_LE(name.size(), SavePaths::MAX_FOLDER_NAME_LENGTH) << id;
    // The file system takes the folder and the save file in it.
    ASSERT_TRUE(Engine::Files::CreateDirectories(path)) << id;
    // The folder has to be created first, since the save file lies inside it.
    ASSERT_TRUE(Engine::Files::WriteAllText(SavePaths::SaveDataPath(id), "{}")) << id;
  }
}

// The two ids differ in their last character alone, number 301. Cutting them to the limit would
// give both users the same folder.
TEST(SavePaths, LongIdsStayApart) {
  const std::string a = std::string(300, 'a') + "1";
  const std::string b = std::string(300, 'a') + "2";
  EXPECT_NE(SavePaths::SanitizeUserId(a), SavePaths::SanitizeUserId(b));
  // The name must depend on nothing but the id, or a user's saves would not be found again.
  EXPECT_EQ(SavePaths::SanitizeUserId(a), SavePaths::SanitizeUserId(a));
  const std::string exact(255, 'z');  // at the limit: kept as it is
  EXPECT_EQ(SavePaths::SanitizeUserId(exact), exact);
}

}  // namespace
}  // namespace SavingTest
