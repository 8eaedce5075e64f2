// Exhaustive search of a pattern block in a stoichiometry matrix.
#include "core/chemistry/stoichiometry_block_search.h"

#include <algorithm>
#include <vector>

namespace EQUILIBRIUMSOLVERS {

namespace {

// The next k-subset of 1..n in lexicographic order, in S(1..k) (S[0..k−1]):
// the start mark (any S(1) > n) gives (1..k); after the last subset S(1) = n + 1.
void NextSubset(int32_t n, int32_t k, int32_t* S) {
  if (n < 1 || k < 1) {
    S[0] = kSubsetEmpty;
    return;
  }
  if (S[0] > n) {
    for (int32_t i = 0; i < k; ++i) S[i] = i + 1;
    return;
  }
  int32_t d = k;
  while (d >= 1 && S[d - 1] == n - k + d) --d;
  if (d < 1) {
    S[0] = n + 1;
    return;
  }
  ++S[d - 1];
  for (int32_t j = 1; j <= k - d; ++j) S[d - 1 + j] = S[d - 1] + j;
}

// Indices 1..n not in the ascending subset S(1..k).
int32_t Complement(int32_t n, int32_t k, const int32_t* S, int32_t* out) {
  int32_t m = 0;
  int32_t p = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (p < k && S[p] == i) {
      ++p;
      continue;
    }
    out[m++] = i;
  }
  return m;
}

}  // namespace

int32_t SUBSETENUM(const IntMatrixView& A, const IntMatrixView& B, int32_t* ROWS, int32_t* COLS) {
  const int32_t nRowA = std::max(A.rows, 0);
  const int32_t nColA = std::max(A.cols, 0);
  const int32_t nRowB = std::max(B.rows, 0);
  const int32_t nColB = std::max(B.cols, 0);
  if (nRowA < nRowB || nColA < nColB) return 0;
  std::vector<int32_t> otherRows(static_cast<size_t>(nRowA));
  std::vector<int32_t> otherCols(static_cast<size_t>(nColA));
  ROWS[0] = kSubsetStart;
  for (;;) {
    NextSubset(nRowA, nRowB, ROWS);
    if (ROWS[0] > nRowA) return 0;
    COLS[0] = kSubsetStart;
    for (;;) {
      NextSubset(nColA, nColB, COLS);
      if (COLS[0] > nColA) break;
      bool match = true;
      for (int32_t i = 1; i <= nRowB && match; ++i)
        for (int32_t j = 1; j <= nColB && match; ++j) match = A(ROWS[i - 1], COLS[j - 1]) == B(i, j);
      if (!match) continue;
      const int32_t mRows = Complement(nRowA, nRowB, ROWS, otherRows.data());
      const int32_t mCols = Complement(nColA, nColB, COLS, otherCols.data());
      bool isolated = true;
      for (int32_t r = 0; r < mRows && isolated; ++r)
        for (int32_t j = 0; j < nColB && isolated; ++j) isolated = A(otherRows[r], COLS[j]) == 0;
      for (int32_t i = 0; i < nRowB && isolated; ++i)
        for (int32_t c = 0; c < mCols && isolated; ++c) isolated = A(ROWS[i], otherCols[c]) == 0;
      if (isolated) return 1;
    }
  }
}

}  // namespace EQUILIBRIUMSOLVERS
