// The key table of the fitting control-file reader: every key a control file
// may hold (older keys included) as a typed record of the key-and-value
// engine, the staging storage that lives for one read, and the prefill that
// runs before the engine's defaults pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/preference_record.h"
#include "config/preference_set.h"
#include "core/data/numerics/fraction.h"
#include "files/control/control_file_record.h"

namespace brunvel {

// Cell columns of a staged molecular parameter: the 32 data sets, then the all-cells value.
inline constexpr int kStagedCellColumns = kControlDataSets + 1;
inline constexpr int kStagedMolParCount = kControlParams * kControlSpecies * kStagedCellColumns;
// The fit-word code of a staged molecular parameter that no line set.
inline constexpr uint8_t kFitCodeNotRead = 'j';
// Texts the equation lines may take in all.
inline constexpr size_t kEqnCapacity = 185320;
inline constexpr size_t kEqnUCapacity = 9000;
// Entries a schedule may hold.
inline constexpr size_t kScheduleCapacity = 2500;

// What the engine reads for the derivations rather than into the control data.
struct ControlReadStaging {
  std::string modelName;
  // [parameter][species][cell column], column 33 the all-cells value.
  std::vector<double> molPar, molParLo, molParHi, molParFStat;
  std::vector<uint8_t> molParCode;
  std::array<uint8_t, kControlReactions> KeqCode{}, kfCode{}, krCode{};
  std::array<uint8_t, kControlDataSets * kControlComponents> loadConcCode{}, synBndyFracCode{};
  std::array<uint8_t, kControlDataSets> meniscusCode{}, baseCode{}, yOffsetCode{};
  std::array<std::string, kControlDataSets * kControlSpecies> extCoeffPath;  // [data set][species]
  std::array<std::string, kControlDataSets> cellDataFile, scansToFit, wavelengthsToFit, syntheticBoundaryScans,
      stdDevPath;
  std::array<int32_t, kControlDataSets> syntheticBoundary{}, weightingChoice{};
  std::array<bool, kControlDataSets> weightUseError{}, writeDiffFiles{};
  std::array<double, kControlDataSets> weightUser{}, stdDevUser{};
  std::string plotColors, pointSize, calcCurveWidth;
  bool plotTicks = false;
  bool useNREquilibration = false;
  bool monteCarlo = false;
  bool useDeletedPoints = false;
  std::array<bool, 6> baseAdjLogical{};
  std::array<int32_t, 24> baseAdjInteger{};
  std::array<double, 3> baseAdjReal{};
  std::array<FRACTION, 4 * kMaxSelfAssociations> expCoeffsS{};
  std::array<int32_t, kMaxSelfAssociations> maxNMers{}, polyMeth{};
  int32_t iRefInt = 0;
  float iRefFloat = 0.0f;
  bool iRefIntLast = false;  // which of the two reference-intensity keys came last
  AddendumBlock addenda[2];
  int32_t sampleNumber = -1;
  int32_t listCount = 0;  // the counts of lists whose count the control data does not keep

  ControlReadStaging();
};

// The records in table order, closed by the blank record, and beside each the
// ranges of its subscripts in declared order (0 where the record has fewer).
struct ControlKeyTable {
  std::vector<PreferenceRecord> records;
  std::vector<std::array<int32_t, 3>> ranges;
};

// Builds the table over the control data and the staging storage.
void ControlKeyTableBuild(ControlFileRecord& c, ControlReadStaging& s, const PreferenceValues& p,
                          ControlKeyTable& table);

// Sets what the defaults pass leaves alone or does not cover: staged
// molecular parameters unset and not read, tied data sets none, the
// self-association settings, meniscus and base, the loading-concentration
// kinds, output and plot settings from the preferences, gridTypeX the marker
// 3 (not read), the near-base marker and no addenda.
void ControlReadPrefill(ControlFileRecord& c, ControlReadStaging& s, const PreferenceValues& p);

}  // namespace brunvel
