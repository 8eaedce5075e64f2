// Matrices of exact fractions for the reaction matrices of a model: products,
// the echelon factorisation P·A = L·U with an optional reduced form, the
// elimination that inverts a lower factor, and debugging listings.
//
// Matrices are stored column by column. The fixed matrices have 96 rows
// (species) and 95 (reactions) or 96 columns; a call works on the leading
// N rows and M columns.
#pragma once

#include <cassert>
#include <cstdint>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/text/fixed_text.h"
#include "core/data/numerics/fraction.h"

// Species by reactions: the stoichiometry matrix and its echelon form.
using FractionMatrix96x95 =
    brunvel::FixedArray<FRACTION, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxReactions)>;
// Species by species: permutation, lower factor and its inverse.
using FractionMatrix96x96 =
    brunvel::FixedArray<FRACTION, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxSpecies)>;

// A rows × columns block of a column-major fraction array whose columns lie
// `leading` entries apart; entry (i, j) counts from 1.
template <class T>
struct FractionBlockOf {
  T* data;
  int32_t rows;
  int32_t columns;
  int32_t leading;

  T& operator()(int32_t i, int32_t j) const {
    assert(i >= 1 && i <= rows && j >= 1 && j <= columns);
    return data[(i - 1) + static_cast<int64_t>(j - 1) * leading];
  }
};
using FractionBlock = FractionBlockOf<FRACTION>;
using ConstFractionBlock = FractionBlockOf<const FRACTION>;

// C = A·B, every product and partial sum in canonical form. C must have the
// rows of A and the columns of B; when the inner extents differ, C is all 0/1.
void FRACTION_MATMUL(const ConstFractionBlock& A, const ConstFractionBlock& B, const FractionBlock& C);

// Row echelon form of the leading N × M block of A with row exchanges, so
// that P·A = L·U (L unit lower triangular). With reduce, U becomes the reduced
// row echelon form and L keeps the entries eliminated from the scaled rows.
void FRACTION_RREF(const int32_t& N, const int32_t& M, const FractionMatrix96x95& A, const bool& reduce,
                   FractionMatrix96x96& P, FractionMatrix96x96& L, FractionMatrix96x95& U);

// Elimination of the leading N × N block of A extended by the identity, below
// the pivots only: for a lower triangular A with a non-zero diagonal, B is its
// exact inverse.
void FRACTION_GAUSSJORDAN(const int32_t& N, const FractionMatrix96x96& A, FractionMatrix96x96& B);

// Lists P, L and U of FRACTION_RREF on unit 12: the title (all 150
// characters), a heading with "P", "L" and "U" over their blocks, and one line
// per row i = 1..N: the row number, then " (" P(i, 1..N) ")  (" L(i, 1..N)
// ")  (" U(i, 1..M) ")", the entries of L and U right-aligned to the longest
// text of their block.
void FRACTION_PLU_PRINT(const brunvel::FixedText<150>& title, const int32_t& N, const int32_t& M,
                        const FractionMatrix96x96& P, const FractionMatrix96x96& L, const FractionMatrix96x95& U);

// Lists the leading rows × columns block of A (stored column by column with
// 96 rows) on the unit: the title, then each row as texts right-aligned in
// six characters (a longer text keeps its first six), 13 to a line; a longer
// row continues on the following lines. Lines are 4624 characters long.
void FRACTION_MATRIX_PRINT(const int32_t& unit, const FRACTION* A, const int32_t& rows, const int32_t& columns,
                           std::string_view title);

// Lists the N × M matrix A (stored column by column with N rows) on the
// trace, one line per row, under its title.
void FRACTION_MATRIX_DUMP(std::string_view title, const FRACTION* A, const int32_t& N, const int32_t& M);
