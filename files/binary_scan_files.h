// The binary multi-wavelength scan files of the centrifuge's detectors, one
// scan of a cell per file, all numbers big-endian: ".mwrs" set files (format
// 1, 26-byte header, 16-bit counts), "MW" files (format 2, 100-byte header,
// 32-bit counts) and the Nanolytics v1.2 form (format 4, 115-byte header with
// dark values), which is recognised inside a file opened as format 2.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/cell_scan_data.h"

namespace brunvel {

// Return codes of MwlScanFileRead and DataFileOpenChecked.
enum MwlScanFileCode : int32_t {
  kMwlScanFileRead = 0,
  kMwlScanFileNotFound = 1,
  kMwlScanFileOpenFailed = 4,  // the file exists but cannot be opened or read
  kMwlScanFileBad = 5,         // a header outside its limits, or a file shorter than its header says
};

// Opens the file for binary reading. 0 when open; otherwise the file stays
// closed and the user is told: 1 when the file does not exist, 4 for any other
// cause. The directory and name are only shown in the messages.
int32_t DataFileOpenChecked(const std::string& path, const std::string& directory, const std::string& name,
                            std::FILE*& file);

// Reads one file as a new scan of the run, in the form of the run's format
// code (1, 2 or 4; a format-2 run whose file is of version 1.2 becomes format
// 4). Each wavelength becomes a column; leading and inner zero values are
// filled from their neighbours, trailing zeros dropped, and the dark values of
// a v1.2 file subtracted when the file still holds them. A file that is not
// read adds no scan.
int32_t MwlScanFileRead(CellScanData2& run, const std::string& path);

}  // namespace brunvel
