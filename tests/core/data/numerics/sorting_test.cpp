// Quicksort and partition of keyed values.
#include "core/data/numerics/sorting.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

std::vector<int32_t> Keys(const std::vector<KEYEDVALUE>& a) {
  std::vector<int32_t> keys;
  for (const KEYEDVALUE& r : a) keys.push_back(r.KEY);
  return keys;
}

std::vector<double> Values(const std::vector<KEYEDVALUE>& a) {
  std::vector<double> values;
  for (const KEYEDVALUE& r : a) values.push_back(r.VALUE);
  return values;
}

TEST(KeyIndexQuicksort, WorkedExamples) {
  std::vector<KEYEDVALUE> empty;
  KEYINDEX_QUICKSORT(empty);
  std::vector<KEYEDVALUE> one{{7.5, 3}};
  KEYINDEX_QUICKSORT(one);
  EXPECT_EQ(Values(one), std::vector<double>{7.5});

  // Values a, b, c are 1, 2, 3.
  std::vector<KEYEDVALUE> a{{1, 30}, {2, 10}, {3, 20}};
  KEYINDEX_QUICKSORT(a);
  EXPECT_EQ(Keys(a), (std::vector<int32_t>{10, 20, 30}));
  EXPECT_EQ(Values(a), (std::vector<double>{2, 3, 1}));

  std::vector<KEYEDVALUE> equal{{1, 5}, {2, 5}, {3, 5}};
  KEYINDEX_QUICKSORT(equal);
  // Pins the order in which equal keys come out, so a change to the pivot choice or the swaps can
  // fail here even though the keys are still sorted.
  EXPECT_EQ(Values(equal), (std::vector<double>{2, 3, 1}));  // not stable
}

TEST(KeyIndexPartition, MiddleRecordIsThePivot) {
  // The pivot is record 5/2 = 2 counted from one, with key 5. It ends at position 3, also counted
  // from one, behind the smaller keys 4 and 3.
  std::vector<KEYEDVALUE> a{{1, 4}, {2, 5}, {3, 9}, {4, 7}, {5, 3}};
  int32_t position = 0;
  KEYINDEX_PARTITION(a, position);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(Keys(a), (std::vector<int32_t>{4, 3, 5, 7, 9}));
  std::vector<KEYEDVALUE> none;
  // position still holds 3 from the call above, so the 0 shows that empty input sets it too.
  KEYINDEX_PARTITION(none, position);
  EXPECT_EQ(position, 0);
}

TEST(KeyIndexQuicksort, RandomArraysComeOutAscendingWithTheirValues) {
  std::mt19937 random(4);
  // Range 3 allows only seven distinct keys, so the sort meets long runs of duplicates; range 1000
  // spreads them out.
  for (const int range : {3, 1000}) {
    std::uniform_int_distribution<int32_t> key(-range, range);
    std::vector<KEYEDVALUE> a(5000);
    for (size_t i = 0; i < a.size(); ++i) a[i] = {static_cast<double>(i), key(random)};
    std::vector<KEYEDVALUE> expected = a;
    KEYINDEX_QUICKSORT(std::span<KEYEDVALUE>(a).subspan(10, 4000));  // a section
    std::sort(expected.begin() + 10, expected.begin() + 4010,
              [](const KEYEDVALUE& x, const KEYEDVALUE& y) { return x.KEY < y.KEY; });
    // Comparing the whole arrays also shows that the keys outside records 10 to 4009 stayed in
    // place.
    EXPECT_EQ(Keys(a), Keys(expected));
    // Every record kept its value: sort both by (key, value) and compare.
    const auto byKeyThenValue = [](const KEYEDVALUE& x, const KEYEDVALUE& y) {
      return x.KEY != y.KEY ? x.KEY < y.KEY : x.VALUE < y.VALUE;
    };
    // Neither sort keeps the order of equal keys, so values cannot be compared directly. Each
    // value is a distinct original index, which makes the order by key and value unique.
    std::sort(a.begin(), a.end(), byKeyThenValue);
    std::sort(expected.begin(), expected.end(), byKeyThenValue);
    EXPECT_EQ(Values(a), Values(expected));
  }
}

// Matches the signature pthread_create expects. The argument points to the caller's std::function,
// which must live until the thread is joined.
void* RunFunction(void* function) {
  (*static_cast<std::function<void()>*>(function))();
  return nullptr;
}

// Many equal keys would make the recursion as deep as the array is long; on a
// 64 KiB stack that fails unless the depth is bounded.
TEST(KeyIndexQuicksort, EqualKeysNeedLittleStack) {
  std::vector<KEYEDVALUE> a(20000);
  // Two keys share 20000 records. Recursion 10000 levels deep would leave under 7 bytes of a 64
  // KiB stack per level.
  for (size_t i = 0; i < a.size(); ++i) a[i] = {static_cast<double>(i), static_cast<int32_t>(i % 2)};
  std::function<void()> sort = [&a] { KEYINDEX_QUICKSORT(a); };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 64 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, RunFunction, &sort), 0);
  // The sort works on a by reference, so the join must come before the result is read.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_TRUE(
      std::is_sorted(a.begin(), a.end(), [](const KEYEDVALUE& x, const KEYEDVALUE& y) { return x.KEY < y.KEY; }));
}

}  // namespace
