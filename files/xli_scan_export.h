// Export of a run's scans as XL-I text scan files, one file for each scan and
// wavelength, in the layout the centrifuge text scan-file reader takes back.
#pragma once

#include <cstdint>
#include <string>

#include "files/cell_scan_data.h"

namespace brunvel {

// What stays the same for every file of one export.
struct XliExportSettings {
  double signalOffset = 0.0;  // added to every signal written
  std::string directory;      // folder to write into
  int32_t digits = 5;         // width of the zero-padded scan number in the name, 1-9
  std::string prefix;         // before the scan number; empty or a valid file name
  std::string suffix;         // after the scan number; empty or a valid file name
  std::string extension;      // without the dot; its first letter chooses the type letter of line 2
  std::string description;    // line 1
  int16_t cellNumber = 1;
  bool wavelengthInName = false;  // "_280.0nm" after the suffix
  int32_t adjust = 0;             // non-zero: the column's adjustments are subtracted from the signals
  bool keepDeletedPoints = false;  // deleted points are written with -1 in column 3 (else left out)
};

// Results of XliScanFilesWrite.
enum XliWriteResult : int32_t {
  kXliWritten = 1,
  kXliSkipped = 0,       // the file exists and the user chose "No"
  kXliCancelled = -1,    // the user chose "Cancel": the export stops
  kXliWriteFailed = -2,  // the file cannot be written (or named): the export stops
};

// Formats into a buffer of 261 characters as snprintf does; the length, or -1
// when the text does not fit.
int ScanFilePathFormat(char (&buffer)[261], const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes scan scanIndex of the run at the given wavelength column (column
// number and wavelength in 0.1 nm) as the file
// directory/prefix<scan number>suffix[_<wavelength>nm].extension. An existing
// file is overwritten only when the user agrees (or agreed to all: yesToAll,
// which the caller keeps for one export). The file is written whole or not at all.
int32_t XliScanFilesWrite(const CellScanData2& run, int32_t scanIndex, int32_t column, uint16_t wavelength,
                          int32_t scanNumber, bool& yesToAll, const XliExportSettings& settings);

}  // namespace brunvel
