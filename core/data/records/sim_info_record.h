// The simulation information of a simulated run (SimInfoRecord), the record
// that heads a simulated run's output, and the core's copy of it that the
// control-file hand-over fills before a simulation (SIMOUTPUTHEADER).
#pragma once

#include <cstddef>
#include <cstdint>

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
  uint8_t reserved[96] = {};
};
static_assert(sizeof(SimInfoRecord) == SimInfoRecord::kBytes, "the record is handed over as a fixed block");
static_assert(offsetof(SimInfoRecord, loadConc) == 40 && offsetof(SimInfoRecord, noiseStdDev) == 136 &&
                  offsetof(SimInfoRecord, Keq) == 160 && offsetof(SimInfoRecord, kf) == 920 &&
                  offsetof(SimInfoRecord, kr) == 1680 && offsetof(SimInfoRecord, molPars) == 2440 &&
                  offsetof(SimInfoRecord, BrunvelVersion) == 8584 && offsetof(SimInfoRecord, PTYPE) == 8588 &&
                  offsetof(SimInfoRecord, nComp) == 8620 && offsetof(SimInfoRecord, parNames) == 8624 &&
                  offsetof(SimInfoRecord, temperatureDegC) == 8680 && offsetof(SimInfoRecord, maxComp) == 8688 &&
                  offsetof(SimInfoRecord, reserved) == 8696,
              "offsets of the simulation-information record");

// Places inside `reserved` of the fields the control-file hand-over sets: the
// lower and upper signal limits (doubles), the scan format, data length and
// data type bytes with a zero byte after them, and the reference intensity (4
// bytes: a float for data type 3, else an integer).
inline constexpr size_t kSimInfoSignalLimitsAt = 8696;
inline constexpr size_t kSimInfoFormatBytesAt = 8712;
inline constexpr size_t kSimInfoRefIntensityAt = 8716;
inline constexpr int32_t kSimInfoProgramVersion = 794;

// The header of the run the next simulation produces.
inline SimInfoRecord SIMOUTPUTHEADER;

}  // namespace brunvel
