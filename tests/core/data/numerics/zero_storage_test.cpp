// Zeroing large static arrays without committing their memory.
#include "core/data/numerics/zero_storage.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brunvel {
namespace {

constexpr size_t kStoragePages = 64;
// Static storage, as the core's large arrays are; page-aligned so that the
// test knows which pages lie wholly inside the zeroed range.
alignas(4096) unsigned char zeroStorage[kStoragePages * 4096 + 4096];

size_t ResidentPages(const unsigned char* first, size_t pages) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident(pages);
  if (mincore(const_cast<unsigned char*>(first), pages * page, resident.data()) != 0) return pages;
  return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

TEST(StorageZeroWithoutTouching, ZeroesTheRangeOnlyAndGivesItsWholePagesBack) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  if (page != 4096) GTEST_SKIP() << "the storage is laid out for 4 KiB pages";
  const size_t span = sizeof zeroStorage;
  std::fill(zeroStorage, zeroStorage + span, static_cast<unsigned char>(0x5A));

  // A range that starts and ends inside a page: the bytes outside it stay.
  const size_t from = 100, to = span - 37;
  StorageZeroWithoutTouching(zeroStorage + from, to - from);

  const size_t wholePages = span / page - 2;
  EXPECT_EQ(ResidentPages(zeroStorage + page, wholePages), 0u) << "the whole pages take no memory until written";
  for (size_t i = 0; i < span; ++i) {
    const unsigned char expected = i < from || i >= to ? 0x5A : 0;
    ASSERT_EQ(zeroStorage[i], expected) << "byte " << i;
  }
  zeroStorage[page] = 7;  // the fresh pages are writable
  EXPECT_EQ(zeroStorage[page], 7);
}

TEST(StorageZeroWithoutTouching, ARangeWithinOnePageIsClearedInPlace) {
  double values[5] = {1, 2, 3, 4, 5};
  StorageZeroWithoutTouching(values[1]);
  EXPECT_EQ(values[0], 1.0);
  EXPECT_EQ(values[1], 0.0);
  EXPECT_EQ(values[2], 3.0);
}

}  // namespace
}  // namespace brunvel
