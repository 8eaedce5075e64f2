// The records the core posts to the main window for the F-statistics plot,
// and the fit data the core registers for the fit screen's plots. A posted
// record belongs to its message: the poster never touches it again.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/services/record_families.h"

namespace brunvel {

inline constexpr size_t kFStatTextChars = 100;   // longest caption of the F-statistics plot
inline constexpr size_t kFStatLabelChars = 19;   // longest label of a stored line

// The caption of the F-statistics plot window.
struct FStatTextRecord {
  std::string text;
};

// A new curve: the plot's ranges are fitted to it and stored lines and points forgotten.
struct FStatCurveRecord {
  std::vector<double> x;
  std::vector<double> y;
};

// A line across the plot: kind 0 vertical at x = value, otherwise horizontal
// at y = value. The label is copied when posted.
struct FStatLineRecord {
  int32_t kind = 0;
  double value = 0.0;
  int32_t colour = 0;  // 0x00BBGGRR
  int32_t style = 0;   // pen style
  std::string label;
};

// Points drawn in one colour.
struct FStatPointsRecord {
  std::vector<double> x;
  std::vector<double> y;
  int32_t colour = 0;
};

// The fit's run data as the core registered it (FitDataSizesSet); the
// pointers are the core's own arrays, read by the interface when it paints.
struct FitRunData {
  const double* observed = nullptr;  // [run][scan][wavelength][point]
  const double* radii = nullptr;     // [run][scan][point], cm
  int32_t pointsPerScan = 0;
  int32_t scansPerRun = 0;
  int32_t wavelengthsPerScan = 0;
};

// The equilibrium calculator's n-mer values (EquilCalcSpeciesSet).
struct NmerResults {
  const double* values = nullptr;
  int32_t count = 0;
};

struct FitScreenRegisteredRecords {
  FitRunData FitRunDataRegistered;
  NmerResults NmerResultsRegistered;
};
inline constinit FitScreenRegisteredRecords theFitScreenRegisteredRecords{};
inline const bool theFitScreenRegisteredRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitScreenRegisteredRecords); });
// The module's names, each a field of theFitScreenRegisteredRecords.
inline auto& FitRunDataRegistered = theFitScreenRegisteredRecords.FitRunDataRegistered;
inline auto& NmerResultsRegistered = theFitScreenRegisteredRecords.NmerResultsRegistered;

}  // namespace brunvel
