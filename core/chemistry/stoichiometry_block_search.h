// The search for a small stoichiometric pattern as a self-contained block of a
// model's stoichiometry matrix: rows (species) and columns (reactions) whose
// coefficients equal the pattern, where the chosen reactions involve no other
// species and the chosen species take part in no other reaction. The model
// report uses it to recognise the reaction schemes with closed forms.
#pragma once

#include <cstdint>

namespace EQUILIBRIUMSOLVERS {

// An integer matrix of caller storage: element (i, j), both from 1, at
// base[(i − 1)·rowStride + (j − 1)·colStride]; extents below 1 count as 0.
struct IntMatrixView {
  const int32_t* base = nullptr;
  int32_t rows = 0;
  int32_t cols = 0;
  int64_t rowStride = 1;
  int64_t colStride = 0;

  int32_t operator()(int32_t i, int32_t j) const { return base[(i - 1) * rowStride + (j - 1) * colStride]; }
};

// Marks of a subset's first entry: not yet started, and nothing to enumerate.
inline constexpr int32_t kSubsetStart = 99;
inline constexpr int32_t kSubsetEmpty = 999;

// Enumerates row subsets of A of B's row count in lexicographic order and,
// for each, column subsets of B's column count; returns 1 with the first
// matching isolated block in ROWS and COLS (ascending), else 0 with the final
// enumeration marks there (ROWS(1) = rows of A + 1 after a search that ran).
// A pattern larger than A returns 0 and leaves ROWS and COLS alone. ROWS and
// COLS hold at least max(1, rows of B) and max(1, columns of B) entries.
int32_t SUBSETENUM(const IntMatrixView& A, const IntMatrixView& B, int32_t* ROWS, int32_t* COLS);

}  // namespace EQUILIBRIUMSOLVERS
