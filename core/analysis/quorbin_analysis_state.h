// The scalars of one Quorbin analysis that its steps hand to each other: the
// points in use, the window search's settings and configuration, the noise,
// offset and monomer-N-mer settings, the last fit's coefficients and the
// whole-cell moments.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace QUORBIN {

struct QuorbinState {
  int32_t n = 0;   // points in use
  int32_t i0 = 1;  // first point of the local fits
  int32_t q = 0;   // the start-search point (N, or the offset search's point)
  bool writeFiles = false;
  bool offsetGiven = false;
  float y0 = 0.0f;

  // Window search.
  bool kGiven = false;
  int32_t k = 0, kStart = 0;
  float range = 0.0f, rangeStart = 0.0f;
  int32_t mode = 0;                  // 0, 1 or 3
  int32_t lo = 0, hi = 0, step = 0;  // bounds of the configuration
  int32_t m = 1;                     // shortening of the end fits
  int32_t quad = 0;                  // quadratic local fits
  int32_t zVariance = 0;             // variance flag of the sigma_z fits
  int32_t degree() const { return quad == 1 ? 2 : 3; }

  float sigmaTot = 0.0f;
  float cMid = 0.0f;

  int32_t monomerMode = 0;  // 0 none, 1 N-mer only, 2 sigma1 only, 3 both
  float nMer = 0.0f, sigma1 = 0.0f;

  // The last range fit's coefficients.
  float b1 = 0, b2 = 0, e1 = 0, e2 = 0, variance = 0;

  // Whole-cell moments M(1..8) and errors E(1..8); E7 is E(7)'s helper.
  std::array<float, 9> M{}, E{};
  float e7Helper = 0.0f;

  // Index limits of the defined ranges.
  int32_t i1 = 0, a = 0, b = 0, xl = 0;

  // Which minimum the data fell short of, when a step gives up for want of data.
  std::string shortfall;
};

// Fits over first..last into the state's coefficients; false when the fit
// fails (too few points, no weight, singular).
bool QuorbinFit(QuorbinState& st, int32_t first, int32_t last, int32_t degree, int32_t unitWeights, int32_t inflate);

}  // namespace QUORBIN
