// The storable dictionary: its arrays around storing, and refilling after loading.
#include <gtest/gtest.h>

#include <string>

#include "content/serializable_dictionary.h"

using Brindle::SerializableDictionary;
using Brindle::WrappedSerializableDictionary;

// The entries live in the map itself; m_keys and m_values are optional arrays that
// OnBeforeSerialize fills and OnAfterDeserialize turns back into entries.
TEST(SerializableDictionary, StoresAndRestoresThroughItsArrays) {
  SerializableDictionary<std::string, int> stored;
  stored["a"] = 1;
  stored.Add("b", 2);
  stored.Add("b", 3);  // an existing entry stays
  stored.OnBeforeSerialize();
  ASSERT_TRUE(stored.m_keys && stored.m_values);
  ASSERT_EQ(stored.m_keys->size(), 2u);

  SerializableDictionary<std::string, int> loaded;
  // Copying the two arrays stands in for a loader that has just filled them.
  loaded.m_keys = stored.m_keys;
  loaded.m_values = stored.m_values;
  loaded.OnAfterDeserialize();
  EXPECT_EQ(loaded.Count(), 2u);
  EXPECT_EQ(loaded.at("b"), 2);
  EXPECT_FALSE(loaded.m_keys.has_value());  // dropped once used

  WrappedSerializableDictionary<int, std::string> wrapped;
  wrapped.m_keys = std::vector<int>{1, 1, 2};
  // Creates three wrappers to match the three keys; each holds its value in a data member.
  wrapped.m_values.emplace(3);
  (*wrapped.m_values)[0].data = "first";
  (*wrapped.m_values)[1].data = "last";
  (*wrapped.m_values)[2].data = "two";
  wrapped.OnAfterDeserialize();
  EXPECT_EQ(wrapped.at(1), "last");  // a repeated key keeps the last value
  EXPECT_EQ(wrapped.Count(), 2u);
}

TEST(SerializableDictionary, MismatchedOrMissingArraysLeaveTheDictionaryAlone) {
  SerializableDictionary<std::string, int> dict;
  dict["kept"] = 7;
  dict.m_keys.emplace(std::vector<std::string>{"x", "y"});
  // One value, equal to 1, against two keys: the lengths differ, so no pair is taken and "kept"
  // survives.
  dict.m_values.emplace(1, 1);
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.Count(), 1u);
  EXPECT_TRUE(dict.ContainsKey("kept"));
  dict.m_values.reset();
  dict.OnAfterDeserialize();
  EXPECT_EQ(dict.at("kept"), 7);
  int value = 0;
  EXPECT_FALSE(dict.TryGetValue("x", value));
  // CopyFrom replaces the contents: the count stays 1 because "kept" is gone and "z" took its
  // place.
  dict.CopyFrom({{"z", 9}});
  EXPECT_EQ(dict.Count(), 1u);
  EXPECT_TRUE(dict.Remove("z"));
}
