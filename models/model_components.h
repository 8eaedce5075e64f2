// The choice of a model's component species, and the exact-fraction helpers
// shared by it and the kinetic-model details.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/numerics/fraction.h"
#include "models/model_record.h"

namespace brunvel {

// Rank of the rows x columns integer matrix (matrix[row][column]), by exact
// elimination; 0 when rows or columns is 0.
int32_t FractionMatrixRank(const std::vector<std::vector<int32_t>>& matrix, int rows, int columns);

// True when the fraction, reduced, differs from the integer.
bool FractionDiffersFromInt(const FRACTION& fraction, int32_t value);

// "n/d", or n alone when the reduced denominator is 1; right-aligned to width
// when width is above 0.
std::string FractionFormat(const FRACTION& fraction, int width);

// Chooses components from the candidates (0-based species, in order of
// preference, -1 skipped): each candidate that raises the rank of the
// reactions' columns together with those already chosen is taken, until the
// rank reaches the species count (self-association pseudo-species included);
// the model's self-association lists are rebuilt on the way. Returns 0 when the
// chosen components complete the rank, else non-zero (also for more than two
// self-association reactions).
int32_t ModelComponentsSelect(ModelRecord& record, const std::vector<int32_t>& candidates, int32_t& rank);

}  // namespace brunvel
