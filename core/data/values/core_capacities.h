// Capacities, word types and marker values shared by every record and routine
// of the numerical core. The capacities are fixed at build time: no record grows
// beyond them, and the interface sizes its hand-over data by the same numbers.
#pragma once

#include <cstdint>

// The real that means "no value" in any real field; the interface shows it as
// "[none]".
inline constexpr double NO_VALUE = -9.87654e-35;
// The field holds a value (is not NO_VALUE).
inline constexpr bool HasValue(double x) { return x != NO_VALUE; }

namespace brunvel {

// A logical word of the core records: zero false, non-zero true.
using Logical = int32_t;
// A one-byte logical of the records whose layout the interface shares.
using Logical1 = int8_t;

inline constexpr int32_t kMaxRuns = 32;                 // run index 1..32
inline constexpr int32_t kMaxScans = 9801;              // scan index 1..9801
inline constexpr int32_t kMaxRadialIndex = 10001;       // radial index 0..10001 (10002 grid points)
inline constexpr int32_t kMaxSpecies = 96;              // species of a model
inline constexpr int32_t kMaxReactions = 95;            // reactions of a model
inline constexpr int32_t kMaxComponents = 12;           // components of a model
inline constexpr int32_t kMaxSpeciesParameters = 8;     // molecular parameters per species
inline constexpr int32_t kParameterTypes = 81;          // parameter type codes 1..81
inline constexpr int32_t kMaxFitParameters = 4413;      // fit parameters
inline constexpr int32_t kMaxSelfAssociations = 2;      // infinite self-associations of a model
inline constexpr int32_t kMaxNmers = 1000;              // n-mers of one self-association
inline constexpr int32_t kGridRegions = 3;              // grid-density regions per run
inline constexpr int32_t kDeveloperOptions = 35;        // developer switches
inline constexpr int32_t kDebugOutputs = 30;            // debug outputs
inline constexpr int32_t kMaxScanPairs = 4900;          // dc/dt scan-pair slots per run
inline constexpr int32_t kMaxScanSequences = 50;        // scan sequences per run
inline constexpr int32_t kMaxNoiseStdDevs = 2500;       // noise standard deviations of a simulation
inline constexpr int32_t kScanBitWords = 307;           // 32-bit words of a run's scans-to-fit bit set

static_assert(kScanBitWords * 32 >= kMaxScans, "one bit per scan");

// -1e50 marks a missing value in arrays read back from minimum files.
inline constexpr double kMinFileMissingValue = -1e50;
// 5e10 marks a missing extinction coefficient.
inline constexpr double kMissingExtinctionCoefficient = 5e10;
// An unset parameter limit as the interface hands it over.
inline constexpr double kUnsetLimitLow = -1.797e308;
inline constexpr double kUnsetLimitHigh = 1.797e308;

}  // namespace brunvel
