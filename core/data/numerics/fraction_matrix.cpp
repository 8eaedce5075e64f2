// Fraction matrix products, echelon factorisation, elimination with the
// identity and the trace listing.
#include "core/data/numerics/fraction_matrix.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"

namespace {

constexpr FRACTION kZero{0, 1};
constexpr FRACTION kOne{1, 1};

bool IsZero(const FRACTION& a) { return a.NUMERATOR == 0; }

template <class Matrix>
void SwapRows(Matrix& a, int32_t r, int32_t k, int32_t firstColumn, int32_t lastColumn) {
  for (int32_t j = firstColumn; j <= lastColumn; ++j) std::swap(a(r, j), a(k, j));
}

// The first row below r (up to N) with a non-zero entry in column q, or 0.
template <class Matrix>
int32_t PivotRowBelow(const Matrix& a, int32_t r, int32_t q, int32_t N) {
  for (int32_t k = r + 1; k <= N; ++k) {
    if (!IsZero(a(k, q))) return k;
  }
  return 0;
}

std::string Trimmed(const FRACTION& a) { return FRACTION_TO_TEXT(a).trimmed(); }

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string WithoutTrailingBlanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The length of the longest trimmed text of the leading rows × columns block.
template <class Matrix>
size_t LongestText(const Matrix& a, int32_t rows, int32_t columns) {
  size_t longest = 0;
  for (int32_t j = 1; j <= columns; ++j) {
    for (int32_t i = 1; i <= rows; ++i) longest = std::max(longest, Trimmed(a(i, j)).size());
  }
  return longest;
}

// The unit of the echelon-factorisation listing.
constexpr int32_t kPluPrintUnit = 12;
// The line length of the matrix listing.
constexpr size_t kMatrixPrintLine = 4624;
constexpr int32_t kMatrixPrintEntriesPerLine = 13;

}  // namespace

// No program road calls this; it is kept for tests/core/data/numerics/fraction_matrix_test.cpp.
void FRACTION_MATMUL(const ConstFractionBlock& A, const ConstFractionBlock& B, const FractionBlock& C) {
  assert(C.rows == A.rows && C.columns == B.columns);
  const bool conformable = A.columns == B.rows;
  for (int32_t j = 1; j <= B.columns; ++j) {
    for (int32_t i = 1; i <= A.rows; ++i) {
      FRACTION sum = kZero;
      if (conformable) {
        for (int32_t l = 1; l <= A.columns; ++l) sum = sum + A(i, l) * B(l, j);
      }
      C(i, j) = sum;
    }
  }
}

// Forward phase: for each row r and column q, find a non-zero pivot in column
// q at or below r (the first one, not the largest: the arithmetic is exact),
// exchange it into row r, optionally scale row r to a unit pivot, and
// eliminate below it, keeping the multipliers in L. A column without a pivot
// is skipped on the same row. Back phase (reduce only): eliminate above each
// row's leading entry.
void FRACTION_RREF(const int32_t& N, const int32_t& M, const FractionMatrix96x95& A, const bool& reduce,
                   FractionMatrix96x96& P, FractionMatrix96x96& L, FractionMatrix96x95& U) {
  U = A;
  P.fill(kZero);
  L.fill(kZero);
  for (int32_t i = 1; i <= N; ++i) {
    P(i, i) = kOne;
    L(i, i) = kOne;
  }

  int32_t r = 1;
  int32_t q = 1;
  while (r <= N && q <= M) {
    if (IsZero(U(r, q))) {
      const int32_t k = PivotRowBelow(U, r, q, N);
      if (k == 0) {
        ++q;
        continue;
      }
      SwapRows(P, r, k, 1, N);
      SwapRows(L, r, k, 1, r - 1);
      SwapRows(U, r, k, 1, M);
    }
    if (reduce) {
      const FRACTION pivot = U(r, q);
      for (int32_t j = q + 1; j <= M; ++j) U(r, j) = U(r, j) / pivot;
      U(r, q) = kOne;
    }
    for (int32_t i = r + 1; i <= N; ++i) {
      if (IsZero(U(i, q))) continue;
      const FRACTION m = U(i, q) / U(r, q);
      L(i, r) = m;
      U(i, q) = kZero;
      for (int32_t j = q + 1; j <= M; ++j) U(i, j) = U(i, j) - m * U(r, j);
    }
    ++r;
    ++q;
  }

  if (!reduce) return;
  for (int32_t i = 1; i <= N; ++i) {
    int32_t j = i;
    while (j <= M && IsZero(U(i, j))) ++j;
    if (j > M) continue;
    for (int32_t k = 1; k < i; ++k) {
      if (IsZero(U(k, j))) continue;
      const FRACTION m = U(k, j) / U(i, j);
      U(k, j) = kZero;
      for (int32_t l = j + 1; l <= M; ++l) U(k, l) = U(k, l) - m * U(i, l);
    }
  }
}

// W = [A | I]; for each column q, a pivot at or below row q is exchanged into
// row q, the row is scaled to a unit pivot and the rows below are cleared.
// The right half of W is then the row transformation applied to A.
void FRACTION_GAUSSJORDAN(const int32_t& N, const FractionMatrix96x96& A, FractionMatrix96x96& B) {
  // 96 × 192 fractions: on the heap, not on the caller's stack.
  std::vector<FRACTION> storage(static_cast<size_t>(N) * 2 * N, kZero);
  const brunvel::ArrayView<FRACTION, 2> W(storage.data(), N, 2 * N);
  for (int32_t i = 1; i <= N; ++i) {
    for (int32_t j = 1; j <= N; ++j) W(i, j) = A(i, j);
    W(i, N + i) = kOne;
  }
  for (int32_t q = 1; q <= N; ++q) {
    const int32_t r = q;
    if (IsZero(W(r, q))) {
      const int32_t k = PivotRowBelow(W, r, q, N);
      if (k == 0) continue;
      SwapRows(W, r, k, 1, 2 * N);
    }
    const FRACTION pivot = W(r, q);
    for (int32_t j = q + 1; j <= 2 * N; ++j) W(r, j) = W(r, j) / pivot;
    W(r, q) = kOne;
    for (int32_t i = r + 1; i <= N; ++i) {
      if (IsZero(W(i, q))) continue;
      const FRACTION m = W(i, q);
      W(i, q) = kZero;
      for (int32_t j = q + 1; j <= 2 * N; ++j) W(i, j) = W(i, j) - m * W(r, j);
    }
  }
  for (int32_t i = 1; i <= N; ++i) {
    for (int32_t j = 1; j <= N; ++j) B(i, j) = W(i, N + j);
  }
}

// No program road calls this; it is kept for tests/core/data/numerics/fraction_matrix_test.cpp.
void FRACTION_PLU_PRINT(const brunvel::FixedText<150>& title, const int32_t& N, const int32_t& M,
                        const FractionMatrix96x96& P, const FractionMatrix96x96& L, const FractionMatrix96x95& U) {
  const size_t widthL = LongestText(L, N, N);
  const size_t widthU = LongestText(U, N, M);
  const size_t halfP = static_cast<size_t>(N);  // half of the P block's 2N characters
  const size_t halfL = static_cast<size_t>(N) * (widthL + 1) / 2;
  const size_t halfU = static_cast<size_t>(M) * (widthU + 1) / 2;
  std::string records(title.view());
  records += "\n" + WithoutTrailingBlanks(RightAligned("P", halfP + 6) + RightAligned("L", halfP + halfL + 4) +
                                          RightAligned("U", halfL + halfU + 4));
  for (int32_t i = 1; i <= N; ++i) {
    std::string line = RightAligned(std::to_string(i), 3) + " (";
    for (int32_t j = 1; j <= N; ++j) line += " " + Trimmed(P(i, j));
    line += ")  (";
    for (int32_t j = 1; j <= N; ++j) line += " " + RightAligned(Trimmed(L(i, j)), widthL);
    line += ")  (";
    for (int32_t j = 1; j <= M; ++j) line += " " + RightAligned(Trimmed(U(i, j)), widthU);
    line += ")";
    records += "\n" + WithoutTrailingBlanks(line);
  }
  UNITTABLE::UnitWrite(kPluPrintUnit, records);
}

// No program road calls this; it is kept for tests/core/data/numerics/fraction_matrix_test.cpp.
void FRACTION_MATRIX_PRINT(const int32_t& unit, const FRACTION* A, const int32_t& rows, const int32_t& columns,
                           std::string_view title) {
  const brunvel::ArrayView<const FRACTION, 2> a(A, brunvel::kMaxSpecies, std::max(columns, 0));
  std::string records(title);
  for (int32_t i = 1; i <= rows; ++i) {
    for (int32_t first = 1; first == 1 || first <= columns; first += kMatrixPrintEntriesPerLine) {
      std::string line;
      for (int32_t j = first; j <= std::min(columns, first + kMatrixPrintEntriesPerLine - 1); ++j) {
        line += RightAligned(Trimmed(a(i, j)).substr(0, 6), 6);
      }
      line.resize(kMatrixPrintLine, ' ');
      records += "\n" + line;
    }
  }
  UNITTABLE::UnitWrite(unit, records);
}

// No program road calls this; it is kept for tests/core/data/numerics/fraction_matrix_test.cpp.
void FRACTION_MATRIX_DUMP(std::string_view title, const FRACTION* A, const int32_t& N, const int32_t& M) {
  brunvel::CoreTrace("\n" + std::string(brunvel::TrailingBlanksTrimmed(title)));
  const brunvel::ArrayView<const FRACTION, 2> a(A, N, M);
  for (int32_t i = 1; i <= N; ++i) {
    std::string line = std::to_string(i);
    line = "\n" + std::string(line.size() < 4 ? 4 - line.size() : 0, ' ') + line;
    for (int32_t j = 1; j <= M; ++j) line += " " + Trimmed(a(i, j));
    brunvel::CoreTrace(line);
  }
}
