// The search for an isolated stoichiometric block.
#include "core/chemistry/stoichiometry_block_search.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace EQUILIBRIUMSOLVERS;

// A matrix written row by row in the test, stored by columns as the model's.
struct Matrix {
  int32_t rows, cols;
  std::vector<int32_t> data;
  // The list is read row by row but stored at i + j * r, so a test can lay out the stoichiometry
  // as it reads on paper. The list must hold at least r * c numbers, because the iterator is
  // advanced without a check.
  Matrix(int32_t r, int32_t c, std::initializer_list<int32_t> rowWise) : rows(r), cols(c), data(r * c) {
    auto it = rowWise.begin();
    for (int32_t i = 0; i < r; ++i)
      for (int32_t j = 0; j < c; ++j) data[i + j * r] = *it++;
  }
  // Steps of 1 between rows and of rows between columns match the storage order set in the
  // constructor. The view points into data, so the matrix must outlive it.
  IntMatrixView View() const { return {data.data(), rows, cols, 1, rows}; }
};

struct Found {
  int32_t result;
  std::array<int32_t, 4> rows{}, cols{};
};

Found Search(const Matrix& A, const Matrix& B) {
  Found f;
  // The -7 marks entries the search did not write, since it is neither an index nor an end mark
  // that the tests expect.
  f.rows.fill(-7);
  f.cols.fill(-7);
  f.result = SUBSETENUM(A.View(), B.View(), f.rows.data(), f.cols.data());
  return f;
}

const Matrix kConversion(2, 1, {-1, 1});  // one reaction A -> B

// Rows 1 and 2 match the pattern in column 1, but row 2 also has -1 in column 2, so that block is
// not isolated and the search has to go on.
TEST(SubsetEnum, FindsTheIsolatedOccurrenceAfterAnEntangledOne) {
  // Species 1, 2 react in reaction 1 but species 2 also in reaction 2; species
  // 3, 4 form an isolated A -> B in reaction 3.
  const Matrix A(4, 3, {-1, 0, 0,   //
                        1, -1, 0,   //
                        0, 0, -1,   //
                        0, 0, 1});
  const Found f = Search(A, kConversion);
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(f.rows[0], 3);
  EXPECT_EQ(f.rows[1], 4);
  EXPECT_EQ(f.cols[0], 3);
}

// Rows 1, 2 with column 1 and rows 3, 4 with column 2 are both isolated, so the result depends on
// the order of the search alone.
TEST(SubsetEnum, SmallestRowSubsetThenSmallestColumnSubsetWins) {
  const Matrix A(4, 2, {-1, 0,  //
                        1, 0,   //
                        0, -1,  //
                        0, 1});
  const Found f = Search(A, kConversion);
  ASSERT_EQ(f.result, 1);
  EXPECT_EQ(f.rows[0], 1);
  EXPECT_EQ(f.rows[1], 2);
  EXPECT_EQ(f.cols[0], 1);
}

TEST(SubsetEnum, WholeMatrixPatternNeedsOnlyEquality) {
  const Matrix A(2, 2, {-1, 2, 1, -2});
  EXPECT_EQ(Search(A, A).result, 1);
  const Matrix other(2, 2, {-1, 2, 1, -1});
  EXPECT_EQ(Search(A, other).result, 0);
}

TEST(SubsetEnum, SizesThatDoNotFitAndEmptyPatterns) {
  const Matrix A(2, 1, {-1, 1});
  const Matrix tall(3, 1, {-1, 1, 0});
  Found f = Search(A, tall);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.rows[0], -7);  // untouched
  EXPECT_EQ(f.cols[0], -7);
  const Matrix wide(2, 2, {-1, 0, 1, 0});
  EXPECT_EQ(Search(A, wide).result, 0);

  // A pattern without rows differs from one that is too large: it also returns 0, but it writes
  // kSubsetEmpty to the first row instead of leaving it untouched.
  const Matrix noRows(0, 1, {});
  f = Search(A, noRows);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.rows[0], kSubsetEmpty);
  const Matrix noCols(1, 0, {});
  EXPECT_EQ(Search(A, noCols).result, 0);
}

// Rows 1 and 2 fit in column 1, but row 1 also takes part in column 2, so no isolated block
// exists.
TEST(SubsetEnum, AFailedSearchLeavesTheEndMark) {
  const Matrix A(3, 2, {-1, 1,  //
                        1, 0,   //
                        0, -1});
  const Found f = Search(A, kConversion);
  EXPECT_EQ(f.result, 0);
  EXPECT_EQ(f.rows[0], 4);  // rows of A + 1
}

}  // namespace
