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

#include "core/data/values/blank_info.h"
#include "core/data/records/sim_info_record.h"
#include "core/data/values/simulated_run_records.h"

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
