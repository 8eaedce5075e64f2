// The simulation information of a simulated run (SimInfoRecord), which the
// core fills, the cell data files store and the preprocessor reads, and the
// core's copy of it that the control-file hand-over fills before a simulation
// (SIMOUTPUTHEADER).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/data/services/record_families.h"

namespace brunvel {

// The simulation information of a simulated run: how the numerical core
// simulated it. The core hands the record over as a block and older cell data
// files store it as an image, so its layout is fixed at 8,792 bytes with every
// field directly after the one before (the offsets are pinned below).
struct SimInfoRecord {
  static constexpr int kBytes = 8792;
  static constexpr int kMaxComp = 12;
  static constexpr int kMaxRxns = 95;
  static constexpr int kMaxSpecies = 96;
  static constexpr int kMaxParPerSpecies = 8;
  static constexpr int kParNameBytes = 7;  // up to 6 characters and a zero byte

  int32_t fixedPartLength = 0;     // 8792, or the stored length of the current file form
  int32_t nRadii = 0;              // radial points used to simulate a scan
  double fracConcChg = 0.0;        // concentration change allowed before the time step grows
  double fracTot = 0.0;            // second concentration-change fraction of the step control
  double dtAdj0 = 0.0;             // initial time step
  double dtAdj = 0.0;              // fractional increase of the time step
  double loadConc[kMaxComp] = {};  // loading concentration of each component, mg/ml
  double noiseStdDev = 0.0;        // standard deviation of the added Gaussian noise
  int32_t nRxns = 0;               // 0..95
  int32_t nSpecies = 0;            // 1..96
  int32_t parPerSpecies = 0;       // 3..8
  int32_t nGrid = 0;               // points of each simulated scan as output
  double Keq[kMaxRxns] = {};
  double kf[kMaxRxns] = {};
  double kr[kMaxRxns] = {};
  double molPars[kMaxParPerSpecies][kMaxSpecies] = {};  // [parameter][species]
  int32_t BrunvelVersion = 0;                           // major x 100 + minor, + 100000 for a developer build
  int32_t PTYPE[kMaxParPerSpecies] = {};
  int32_t nComp = 0;  // 1..12
  char parNames[kMaxParPerSpecies][kParNameBytes] = {};
  double temperatureDegC = 0.0;
  int16_t maxComp = 0;  // limits of the program that simulated the data
  int16_t maxSpecies = 0;
  int16_t maxRxns = 0;
  int16_t maxParPerSpecies = 0;
  // The output settings of the simulated data: the clamp of the signal, and
  // how its multi-wavelength scans are stored (scan format, data length in
  // bytes, data type 1 unsigned, 2 signed integer, 3 float).
  double signalLimitLo = 0.0;
  double signalLimitHi = 0.0;
  int8_t scanFormat = 0;
  int8_t dataLength = 0;
  int8_t dataType = 0;
  uint8_t zero = 0;
  // The reference intensity of binary scans: an int32, or for data type 3 the
  // bits of a float (ReferenceIntensity reads either).
  int32_t referenceIntensity = 0;
  uint8_t reserved[72] = {};

  double ReferenceIntensity() const {
    return dataType == 3 ? static_cast<double>(std::bit_cast<float>(referenceIntensity)) : referenceIntensity;
  }
};
static_assert(sizeof(SimInfoRecord) == SimInfoRecord::kBytes, "the record is handed over as a fixed block");
static_assert(offsetof(SimInfoRecord, loadConc) == 40 && offsetof(SimInfoRecord, noiseStdDev) == 136 &&
                  offsetof(SimInfoRecord, Keq) == 160 && offsetof(SimInfoRecord, kf) == 920 &&
                  offsetof(SimInfoRecord, kr) == 1680 && offsetof(SimInfoRecord, molPars) == 2440 &&
                  offsetof(SimInfoRecord, BrunvelVersion) == 8584 && offsetof(SimInfoRecord, PTYPE) == 8588 &&
                  offsetof(SimInfoRecord, nComp) == 8620 && offsetof(SimInfoRecord, parNames) == 8624 &&
                  offsetof(SimInfoRecord, temperatureDegC) == 8680 && offsetof(SimInfoRecord, maxComp) == 8688 &&
                  offsetof(SimInfoRecord, signalLimitLo) == 8696 &&
                  offsetof(SimInfoRecord, scanFormat) == 8712 && offsetof(SimInfoRecord, referenceIntensity) == 8716 &&
                  offsetof(SimInfoRecord, reserved) == 8720,
              "offsets of the simulation-information record");

// The program version the simulated runs of this build record.
inline constexpr int32_t kSimInfoProgramVersion = 794;

struct SimOutputHeaderRecords {
  // The header of the run the next simulation produces.
  SimInfoRecord SIMOUTPUTHEADER;
};
inline constinit SimOutputHeaderRecords theSimOutputHeaderRecords{};
inline const bool theSimOutputHeaderRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSimOutputHeaderRecords); });
// The module's names, each a field of theSimOutputHeaderRecords.
inline auto& SIMOUTPUTHEADER = theSimOutputHeaderRecords.SIMOUTPUTHEADER;

}  // namespace brunvel
