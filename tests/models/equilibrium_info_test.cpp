// The equilibrium information kept as its changes: what a reader filled reads
// back whole, the reader's block is plain again for the next model, copies
// share until one is edited, and a cleared block is all zero.
#include "models/equilibrium_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace brunvel {
namespace {

// Scratch blocks are filled and taken into an info, or dropped untaken, and the next scratch must
// show no trace of them. Other cases edit copies and read one block from several threads. This
// helper compares numerator and denominator without reducing, so a cleared 0/0 differs from an
// untouched 0/1.
bool Same(FRACTION a, FRACTION b) { return a.NUMERATOR == b.NUMERATOR && a.DENOMINATOR == b.DENOMINATOR; }

TEST(EquilibriumInfo, WhatAReaderFilledReadsBackAndTheScratchIsPlainAgain) {
  EquilibriumInfo info;
  {
    // The inner scope ends this scratch before the info is read and the next scratch opens, so the
    // values must survive it.
    EquilibriumInfoScratch scratch;
    MODELINFO::EQINFOTYPE& block = scratch.block();
    block.CON(2, 3) = {2, 3};
    block.EEX(1).ISPECIES = 2;
    block.EEX(1).Q(3) = {-1, 2};
    block.J(2, 1).P = {5, 1};
    block.J(2, 1).R(1) = {0, 7};
    // The counts reach the highest indices filled above: 2 and 3 for CON, 1 for EEX.
    info = scratch.Take(2, 1, 3);
  }
  const MODELINFO::EQINFOTYPE& read = info.get();
  EXPECT_TRUE(Same(read.CON(2, 3), {2, 3}));
  EXPECT_EQ(read.EEX(1).ISPECIES, 2);
  EXPECT_TRUE(Same(read.EEX(1).Q(3), {-1, 2}));
  EXPECT_TRUE(Same(read.J(2, 1).P, {5, 1}));
  EXPECT_TRUE(Same(read.J(2, 1).R(1), {0, 7}));
  EXPECT_TRUE(Same(read.CON(1, 1), {0, 1}));  // untouched fractions stay 0/1
  EXPECT_TRUE(Same(read.J(96, 12).Q(96), {0, 1}));

  EquilibriumInfoScratch next;
  const MODELINFO::EQINFOTYPE& plain = EquilibriumInfo().get();
  // Compares the whole block bytewise, so a leftover in a field not checked above fails too.
  EXPECT_EQ(std::memcmp(&next.block(), &plain, sizeof plain), 0);
}

TEST(EquilibriumInfo, AReaderStoppedBeforeTakeLeavesThePlainBlock) {
  {
    EquilibriumInfoScratch scratch;
    scratch.block().J(90, 12).P = {3, 1};  // beyond any counts Take would look at
  }
  EquilibriumInfoScratch next;
  EXPECT_TRUE(Same(next.block().J(90, 12).P, {0, 1}));
}

TEST(EquilibriumInfo, CopiesShareUntilOneIsEditedAndAClearedBlockIsZero) {
  EquilibriumInfo original;
  original.edit().CON(1, 1) = {4, 1};
  EquilibriumInfo copy = original;
  EXPECT_EQ(&copy.get(), &original.get());
  // Editing must part the copy from the block it shared until now, or the original would read 9/1
  // instead of 4/1.
  copy.edit().CON(1, 1) = {9, 1};
  EXPECT_TRUE(Same(original.get().CON(1, 1), {4, 1}));
  EXPECT_TRUE(Same(copy.get().CON(1, 1), {9, 1}));

  EquilibriumInfo cleared;
  cleared.Clear();
  EXPECT_TRUE(cleared.filled());
  EXPECT_TRUE(Same(cleared.get().EEX(3).Q(5), {0, 0}));
}

TEST(EquilibriumInfo, ThreadsReadingOneSharedInfoGetOneWholeBlock) {
  EquilibriumInfo info;
  {
    EquilibriumInfoScratch scratch;
    scratch.block().CON(1, 2) = {1, 2};
    info = scratch.Take(1, 0, 2);
  }
  const EquilibriumInfo shared = info;
  std::vector<const MODELINFO::EQINFOTYPE*> seen(4);
  std::vector<std::thread> threads;
  // Each thread writes its own element of a vector sized beforehand, so no lock is needed; t is
  // captured by value because the loop changes it.
  for (size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = &shared.get(); });
  for (auto& thread : threads) thread.join();
  for (const auto* block : seen) EXPECT_EQ(block, &info.get());
  EXPECT_TRUE(Same(info.get().CON(1, 2), {1, 2}));
}

}  // namespace
}  // namespace brunvel
