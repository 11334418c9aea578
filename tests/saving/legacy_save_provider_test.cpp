// The one-time hand-over of a save that older builds kept in the key-value store.
#include <gtest/gtest.h>

#include "engine/key_value_store.h"
#include "saving/legacy_save_provider.h"
#include "saving_test_support.h"
#include "fake_account.h"

namespace SavingTest {
namespace {

using Tessary::DefaultLegacySaveStateDiskProvider;

// The key is worked out at each call, not when the provider is built: one provider first answers
// for the anonymous player and then for user 42, after the fake account has logged in.
TEST(LegacySaveProvider, TheKeyNamesTheLoggedInUserOrAnon) {
  auto auth = std::make_shared<TestSupport::FakeAccount>();
  DefaultLegacySaveStateDiskProvider provider(auth);
  EXPECT_EQ(provider.LegacyKey(), "_SAVEanon");
  auth->userId = "42";
  auth->loggedIn = true;
  EXPECT_EQ(provider.LegacyKey(), "_SAVETessary_42");
}

// Extract deals only with the entry of the current account, so taking user 42's save must leave
// the anonymous one, and a repeated call finds nothing.
TEST(LegacySaveProvider, TheEntryIsHandedOutOnceAndRemovedFromDisk) {
  TempDataFolder folder;
  auto auth = std::make_shared<TestSupport::FakeAccount>();
  auth->userId = "42";
  auth->loggedIn = true;
  Engine::KeyValueStore& store = Engine::KeyValueStore::Default();
  store.SetString("_SAVETessary_42", "{\"score\":3}");
  store.SetString("_SAVEanon", "{\"score\":1}");
  // Both entries have to be in the file beforehand, or their absence or presence in the reloaded
  // store would prove nothing about Extract.
  ASSERT_TRUE(store.Save());

  DefaultLegacySaveStateDiskProvider provider(auth);
  EXPECT_EQ(provider.Extract(), "{\"score\":3}");
  EXPECT_EQ(provider.Extract(), std::nullopt);

  Engine::KeyValueStore reloaded(store.File());  // what the next start finds on disk
  EXPECT_FALSE(reloaded.HasKey("_SAVETessary_42"));
  EXPECT_TRUE(reloaded.HasKey("_SAVEanon"));  // another user's entry stays

  // The id is still 42, so the login flag alone switches the key back to the anonymous entry.
  auth->loggedIn = false;
  EXPECT_EQ(provider.Extract(), "{\"score\":1}");
  EXPECT_EQ(provider.Extract(), std::nullopt);
}

TEST(LegacySaveProvider, NoEntryGivesNothing) {
  TempDataFolder folder;
  DefaultLegacySaveStateDiskProvider provider(std::make_shared<TestSupport::FakeAccount>());
  EXPECT_EQ(provider.Extract(), std::nullopt);
}

}  // namespace
}  // namespace SavingTest
