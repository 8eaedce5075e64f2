// The small sub-records of the control data (Claverie integrator settings,
// near-base treatment, weighting, addendum, bit sets, F-statistics increments,
// self-association), light enough for the preference set to hold one.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/data/numerics/fraction.h"
#include "core/data/values/core_capacities.h"

namespace brunvel {

// Two doubles are equal only when neither is a NaN and neither is less than the other.
inline bool ControlDoubleEqual(double a, double b) { return !(a < b) && !(b < a) && a == a && b == b; }

// Claverie integrator settings (the preference set's defaults at construction).
struct ClaverieParams {
  double clavDtInitial = 0.01;       // initial time interval of a simulation, s
  double clavConcChange = 0.02;      // max fractional concentration change to increase dt
  double clavConcFracLimit = 1e-6;   // max absolute concentration to increase dt
  double clavDtChange0 = 1.02;       // fractional time-step increase at t = 0
  double clavDtChange1 = 1.02;       // at t > 0
  bool negativeContinue = false;     // go on after the halvings despite negative concentrations
  int32_t nSpacings = 1;             // grid-density regions a new data set gets
  double fractDist[kGridRegions] = {1.0, NO_VALUE, NO_VALUE};
  int32_t gridDens[kGridRegions] = {1, -1, -1};
  int32_t nTimeStepTries = 4;        // max halvings of the time step
  int32_t nPointsDefFitSE = 500;     // default radial points: equilibrium fit
  int32_t nPointsDefFitSV = 500;     // velocity fit
  int32_t nPointsDefSimSE = 500;     // equilibrium simulation
  int32_t nPointsDefSimSV = 1500;    // velocity simulation
  int32_t nConcCheck0 = 2;           // meniscus points ignored by the dt check
  int32_t nConcCheck1 = 5;           // base points ignored
  int32_t nAllowedBad = 0;           // base points allowed to be bad before a smaller step

  bool Differs(const ClaverieParams& other) const;
};

// What a file read without baseAdjReal gets, and a record gets at construction.
struct BaseAdjParams {
  bool useCount = false;       // last N points rather than a fraction
  double concLimitLo = 0.0;
  double concLimitHi = 100.0;
  bool flags[5] = {false, false, false, false, false};  // exponential, polynomial, low limit, high limit, smooth
  double pointFraction = 0.05;
  int32_t nPoints = -1;
  int32_t polyDegree = -1;
  int32_t nSmooth = -1;
  int32_t smoothCoeffs[21] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// Weighting of one data set.
struct WeightSpec {
  int32_t weightingChoice = 0;  // 0 none, 1 by cell type, 2 plateau, 3 stdDevUser
  double stdDevUser = 0.0;      // the point standard deviation of choice 3
  bool weightUseError = false;  // use the scan files' error estimates
  std::string stdDevPath;       // standard deviation by wavelength (multi-wavelength data)
};

// One addendum block: a matrix for the type-80 (kind 1) or type-81 (kind 2) parameter.
struct AddendumEntry {
  std::string title;
  int32_t kind = 0;  // 0 empty
  int32_t second = 0;
  int32_t values[5] = {0, 0, 0, 0, 0};
  std::string matrix;  // lines joined by '\n'

  static void Copy(AddendumEntry& destination, const AddendumEntry& source) { destination = source; }
  static bool Differs(const AddendumEntry& a, const AddendumEntry& b);
};

// One bit per scan or wavelength of a run: bit i is bit i % 32 of word i / 32.
// Words the set does not hold count as clear bits.
struct ControlBitSet {
  std::vector<uint32_t> words;
  int32_t bitCount = 0;
  void Clear() {
    words.clear();
    bitCount = 0;
  }
  // n bits (none below 0), all clear, with every word they need.
  void Reset(int32_t n);
  // Whether bit i lies below bitCount and is set.
  bool Test(int i) const;
  // Sets bit i (0 <= i < bitCount; any other i is ignored), adding the word that holds it.
  void Set(int i);
  // The number of set bits below bitCount and below limit.
  int Count(int limit = std::numeric_limits<int>::max()) const;
  // The first n bits (none below 0) as flags; those at or past bitCount are clear.
  std::vector<bool> Flags(int n) const;
  // One bit per flag, set where the flag is.
  static ControlBitSet FromFlags(const std::vector<bool>& flags);
};

// The F-statistics increment of one parameter type; the flag is the line's second word.
struct FStatIncrementSpec {
  bool flag = false;
  double value = 0.0;
};

// The schedule of a self-associating reaction's n-mers.
struct SelfAssociationSpec {
  FRACTION expCoeffsS[4] = {{0, 1}, {2, 3}, {0, 1}, {0, 1}};
  int32_t maxNMers = 123;
  int32_t polyMeth = 1;
};

}  // namespace brunvel
