// The records a run of one cell carries besides its scans: the structure
// header, the file index, title and environment of a cell data file, the
// blank-scan settings, the simulation information and the experiment
// information (the deconvolution species, which the core fills, are among its
// simulated-run records). They hold what the run itself needs; their file
// forms belong to the cell data file reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data/records/simulated_run_records.h"

namespace brunvel {

// The 12 bytes that open the title, environment, extra-data, CellInfo and
// experiment-information structures of a cell data file.
struct StructureHeader {
  int32_t vn = 0;
  int32_t length = 0;      // bytes of the structure's fixed part after this field
  int32_t vnRequired = 0;  // program version x 100 needed to read the structure
};

// Bits of the file index's flags word.
inline constexpr uint64_t kIndexCompressed = 1u << 0;
inline constexpr uint64_t kIndexRawRadiiEquispaced = 1u << 1;
inline constexpr uint64_t kIndexRawSignalInteger = 1u << 2;
inline constexpr uint64_t kIndexRadiiEveryWavelength = 1u << 3;
inline constexpr int kIndexMwlFormatShift = 4;
inline constexpr uint64_t kIndexMwlFormatMask = uint64_t{7} << kIndexMwlFormatShift;

// The index at the start of a cell data file: identification, flags and the
// place and length of every section. A new index is all zero.
struct CellFileIndex {
  static constexpr int kSections = 12;
  uint32_t identifier = 0;
  int32_t fileFormatVersion = 0;
  int32_t length = 0;
  int32_t vnRequired = 0;
  uint64_t fileFormatFlags = 0;
  int64_t sectionOffset[kSections] = {};
  int64_t sectionLength[kSections] = {};
};

// The description and the date and time of the centrifuge run. The date and
// time are digits without a terminator.
struct CellTitle {
  StructureHeader header;
  char descr[86] = {};
  char centrifugeRunDate[8] = {};  // yyyymmdd
  char centrifugeRunTime[6] = {};  // hhmmss
};

// What the program that wrote a cell data file was and could hold.
struct CellEnvironment {
  StructureHeader header{9, 368, 790};
  int32_t testInt[2] = {0x12345678, -12345678};  // byte-order test
  float testFloat[4] = {1.0f, 1.2345f, 7E-10f, 3.1415926535f};
  int16_t pgmVersion = 794;
  int16_t maxPath = 260;
  int16_t maxTimes = 9801;
  int16_t maxPoints = 10000;
  uint8_t pgmDate[6] = {};     // year mod 100, month, day, hour, minute, second
  uint8_t pgmRunDate[6] = {};  // same order
  uint8_t floatBytes = 4;
  uint8_t jitterAdjHalfWidth = 0;
  uint8_t fringeLocHalfWidth = 10;
  char path[260] = {};
  uint16_t maxRxns = 95;
  uint16_t maxSpecies = 96;
  uint16_t maxComp = 12;
  uint16_t maxParPerSpecies = 8;
  uint16_t nSpeedsFile = 20;
  uint16_t nScanUI = 307;
  uint16_t maxBadScans = 200;
};

// One blank set of an equilibrium run (296 bytes, handed to the core as is).
struct BlankSet {
  uint16_t nScans = 0;
  int16_t firstScanNumber = 0;
  uint32_t scansToAverage[7] = {};
  char sourcePath[264] = {};
};

// The blank-scan settings of an equilibrium run. The numerical core receives
// the record byte for byte, so its layout is fixed at 25,400 bytes.
struct BlankInfo {
  static constexpr int kMaxBlankSets = 3;
  uint16_t nDataScans = 0;
  uint16_t nBlankScans = 0;
  uint8_t nBlankSets = 0;
  uint8_t blankFlags = 0;  // bit 0 set in a new run; not stored in the file
  uint8_t reserved[2] = {};
  uint32_t dataScansToAverage[6126] = {};
  BlankSet blankSets[kMaxBlankSets];
};
static_assert(sizeof(BlankSet) == 296 && sizeof(BlankInfo) == 25400, "fixed layouts handed to the core");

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

// The experiment information of one cell: entries referring to fields of the
// user's experiment database by their index.
struct ExperimentInfo {
  static constexpr int kMaxEntries = 25;
  uint8_t n = 0;
  bool fetch = false;
  bool warn = false;
  uint8_t field[kMaxEntries] = {};
  uint8_t instance[kMaxEntries] = {};
  int16_t index[kMaxEntries] = {};
  double value[kMaxEntries] = {};
  uint8_t iUnit[kMaxEntries] = {};
  std::string text[kMaxEntries];

  void CopyFrom(const ExperimentInfo& source) { *this = source; }
};

// Entry codes of ExperimentInfo::index that carry only a value.
inline constexpr int16_t kExperimentEntryBoolean = -32766;
inline constexpr int16_t kExperimentEntryNumber = -32768;

// The 24-byte header of the experiment-information section, kept as read.
struct ExperimentInfoHeader {
  StructureHeader header{2, 16, 790};
  uint16_t headerLength = 0;
  uint16_t nEntries = 0;
  uint16_t datalength = 0;
  uint16_t unused1 = 0;
  int32_t key = 0;
};

}  // namespace brunvel
