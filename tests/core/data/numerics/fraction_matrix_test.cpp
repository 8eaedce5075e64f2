// Fraction matrices: echelon factorisation, elimination with the identity,
// products and the trace listing.
#include "core/data/numerics/fraction_matrix.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "core/data/services/unit_table.h"
#include "tests/core/data/trace_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

// The tests check exact fraction arithmetic on the leading block of large fixed-size matrices:
// factorisation into P, L and U, elimination alongside the identity, products and three kinds of
// listing. Fill sets that block, the routine under test runs on it, and Rows turns the result into
// reduced texts to compare. Storage runs column by column, so a block handed to FRACTION_MATMUL
// also carries the row extent of the matrix it lies in, 96 for the large ones.
template <class Matrix>
void Fill(Matrix& a, std::initializer_list<std::initializer_list<FRACTION>> rows) {
  // Indices start at 1, and only the entries listed are written. Whatever the matrix held outside
  // them stays, which matters where one matrix is filled several times.
  int32_t i = 1;
  for (const auto& row : rows) {
    int32_t j = 1;
    for (const FRACTION& value : row) a(i, j++) = value;
    ++i;
  }
}

// The leading block of a as reduced texts, row by row, for readable failures.
template <class Matrix>
std::vector<std::string> Rows(const Matrix& a, int32_t rows, int32_t columns) {
  std::vector<std::string> texts;
  for (int32_t i = 1; i <= rows; ++i) {
    std::string text;
    for (int32_t j = 1; j <= columns; ++j) text += (j > 1 ? " " : "") + FRACTION_TO_TEXT(a(i, j)).trimmed();
    texts.push_back(text);
  }
  return texts;
}

using Strings = std::vector<std::string>;

// Holds the input A and the three results of a factorisation. Each matrix has more than nine
// thousand fractions, so they live on the heap. Run must leave A as it was: the property test
// factorises the same A twice and then builds another matrix from it.
struct Factors {
  std::unique_ptr<FractionMatrix96x95> A = std::make_unique<FractionMatrix96x95>();
  std::unique_ptr<FractionMatrix96x96> P = std::make_unique<FractionMatrix96x96>();
  std::unique_ptr<FractionMatrix96x96> L = std::make_unique<FractionMatrix96x96>();
  std::unique_ptr<FractionMatrix96x95> U = std::make_unique<FractionMatrix96x95>();
  void Run(int32_t N, int32_t M, bool reduce) { FRACTION_RREF(N, M, *A, reduce, *P, *L, *U); }
};

TEST(FractionRref, WorkedExamples) {
  Factors f;
  // The first pivot position holds 0, so the rows are swapped. P records the swap, and L stays the
  // identity because nothing is left to eliminate.
  Fill(*f.A, {{{0, 1}, {1, 1}}, {{2, 1}, {3, 1}}});
  f.Run(2, 2, false);
  EXPECT_EQ(Rows(*f.P, 2, 2), (Strings{"0 1", "1 0"}));
  EXPECT_EQ(Rows(*f.L, 2, 2), (Strings{"1 0", "0 1"}));
  EXPECT_EQ(Rows(*f.U, 2, 2), (Strings{"2 3", "0 1"}));

  // Row 2 is twice row 1: the multiplier 2 goes into L(2, 1) and the second row of U becomes zero.
  Fill(*f.A, {{{1, 1}, {2, 1}}, {{2, 1}, {4, 1}}});
  f.Run(2, 2, true);
  EXPECT_EQ(Rows(*f.U, 2, 2), (Strings{"1 2", "0 0"}));
  EXPECT_EQ(FRACTION_TO_TEXT((*f.L)(2, 1)).trimmed(), "2");

  // Column 1 has no pivot, so the pivots fall in columns 2 and 3. Row 2 becomes 4 - 3 x 2 = -2 in
  // column 3, is scaled to 1, and then clears the 2 above it.
  Fill(*f.A, {{{0, 1}, {1, 1}, {2, 1}}, {{0, 1}, {3, 1}, {4, 1}}});
  f.Run(2, 3, true);
  EXPECT_EQ(Rows(*f.U, 2, 3), (Strings{"0 1 0", "0 0 1"}));

  Fill(*f.A, {{{2, 1}, {1, 1}}, {{4, 1}, {3, 1}}});
  f.Run(2, 2, true);
  EXPECT_EQ(Rows(*f.U, 2, 2), (Strings{"1 0", "0 1"}));
}

TEST(FractionRref, LeavesEntriesOutsideTheBlockAsGiven) {
  Factors f;
  (*f.A)(3, 1) = {7, 1};  // row N + 1
  (*f.A)(1, 3) = {5, 1};  // column M + 1
  Fill(*f.A, {{{0, 1}, {1, 1}}, {{2, 1}, {3, 1}}});
  f.Run(2, 2, true);
  EXPECT_EQ(FRACTION_TO_TEXT((*f.U)(3, 1)).trimmed(), "7");
  EXPECT_EQ(FRACTION_TO_TEXT((*f.U)(1, 3)).trimmed(), "5");
  // U takes over the entries of A outside the block, but P's identity ends at row N, so its
  // diagonal is 0 here.
  EXPECT_EQ(FRACTION_TO_TEXT((*f.P)(3, 3)).trimmed(), "0");
}

// Random integer matrices of deficient rank: P·A = L·U without reduction, and
// the reduced form is that of the matrix after any invertible row operations
// (the reduced row echelon form of a row space is unique).
TEST(FractionRref, FactorisationAndReducedFormProperties) {
  // A fixed seed, so a failing trial number can be run again with the same matrices.
  std::mt19937 random(3);
  std::uniform_int_distribution<int32_t> entry(-3, 3);
  constexpr int32_t N = 6, M = 5;
  for (int trial = 0; trial < 50; ++trial) {
    Factors f;
    for (int32_t j = 1; j <= M; ++j) {
      for (int32_t i = 1; i <= 4; ++i) (*f.A)(i, j) = {entry(random), 1};
      // Rows 5 and 6 are combinations of rows 1 to 4.
      (*f.A)(5, j) = (*f.A)(1, j) + (*f.A)(2, j) * FRACTION{1, 2};
      (*f.A)(6, j) = (*f.A)(3, j) - (*f.A)(4, j);
    }
    f.Run(N, M, false);
    // The products are packed without gaps, so their row extent is N, while the factors keep 96.
    std::vector<FRACTION> pa(N * M), lu(N * M);
    FRACTION_MATMUL({f.P->data(), N, N, 96}, {f.A->data(), N, M, 96}, {pa.data(), N, M, N});
    FRACTION_MATMUL({f.L->data(), N, N, 96}, {f.U->data(), N, M, 96}, {lu.data(), N, M, N});
    for (size_t k = 0; k < pa.size(); ++k) ASSERT_TRUE(pa[k] == lu[k]) << "trial " << trial;
    // L must be unit lower triangular: zeros above the diagonal and ones on it.
    for (int32_t i = 1; i <= N; ++i) {
      for (int32_t j = i + 1; j <= N; ++j) ASSERT_TRUE((*f.L)(i, j) == 0);
      ASSERT_TRUE((*f.L)(i, i) == 1);
    }

    f.Run(N, M, true);
    const Strings reduced = Rows(*f.U, N, M);
    Factors g;
    // Rows mixed: row i of the new matrix is row i plus twice row i + 1,
    // taken in reverse order.
    for (int32_t j = 1; j <= M; ++j) {
      // New row 1 is old row 6 plus twice old row 5, and so on down to new row 6, which is old row
      // 1 alone. Apart from the reversed order this is a triangular mix with ones on the diagonal,
      // so it can be undone and the row space stays the same.
      for (int32_t i = 1; i <= N; ++i) {
        FRACTION value = (*f.A)(N + 1 - i, j);
        if (i < N) value = value + (*f.A)(N - i, j) * FRACTION{2, 1};
        (*g.A)(i, j) = value;
      }
    }
    g.Run(N, M, true);
    ASSERT_EQ(Rows(*g.U, N, M), reduced) << "trial " << trial;
  }
}

TEST(FractionGaussJordan, InvertsLowerTriangularMatrices) {
  auto A = std::make_unique<FractionMatrix96x96>();
  auto B = std::make_unique<FractionMatrix96x96>();
  Fill(*A, {{{1, 1}, {0, 1}}, {{1, 2}, {1, 1}}});
  FRACTION_GAUSSJORDAN(2, *A, *B);
  EXPECT_EQ(Rows(*B, 2, 2), (Strings{"1 0", "-1/2 1"}));
  // Row 1 is halved to give 1/2. Row 2 loses one times that and is divided by 4, giving -1/8 and
  // 1/4.
  Fill(*A, {{{2, 1}, {0, 1}}, {{1, 1}, {4, 1}}});
  FRACTION_GAUSSJORDAN(2, *A, *B);
  EXPECT_EQ(Rows(*B, 2, 2), (Strings{"1/2 0", "-1/8 1/4"}));

  // A random lower triangular matrix times its computed inverse is I.
  std::mt19937 random(8);
  // The diagonal distribution starts at 1 because it also supplies the denominators, and because a
  // zero on the diagonal would leave the matrix without an inverse.
  std::uniform_int_distribution<int32_t> entry(-4, 4), diagonal(1, 5);
  constexpr int32_t N = 8;
  // Clears the block filled above; the loop below writes only the diagonal and what lies under it.
  A->fill({0, 1});
  for (int32_t i = 1; i <= N; ++i) {
    for (int32_t j = 1; j < i; ++j) (*A)(i, j) = {entry(random), diagonal(random)};
    (*A)(i, i) = {diagonal(random) * (i % 2 ? 1 : -1), diagonal(random)};
  }
  FRACTION_GAUSSJORDAN(N, *A, *B);
  std::vector<FRACTION> product(N * N);
  FRACTION_MATMUL({A->data(), N, N, 96}, {B->data(), N, N, 96}, {product.data(), N, N, N});
  for (int32_t i = 0; i < N; ++i) {
    for (int32_t j = 0; j < N; ++j) EXPECT_TRUE(product[i + j * N] == (i == j ? 1 : 0)) << i << "," << j;
  }
}

TEST(FractionGaussJordan, ZeroColumnIsSkipped) {
  auto A = std::make_unique<FractionMatrix96x96>();
  auto B = std::make_unique<FractionMatrix96x96>();
  Fill(*A, {{{0, 1}, {1, 1}}, {{0, 1}, {2, 1}}});
  // The matrix is singular, so B is no inverse. The 1 above the pivot is not eliminated either, or
  // B(1, 2) would be -1/2; lower triangular input has nothing there to clear.
  FRACTION_GAUSSJORDAN(2, *A, *B);
  // Column 1 has no pivot; column 2 on row 2: pivot 2, nothing below.
  EXPECT_EQ(Rows(*B, 2, 2), (Strings{"1 0", "0 1/2"}));
}

TEST(FractionMatmul, ProductsAndNonMatchingExtents) {
  const FRACTION a[] = {{1, 2}, {3, 1}, {1, 3}, {-1, 1}};  // [[1/2, 1/3], [3, -1]]
  const FRACTION b[] = {{2, 1}, {3, 1}, {0, 1}, {6, 1}};   // [[2, 0], [3, 6]]
  FRACTION c[4];
  // Row 1 gives 1/2 x 2 + 1/3 x 3 = 2 and 1/3 x 6 = 2; row 2 gives 3 x 2 - 3 = 3 and -6.
  FRACTION_MATMUL({a, 2, 2, 2}, {b, 2, 2, 2}, {c, 2, 2, 2});
  EXPECT_EQ(Rows(FractionBlock{c, 2, 2, 2}, 2, 2), (Strings{"2 2", "3 -6"}));

  // A 2 x 3 matrix cannot be multiplied by another 2 x 3 one, as 3 columns meet 2 rows. The result
  // must then be 0/1 throughout.
  FRACTION six[6] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
  FRACTION result[6] = {};
  FRACTION_MATMUL({six, 2, 3, 2}, {six, 2, 3, 2}, {result, 2, 3, 2});
  for (const FRACTION& value : result) {
    EXPECT_EQ(value.NUMERATOR, 0);
    EXPECT_EQ(value.DENOMINATOR, 1);
  }
}

// The lines a listing wrote to a unit opened on a fresh file.
template <class Listing>
Strings ListingLines(int32_t unit, Listing listing) {
  // Declared first, so the folder is removed only after the reading stream below has closed.
  const brunvel::testing::TempDir folder;
  const std::string path = (folder / "listing.txt").string();
  EXPECT_EQ(UNITTABLE::UNIT_OPEN(unit, path, "debug"), 0);
  listing();
  // Closed before the file is read, so that everything the listing wrote is in it.
  UNITTABLE::UNIT_CLOSE(unit);
  std::ifstream file(path);
  Strings lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(FractionPluPrint, BlocksAlignedUnderTheirLetters) {
  Factors f;
  Fill(*f.A, {{{2, 1}, {1, 1}}, {{-1, 1}, {3, 1}}});
  f.Run(2, 2, false);  // L(2, 1) = -1/2, U(2, 2) = 7/2
  const brunvel::FixedText<150> title("Stoichiometry factors");
  // The call takes no unit number: this listing goes to unit 12, so that is the unit to open. Each
  // block's fields are one wider than its longest text; -1/2 in L makes them five characters wide.
  const Strings lines = ListingLines(12, [&] { FRACTION_PLU_PRINT(title, 2, 2, *f.P, *f.L, *f.U); });
  EXPECT_EQ(lines, (Strings{title.str(), "       P          L            U", "  1 ( 1 0)  (    1    0)  (   2   1)",
                            "  2 ( 0 1)  ( -1/2    1)  (   0 7/2)"}));
}

TEST(FractionMatrixPrint, SixCharacterFieldsThirteenToALine) {
  auto A = std::make_unique<FractionMatrix96x95>();
  // Fourteen columns are one more than a line holds, so each row takes two lines; with the heading
  // that makes five. Row 2 is set only in its first two columns and relies on a new matrix reading
  // as 0.
  for (int32_t j = 1; j <= 14; ++j) (*A)(1, j) = {j, 1};
  (*A)(2, 1) = {-1234567, 3};
  (*A)(2, 2) = {0, 1};
  const Strings lines = ListingLines(40, [&] { FRACTION_MATRIX_PRINT(40, A->data(), 2, 14, "Matrix A  "); });
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Matrix A  ");
  const auto padded = [](std::string text) {
    text.resize(4624, ' ');
    return text;
  };
  EXPECT_EQ(lines[1], padded("     1     2     3     4     5     6     7     8     9    10    11    12    13"));
  EXPECT_EQ(lines[2], padded("    14"));
  // The text of -1234567/3 is cut to its first six characters, not rounded or marked.
  EXPECT_EQ(lines[3], padded("-12345     0     0     0     0     0     0     0     0     0     0     0     0"));
  EXPECT_EQ(lines[4], padded("     0"));
}

TEST(FractionMatrixDump, ListsRowsOnTheTrace) {
  const brunvel::testing::TraceRecorder trace;
  const FRACTION a[] = {{1, 2}, {-3, 1}, {0, 1}, {4, 6}};  // 2 rows, column by column
  FRACTION_MATRIX_DUMP("Stoichiometry   ", a, 2, 2);
  // Read by rows, the array gives 1/2 and 0, then -3 and 4/6, which is listed as 2/3. The heading
  // loses its trailing blanks.
  EXPECT_EQ(trace.lines(), (Strings{"\nStoichiometry", "\n   1 1/2 0", "\n   2 -3 2/3"}));
}

}  // namespace
