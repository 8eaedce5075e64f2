// The scan and wavelength selections of the control data: bits across word
// boundaries, bits outside the set or its words, the count of set bits up to
// a limit, and the bits as flags.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/control/control_sub_records.h"

namespace brunvel {
namespace {

TEST(ControlBitSet, BitsAcrossWordsAreSetTestedAndCounted) {
  ControlBitSet bits;
  bits.Reset(70);
  EXPECT_EQ(bits.words.size(), 3u);
  EXPECT_EQ(bits.Count(), 0);
  for (const int i : {0, 31, 32, 69}) bits.Set(i);
  EXPECT_EQ(bits.words[0], 0x80000001u);
  EXPECT_EQ(bits.words[1], 1u);
  EXPECT_EQ(bits.words[2], 1u << 5);
  for (int i = 0; i < 70; ++i) EXPECT_EQ(bits.Test(i), i == 0 || i == 31 || i == 32 || i == 69) << i;
  EXPECT_EQ(bits.Count(), 4);

  bits.Reset(5);
  EXPECT_EQ(bits.words.size(), 1u);
  EXPECT_EQ(bits.Count(), 0) << "a reset clears every bit";
  bits.Reset(-3);
  EXPECT_EQ(bits.bitCount, 0);
  EXPECT_TRUE(bits.words.empty());
}

TEST(ControlBitSet, BitsOutsideTheSetOrItsWordsAreClear) {
  // As read from a file: a word with bits above the count, and a count beyond the words held.
  ControlBitSet bits{{0xFFFFFFFFu}, 40};
  EXPECT_EQ(bits.Count(), 32) << "bits past the words held are clear";
  EXPECT_FALSE(bits.Test(32));
  EXPECT_FALSE(bits.Test(-1));

  ControlBitSet shorter{{0xFFFFFFFFu}, 4};
  EXPECT_EQ(shorter.Count(), 4) << "bits at or above the count are not counted";
  EXPECT_FALSE(shorter.Test(4));

  bits.Set(35);
  EXPECT_EQ(bits.words.size(), 2u) << "setting a bit adds its word";
  EXPECT_TRUE(bits.Test(35));
  bits.Set(40);
  bits.Set(-1);
  EXPECT_EQ(bits.words.size(), 2u) << "a bit outside the set is ignored";
  EXPECT_EQ(bits.Count(), 33);
}

TEST(ControlBitSet, CountUpToALimitAndFlags) {
  ControlBitSet bits{{0x80000005u, 0x1u}, 40};  // bits 0, 2, 31 and 32
  const struct {
    int limit;
    int count;
  } counts[] = {{0, 0}, {-4, 0}, {1, 1}, {3, 2}, {32, 3}, {33, 4}, {1000, 4}};
  for (const auto& k : counts) EXPECT_EQ(bits.Count(k.limit), k.count) << k.limit;

  const std::vector<bool> four = bits.Flags(4);
  EXPECT_EQ(four, (std::vector<bool>{true, false, true, false}));
  const std::vector<bool> wide = bits.Flags(45);
  ASSERT_EQ(wide.size(), 45u);
  EXPECT_TRUE(wide[31] && wide[32]);
  EXPECT_EQ(std::count(wide.begin(), wide.end(), true), 4) << "flags past the set are clear";
  EXPECT_TRUE(bits.Flags(-2).empty());
  ControlBitSet shorter{{0xFFFFFFFFu}, 3};
  EXPECT_EQ(shorter.Flags(5), (std::vector<bool>{true, true, true, false, false})) << "bits past the count are clear";
}

TEST(ControlBitSet, FromFlagsAndBack) {
  std::vector<bool> flags(40, false);
  flags[0] = flags[33] = flags[39] = true;
  const ControlBitSet bits = ControlBitSet::FromFlags(flags);
  EXPECT_EQ(bits.bitCount, 40);
  EXPECT_EQ(bits.Count(), 3);
  EXPECT_EQ(bits.Flags(40), flags);
}

}  // namespace
}  // namespace brunvel
