// Index order, lower bounds and allocation statuses of the core's arrays.
#include "core/data/numerics/arrays.h"

#include <gtest/gtest.h>

#include "core/data/text/fixed_text.h"

namespace brunvel {
namespace {

// These tests pin down how the array types map indices to storage: the first index runs fastest,
// and each dimension counts from its own lower bound. Allocation reports its outcome as a status,
// and a view reads and writes the caller's memory. The last test covers blank-padded text of fixed
// length.
TEST(FixedArray, FirstIndexVariesFastest) {
  FixedArray<int, Dim1(3), Dim1(2)> a;
  int value = 0;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) a(i, j) = value++;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(a.data()[k], k);
  EXPECT_EQ(a.size(), 6);
}

TEST(FixedArray, LowerBoundsAreHonoured) {
  // Static because 10002 x 2 doubles, about 160 kB, would weigh on the stack.
  static FixedArray<double, Dim{0, 10001}, Dim1(2)> grid;  // the radial index starts at 0
  grid(0, 1) = 1.5;
  grid(10001, 2) = 2.5;
  EXPECT_EQ(grid.data()[0], 1.5);
  EXPECT_EQ(grid.data()[grid.size() - 1], 2.5);
  EXPECT_EQ(grid.lbound(1), 0);
  EXPECT_EQ(grid.ubound(1), 10001);
}

using Matrix = AllocatableArray<double, 2>;

TEST(AllocatableArray, StatusesFollowTheAllocationRules) {
  Matrix a;
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(a.deallocate(), Matrix::kStatusNotAllocated);
  // Rows -1 to 1 by 4 columns make 12 elements; (1, 4) is at offset 2 + 3 x 3 = 11.
  ASSERT_EQ(a.allocate(Dim{-1, 1}, 4), 0);
  EXPECT_EQ(a.allocate(2, 2), Matrix::kStatusAlreadyAllocated);
  EXPECT_EQ(a.size(), 12);
  EXPECT_EQ(a(-1, 1), 0.0) << "new arrays are zeroed";
  EXPECT_TRUE(a.holds(-1, 1) && a.holds(1, 4));
  EXPECT_FALSE(a.holds(-2, 1) || a.holds(2, 1) || a.holds(0, 0) || a.holds(0, 5));
  a(1, 4) = 7.0;
  EXPECT_EQ(a.data()[11], 7.0);
  EXPECT_EQ(a.deallocate(), 0);
  EXPECT_FALSE(a.allocated());
  EXPECT_FALSE(a.holds(1, 1)) << "nothing is held once released";
}

TEST(AllocatableArray, ImpossibleSizeReportsNoMemory) {
  Matrix a;
  // 2^62 elements still fit a 64-bit count, but their size in bytes does not; in the next line the
  // count itself overflows.
  EXPECT_EQ(a.allocate(int64_t{1} << 31, int64_t{1} << 31), Matrix::kStatusNoMemory);
  EXPECT_EQ(a.allocate(int64_t{1} << 40, int64_t{1} << 40), Matrix::kStatusNoMemory);
  EXPECT_FALSE(a.allocated());
}

TEST(ArrayView, IndexesCallerStorage) {
  double storage[6] = {0, 1, 2, 3, 4, 5};
  const ArrayView<double, 2> view(storage, 2, 3);
  // Two rows per column: (2, 1) is at offset 1, (1, 3) at 4 and (2, 3) at 5.
  EXPECT_EQ(view(2, 1), 1.0);
  EXPECT_EQ(view(1, 3), 4.0);
  view(2, 3) = 9.0;
  EXPECT_EQ(storage[5], 9.0);
}

TEST(FixedText, PadsCutsAndComparesWithoutTrailingBlanks) {
  FixedText<7> name;
  EXPECT_TRUE(name.blank());
  name = "Chi2";
  EXPECT_EQ(name.str(), "Chi2   ");
  EXPECT_EQ(name.trimmed(), "Chi2");
  EXPECT_TRUE(name == "Chi2");
  EXPECT_TRUE(name == "Chi2  ");
  name = "standard deviation";
  EXPECT_EQ(name.str(), "standar");
}

}  // namespace
}  // namespace brunvel
