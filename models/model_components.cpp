// Component choice by rank, and small exact-fraction helpers.
#include "models/model_components.h"

#include <algorithm>

namespace brunvel {

// Gaussian elimination on a widened copy, so the caller's matrix stays as it is. Rows above rank
// are finished pivot rows, and a column without a pivot leaves rank where it is, so the same row
// is tried on the next column.
int32_t FractionMatrixRank(const std::vector<std::vector<int32_t>>& matrix, int rows, int columns) {
  if (rows <= 0 || columns <= 0) return 0;
  // Fraction-free elimination in 128-bit integers, each row kept reduced by
  // the greatest common divisor of its entries.
  std::vector<std::vector<__int128>> a(static_cast<size_t>(rows), std::vector<__int128>(static_cast<size_t>(columns)));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) a[i][j] = matrix[i][j];
  }
  // Euclid's algorithm over the row. The divisor starts at 0, so the first non-zero entry becomes
  // it, and a row of zeros keeps 0 and is not divided. Entries 4 and -6 give 2, and the row
  // becomes 2 and -3.
  auto reduce = [](std::vector<__int128>& row) {
    __int128 divisor = 0;
    for (__int128 value : row) {
      __int128 x = value < 0 ? -value : value;
      while (x != 0) {
        const __int128 t = divisor % x;
        divisor = x;
        x = t;
      }
    }
    if (divisor > 1) {
      for (__int128& value : row) value /= divisor;
    }
  };
  int rank = 0;
  for (int column = 0; column < columns && rank < rows; ++column) {
    int pivot = rank;
    while (pivot < rows && a[pivot][column] == 0) ++pivot;
    if (pivot == rows) continue;
    std::swap(a[rank], a[pivot]);
    for (int i = rank + 1; i < rows; ++i) {
      if (a[i][column] == 0) continue;
      // Both factors are copied first because the loop overwrites a[i][column]. With pivot row (2,
      // 1) and row (3, 5), the row becomes 3*2-2*3 = 0 and 5*2-1*3 = 7.
      const __int128 p = a[rank][column];
      const __int128 q = a[i][column];
      for (int j = column; j < columns; ++j) a[i][j] = a[i][j] * p - a[rank][j] * q;
      reduce(a[i]);
    }
    ++rank;
  }
  return rank;
}

bool FractionDiffersFromInt(const FRACTION& fraction, int32_t value) {
  if (fraction.DENOMINATOR == 0) return true;
  // Cross-multiplied in 64 bits, so the fraction needs no reducing: 6/3 equals 2 because 6 = 2*3.
  return static_cast<int64_t>(fraction.NUMERATOR) != static_cast<int64_t>(value) * fraction.DENOMINATOR;
}

std::string FractionFormat(const FRACTION& fraction, int width) {
  const FRACTION reduced = FRACTION_NORMALISE(fraction);
  std::string text = std::to_string(reduced.NUMERATOR);
  if (reduced.DENOMINATOR != 1) text += "/" + std::to_string(reduced.DENOMINATOR);
  if (width > 0 && static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

int32_t ModelComponentsSelect(ModelRecord& record, const std::vector<int32_t>& candidates, int32_t& rank) {
  const int reactions = std::clamp(record.reactionCount, 0, kMaxReactions);
  const int species = std::clamp(record.speciesCount, 0, kMaxSpecies);
  // Rows: species, then one pseudo-species per self-association reaction.
  std::vector<std::vector<int32_t>> rows(static_cast<size_t>(kMaxSpecies),
                                         std::vector<int32_t>(static_cast<size_t>(reactions), 0));
  for (int s = 0; s < species; ++s) {
    for (int r = 0; r < reactions; ++r) rows[s][r] = record.stoichiometry[r][s];
  }
  int n = species;
  int associations = 0;
  for (int r = 0; r < reactions; ++r) {
    for (int s = 0; s < species; ++s) {
      if (record.stoichiometry[r][s] >= kSelfAssociationMark) continue;
      // Leaves before rank is written, so a caller may not read rank after this return.
      if (associations == kMaxSelfAssociations || n == kMaxSpecies) return 1;
      record.selfAssociationReaction[associations] = r;
      record.selfAssociationSpecies[associations++] = s;
      // The mark is replaced by an ordinary reaction that uses up species s and forms a new
      // pseudo-species. With three species the first such reaction fills row 3 and n becomes 4.
      rows[s][r] = -1;
      rows[n++][r] = 1;
      break;
    }
  }
  record.selfAssociationCount = associations;
  rows.resize(static_cast<size_t>(n));
  std::vector<int32_t> accepted;
  rank = FractionMatrixRank(rows, n, reactions);
  for (int32_t candidate : candidates) {
    if (rank == n) break;
    if (candidate < 0 || candidate >= species) continue;
    std::vector<std::vector<int32_t>> trial = rows;
    for (int s = 0; s < n; ++s) {
      for (int32_t chosen : accepted) trial[s].push_back(s == chosen ? 1 : 0);
      trial[s].push_back(s == candidate ? 1 : 0);
    }
    const int columns = reactions + static_cast<int>(accepted.size()) + 1;
    const int trialRank = FractionMatrixRank(trial, n, columns);
    // All columns must be independent. For A+B=C the reaction column has rank 1, candidate 0
    // raises it to 2 and candidate 1 to 3, which equals n and ends the loop.
    if (trialRank != columns) continue;
    rank = trialRank;
    if (accepted.size() < static_cast<size_t>(kMaxComponents)) record.componentSpecies[accepted.size()] = candidate;
    accepted.push_back(candidate);
  }
  if (rank == n) record.componentCount = std::min(static_cast<int>(accepted.size()), kMaxComponents);
  return rank != n ? 1 : 0;
}

}  // namespace brunvel
