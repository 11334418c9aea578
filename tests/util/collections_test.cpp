/*
 * Tests the small containers and value types of the util library. The groups share two helpers,
 * one copying a list into strings and one turning an exception into its text, and are otherwise
 * independent. Most cases pin down what happens at an edge: duplicates, equal priorities, an index
 * just past the end, a full or disposed cache, a range's open maximum. Where an operation is
 * refused, several tests also check that the container was left as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "util/cache.h"
#include "util/fnv_hash.h"
#include "util/priority_list.h"
#include "util/priority_queue.h"
#include "util/range.h"
#include "util/ref.h"
#include "util/uniq_list.h"

using namespace Brindle;

namespace {

using Strings = std::vector<std::string>;

template <typename List>
Strings ItemsOf(const List& list) {
  return Strings(list.begin(), list.end());
}

// Runs the call and returns the text of its exception, so a test can compare messages in one line.
// An exception not derived from std::exception passes through.
template <typename Call>
std::string TextOf(Call&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

// ---- UniqList ----

TEST(UtilUniqList, AddsOnlyNewItemsAndKeepsTheirOrder) {
  // The second "b" is dropped, which puts "c" at index 2 instead of 3.
  UniqList<std::string> list(Strings{"b", "a", "b", "c"});
  EXPECT_EQ(ItemsOf(list), (Strings{"b", "a", "c"}));
  EXPECT_FALSE(list.Add("a"));
  EXPECT_TRUE(list.Add("d"));
  EXPECT_EQ(ItemsOf(list), (Strings{"b", "a", "c", "d"}));
  EXPECT_EQ(list.IndexOf("c"), 2);
  EXPECT_EQ(list.IndexOf("z"), -1);

  EXPECT_TRUE(list.Remove("a"));
  EXPECT_FALSE(list.Remove("a"));
  list.RemoveAt(0);
  EXPECT_EQ(ItemsOf(list), (Strings{"c", "d"}));
  // Removal by index has to update membership as well as the order, or a later Add of "b" would be
  // refused.
  EXPECT_FALSE(list.Contains("b"));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.Add("b"));
}

TEST(UtilUniqList, InsertAndReplaceRefuseItemsAlreadyPresent) {
  UniqList<std::string> list{"a", "b"};
  // Insert answers false for a duplicate, while InsertUnique and Set throw for one.
  EXPECT_FALSE(list.Insert(0, "b"));
  EXPECT_TRUE(list.Insert(1, "x"));
  EXPECT_EQ(ItemsOf(list), (Strings{"a", "x", "b"}));
  EXPECT_EQ(TextOf([&] { list.InsertUnique(0, "a"); }), "Cannot insert item already present in the UniqList");
  // Index 3 equals the count and is allowed: the item goes at the end.
  list.InsertUnique(3, "z");
  EXPECT_EQ(ItemsOf(list), (Strings{"a", "x", "b", "z"}));

  // Replacing "x" also ends its membership, so it could be added again.
  list.Set(1, "y");
  EXPECT_FALSE(list.Contains("x"));
  EXPECT_TRUE(list.Contains("y"));
  EXPECT_EQ(list[1], "y");
  EXPECT_EQ(TextOf([&] { list.Set(0, "b"); }), "Cannot insert item already present in the UniqList");
  // The refused Set has neither removed "a" nor moved anything.
  EXPECT_EQ(ItemsOf(list), (Strings{"a", "y", "b", "z"}));
}

TEST(UtilUniqList, IndexesOutsideTheListThrow) {
  UniqList<std::string> list{"a"};
  EXPECT_THROW(list[1], std::out_of_range);
  EXPECT_THROW(list.Set(1, "b"), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(1), std::out_of_range);
  // With one item, inserting at 1 would append, so 2 is the first index refused. Reading, setting
  // and removing already fail at 1.
  EXPECT_THROW(list.Insert(2, "b"), std::out_of_range);
  EXPECT_FALSE(list.Contains("b"));  // nothing was half-done
  std::array<std::string, 2> small;
  // Starting at 2 leaves no room in an array of two, while starting at 1 just fits the one item.
  EXPECT_THROW(list.CopyTo(small, 2), std::out_of_range);
  list.CopyTo(small, 1);
  EXPECT_EQ(small[1], "a");
}

// Equals and Hash both go through Lower because they must agree: two strings that compare equal
// need the same hash, or a hashed lookup would miss one of them.
struct CaseInsensitive {
  static std::string Lower(std::string s) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  }
  bool Equals(const std::string& a, const std::string& b) const { return Lower(a) == Lower(b); }
  size_t Hash(const std::string& s) const { return std::hash<std::string>{}(Lower(s)); }
};

TEST(UtilUniqList, TheComparerDecidesMembershipAndHashes) {
  UniqList<std::string, CaseInsensitive> list{"Open", "Closed"};
  EXPECT_FALSE(list.Add("OPEN"));
  EXPECT_TRUE(list.Contains("closed"));
  EXPECT_EQ(list.IndexOf("CLOSED"), 1);
  // Looks up by hash and returns the item as stored: the hash of "closed" finds "Closed".
  EXPECT_EQ(list.Find(CaseInsensitive{}.Hash("closed")), std::optional<std::string>("Closed"));
  EXPECT_EQ(list.Find(12345), std::nullopt);
  EXPECT_TRUE(list.Remove("oPeN"));
  EXPECT_EQ(ItemsOf(list), (Strings{"Closed"}));
}

TEST(UtilUniqList, SortReordersAndSetEqualsIgnoresOrder) {
  UniqList<std::string> list{"c", "a", "b"};
  list.Sort();
  EXPECT_EQ(ItemsOf(list), (Strings{"a", "b", "c"}));
  list.Sort([](const std::string& x, const std::string& y) { return x > y; });
  EXPECT_EQ(ItemsOf(list), (Strings{"c", "b", "a"}));
  EXPECT_TRUE(list.Contains("a"));
  // The repeated "a" in the argument does not matter, since both sides are compared as sets.
  EXPECT_TRUE(list.SetEquals(Strings{"a", "c", "b", "a"}));
  EXPECT_FALSE(list.SetEquals(Strings{"a", "b"}));
  EXPECT_FALSE(list.SetEquals(Strings{"a", "b", "c", "d"}));
}

// ---- Ref ----

struct Texture {
  // Points at a counter owned by the test, so several textures can add to one total.
  int* disposals;
  void Dispose() { ++*disposals; }
};

TEST(UtilRef, DisposeReplaceAndSwap) {
  int disposals = 0;
  Texture first{&disposals}, second{&disposals};
  Ref<Texture*> box;
  EXPECT_EQ(box.Value, nullptr);
  Ref<Texture*>::Dispose(box);  // empty: nothing to dispose
  EXPECT_EQ(disposals, 0);

  box = &first;
  // Replacing a value with itself must not dispose it, or the box would be left holding a disposed
  // object.
  Ref<Texture*>::Replace(box, &first);  // the same value is kept, not disposed
  EXPECT_EQ(disposals, 0);
  Ref<Texture*>::Replace(box, &second);
  EXPECT_EQ(disposals, 1);
  EXPECT_EQ(box.Value, &second);

  Texture* other = nullptr;
  // Swaps the bare values and disposes neither, so the count stays at 1.
  Ref<Texture*>::Swap(box.Value, other);
  EXPECT_EQ(other, &second);
  EXPECT_EQ(box.Value, nullptr);
  // Dispose works on a plain variable as well as on a box, and sets it to null.
  Ref<Texture*>::Dispose(other);
  EXPECT_EQ(disposals, 2);
  EXPECT_EQ(other, nullptr);

  Ref<std::unique_ptr<int>> owned(std::make_unique<int>(5));
  Ref<std::unique_ptr<int>>::Dispose(owned);  // an owning pointer is freed
  EXPECT_EQ(owned.Value, nullptr);
}

// ---- PriorityList ----

struct Keyed {
  int key;
  std::string tag;
  std::string ToString() const { return tag; }
  friend bool operator==(const Keyed&, const Keyed&) = default;
};
// Compares values and pointers alike, so the same comparer serves lists of Keyed and of Keyed*.
struct ByKey {
  bool operator()(const Keyed& a, const Keyed& b) const { return a.key < b.key; }
  bool operator()(const Keyed* a, const Keyed* b) const { return a->key < b->key; }
};

TEST(UtilPriorityList, InsertsInOrderWithTheRulesForEqualItems) {
  PriorityList<Keyed, ByKey> list;
  struct Case {
    Keyed item;
    int index;
  };
  const Case cases[] = {
      {{5, "a"}, 0},  // empty list
      {{9, "b"}, 1},  // after the last
      {{5, "c"}, 0},  // equal to the first: goes first
      {{9, "d"}, 3},  // equal to the last: goes last
      {{7, "e"}, 2},  // between
      {{7, "f"}, 2},  // equal to a middle item: before it
      {{1, "g"}, 0},
  };
  // Keys run 5, 5, 5 and then 9 at most: after the first four adds the order is c a b d, then e
  // goes in at 2, f before it at 2, and g at the front.
  for (const auto& c : cases) EXPECT_EQ(list.Add(c.item), c.index) << c.item.tag;
  EXPECT_EQ(list.ToString(), "g c a f e b d ");
  EXPECT_TRUE(list.CheckConsistent());
}

TEST(UtilPriorityList, QueriesAndRemoval) {
  PriorityList<int> list;
  for (int v : {4, 1, 3, 2, 3}) list.Add(v);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 3, 4}));
  EXPECT_EQ(list.Find([](int v) { return v > 2; }), 3);
  EXPECT_EQ(list.FindLast([](int v) { return v < 4; }), 3);
  EXPECT_EQ(list.FindIndex([](int v) { return v == 4; }), 4);
  EXPECT_EQ(list.Find([](int v) { return v > 9; }), std::nullopt);
  EXPECT_TRUE(list.Exists([](int v) { return v == 2; }));
  // Removes one of the two 3s, leaving 1, 2, 3, 4. RemoveAll then takes 1 and 2, which gives the
  // count of 2.
  EXPECT_TRUE(list.Remove(3));
  EXPECT_EQ(list.RemoveAll([](int v) { return v < 3; }), 2);
  EXPECT_FALSE(list.Contains(1));
  EXPECT_EQ(list.Count(), 2);
  list.RemoveAt(0);
  EXPECT_EQ(list[0], 4);
  EXPECT_THROW(list[1], std::out_of_range);
}

TEST(UtilPriorityList, CheckConsistentSeesEveryPairIncludingTheLast) {
  Keyed a{1, "a"}, b{2, "b"}, c{3, "c"};
  // Holds pointers, so a key can change without the list being told.
  PriorityList<Keyed*, ByKey> list;
  list.Add(&a), list.Add(&b), list.Add(&c);
  EXPECT_TRUE(list.CheckConsistent());
  // The keys now read 1, 2, 0. The first pair is still in order, so a check that stopped before
  // the last pair would miss this.
  c.key = 0;  // the last item's priority changed behind the list's back
  EXPECT_FALSE(list.CheckConsistent());
}

// ---- PriorityQueue ----

TEST(UtilPriorityQueue, LowestPriorityFirstAndNewestFirstAmongEquals) {
  PriorityQueue<std::string> queue;
  queue.Enqueue("A", 1);
  // Equal priority to "A" but added later, so it comes out first.
  queue.Enqueue("B", 1);
  queue.Enqueue("late", 5);
  queue.Enqueue("early", -2.5f);
  EXPECT_EQ(Strings(queue.begin(), queue.end()), (Strings{"early", "B", "A", "late"}));
  EXPECT_EQ(queue.Peek(), "early");
  EXPECT_EQ(queue.Dequeue(), "early");
  EXPECT_EQ(queue.Dequeue(), "B");
  EXPECT_EQ(queue.Dequeue(), "A");
  EXPECT_EQ(queue.Dequeue(), "late");
  EXPECT_EQ(queue.Count(), 0);
  EXPECT_THROW(queue.Dequeue(), std::out_of_range);
  EXPECT_THROW(queue.Peek(), std::out_of_range);
}

// ---- Cache ----

struct Item : ICacheItem<std::string> {
  std::string input;
  int refs = 0;
  int* disposed;
  Item(std::string in, int* d) : input(std::move(in)), disposed(d) {}
  int RefCount() const override { return refs; }
  void AddRef() override { ++refs; }
  void RemoveRef() override { --refs; }
  void Reassign(const std::string& in) override { input = in; }
  bool Equals(const std::string& in) const override { return input == in; }
  void Dispose() override { ++*disposed; }
};

struct UtilCache : ::testing::Test {
  int disposed = 0;
  std::vector<uint16_t> slotsMade;
  // Builds a cache whose factory notes the slot number of each item it makes, which shows whether
  // an item was created or reused. The factory captures the fixture, so the cache must not outlive
  // it.
  Cache<std::string, Item> Make(uint16_t size, bool aggressive = false) {
    return Cache<std::string, Item>(
        size,
        [this](uint16_t slot, const std::string& input) {
          slotsMade.push_back(slot);
          return std::make_unique<Item>(input, &disposed);
        },
        aggressive);
  }
};

TEST_F(UtilCache, SameInputSharesAnItemAndAFullCacheRefusesANewOne) {
  auto cache = Make(4);
  Item* a = cache.Get("a");
  EXPECT_EQ(cache.Get("a"), a);
  EXPECT_EQ(a->refs, 2);
  cache.Get("b"), cache.Get("c"), cache.Get("d");
  EXPECT_EQ(slotsMade, (std::vector<uint16_t>{0, 1, 2, 3}));
  EXPECT_EQ(cache.Count(), 4);
  EXPECT_EQ(cache.Size(), 4);
  // Four items are in use and none can be reused, so a fifth input is refused.
  EXPECT_EQ(TextOf([&] { cache.Get("e"); }),
            "Exceeded max number of items (4). Confirm that you have been properly releasing references, otherwise "
            "you may need to increase the maximum item count");

  // An unreferenced item is reassigned to the new input instead of making another.
  Item* c = cache.Get("c");
  cache.Release(c), cache.Release(c);
  EXPECT_EQ(cache.Count(), 3);
  // The same object comes back with its input changed. No slot is made and nothing is disposed, as
  // the counts below confirm.
  EXPECT_EQ(cache.Get("e"), c);
  EXPECT_EQ(c->input, "e");
  EXPECT_EQ(slotsMade.size(), 4u);
  EXPECT_EQ(disposed, 0);
}

TEST_F(UtilCache, ReleaseOfAForeignItemThrowsAndAggressiveCachesDisposeAtOnce) {
  auto cache = Make(2, true);
  Item stranger("x", &disposed);
  EXPECT_EQ(TextOf([&] { cache.Release(&stranger); }),
            "Trying to release an item from the cache that doesn't exist in the cache!");
  Item* a = cache.Get("a");
  // In an aggressive cache the last release disposes the item at once, where the plain cache kept
  // it for reuse.
  cache.Release(a);
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_NE(cache.Get("a"), nullptr);  // made afresh in a slot
  EXPECT_EQ(slotsMade.size(), 2u);
}

TEST_F(UtilCache, DisposedCacheRefusesEveryCall) {
  auto cache = Make(3);
  cache.Get("a"), cache.Get("b");
  cache.Dispose();
  EXPECT_EQ(disposed, 2);
  EXPECT_TRUE(cache.IsDisposed());
  EXPECT_THROW(cache.Get("a"), ObjectDisposedException);
  EXPECT_THROW(cache.Count(), ObjectDisposedException);
  try {
    cache.Size();
    FAIL() << "Size of a disposed cache answered";
  } catch (const ObjectDisposedException& e) {
    EXPECT_EQ(e.ObjectName(), "Cache");
  }
  // A second Dispose is allowed and must not dispose the items again.
  cache.Dispose();
  EXPECT_EQ(disposed, 2);
}

TEST_F(UtilCache, CacheWithoutSlotsRefusesInsteadOfFailing) {
  // With no slots there is nothing to reuse, so Get must throw before it calls the factory.
  auto cache = Make(0);
  EXPECT_THROW(cache.Get("a"), std::runtime_error);
  EXPECT_TRUE(slotsMade.empty());
}

// ---- FNVHash ----

TEST(UtilFNVHash, HashesUtf16CodeUnits) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 2166136261u},
      {"a", 84696446u},                // 84696351 XOR 97
      {"ab", 1886858552u},
      {"\xC3\xA9", 84696566u},         // one code unit, 0x00E9
      {"\xF0\x9F\x98\x80", 347425414u},  // a surrogate pair, two code units
      {"Complete", 3447506564u},
      {"a\xFF" "b", 3013647495u},      // a malformed byte reads as U+FFFD
  };
  for (const auto& c : cases) EXPECT_EQ(FNVHash(c.text).Value(), c.hash) << c.text;
  EXPECT_EQ(FNVHash(u"a"), FNVHash("a"));
  // The hash of an empty text is the start value itself, so Null and a hashed empty string cannot
  // be told apart.
  EXPECT_EQ(FNVHash::Null, FNVHash(""));
  EXPECT_EQ(FNVHash::Null.Value(), FNVHash::OFFSET);
  // Shows that a UTF-16 literal can be hashed at compile time.
  static_assert(FNVHash(u"a").Value() == 84696446u);
}

TEST(UtilFNVHash, ComparesConvertsAndSerializes) {
  FNVHash hash("Complete");
  EXPECT_TRUE(hash == "Complete");
  EXPECT_FALSE(hash == std::string("complete"));
  EXPECT_TRUE(hash == 3447506564u);
  EXPECT_EQ(static_cast<uint32_t>(hash), 3447506564u);
  // 3447506564 is above the largest int32_t, 2147483647, so the signed form wraps to -847460732.
  EXPECT_EQ(static_cast<int32_t>(hash), static_cast<int32_t>(3447506564u));
  EXPECT_LT(static_cast<int32_t>(hash), 0);
  EXPECT_EQ(hash.ToString(), "3447506564");

  nlohmann::json json = hash;
  EXPECT_EQ(json.dump(), "3447506564");
  EXPECT_EQ(json.get<FNVHash>(), hash);
  // Refused in turn: a negative number, one more than the largest uint32_t, a number inside a
  // string, and a fraction.
  for (const char* bad : {"-1", "4294967296", "\"3447506564\"", "1.5"})
    EXPECT_ANY_THROW(nlohmann::json::parse(bad).get<FNVHash>()) << bad;
}

// ---- Range ----

TEST(UtilRange, OpenMaximumAndContainment) {
  IntRange r(0, 10);
  EXPECT_TRUE(r.IsValid());
  EXPECT_TRUE(r.ContainsValue(0));
  EXPECT_TRUE(r.ContainsValue(9));
  EXPECT_FALSE(r.ContainsValue(10));
  EXPECT_FALSE(r.ContainsValue(-1));
  EXPECT_FALSE(IntRange(5, 1).IsValid());

  EXPECT_TRUE(r.ContainsRange(IntRange(2, 8)));
  // A range does not contain itself: the maximum 10 would have to be a contained value, and the
  // maximum is open.
  EXPECT_FALSE(r.ContainsRange(r));  // its own maximum is outside
  EXPECT_FALSE(r.ContainsRange(IntRange(8, 2)));
  EXPECT_TRUE(IntRange(2, 8).IsInsideRange(r));
  EXPECT_FALSE(IntRange(2, 10).IsInsideRange(r));
  EXPECT_EQ(r.ToString(), "[0 - 10]");
  EXPECT_EQ(FloatRange(0.5f, 2).ToString(), "[0.5 - 2]");
}

TEST(UtilRange, RandomStaysWithinItsBounds) {
  // The fixed seed repeats the same draws in each run, so the checks on seen values do not fail by
  // chance.
  Engine::Random source(7);
  IntRange ints(3, 6);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 600; ++i) {
    int v = ints.Random(source);
    // An ASSERT, because a value outside the range could index past the end of seen, which has six
    // entries for 0 to 5.
    ASSERT_TRUE(v >= 3 && v < 6) << v;
    ++seen[v];
  }
  EXPECT_GT(seen[3], 0);
  EXPECT_GT(seen[5], 0);
  // An empty range does not fail: it answers its minimum, although that value lies outside its
  // open maximum.
  EXPECT_EQ(IntRange(4, 4).Random(source), 4);

  FloatRange floats(-1.0f, 1.0f);
  for (int i = 0; i < 600; ++i) {
    float v = floats.Random(source);
    // Unlike the integer range, the check here admits the maximum itself.
    ASSERT_TRUE(v >= -1.0f && v <= 1.0f) << v;
  }
}

}  // namespace
