// Writing a run's scans back out as XL-I text scan files: the choices of the
// write dialog, which scans and wavelengths go out, their descriptions and
// corrections, the example file name and the start-number check.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

// Groups of an equilibrium run with blanks.
enum ScanExportGroup : int { kExportData = 0, kExportDataMinusBlank = 1, kExportBlankSet1 = 2 };

// What the scan-file write dialog returns.
struct ScanExportChoice {
  std::string directory;
  std::string prefix;
  int digits = 5;
  std::string suffix;
  std::string extension;
  int startNumber = 0;
  bool originalNumbers = true;
  int group = kExportData;  // 0 "Data", 1 "Data - blank", 2-4 "Blank set 1" to "Blank set 3"
  bool corrected = true;    // jitter and integral fringes removed
  bool overwriteAll = false;
  bool removeDeletedPoints = true;
  bool removeDeletedScans = true;
  bool wavelengthInName = false;
  bool selectedWavelengths = false;
  bool separateDirectories = false;
};

// The extension offered: the last three characters of the run's scan-file
// path, else a type from the signal ("IP", "FI", "IN", "RA", "xx") with "S"
// for a simulated run or the cell number.
std::string ExportDefaultExtension(const CellInfo& info);
// Scan indices [first, last] of a group (all scans unless an equilibrium run has blanks).
std::pair<int, int> ExportScanRange(const CellScanData2& run, int group);
// Line 1 of every file of a group.
std::string ExportDescription(int group, const std::string& description);
// The wavelength pairs a scan is written at (a run without a wavelength map:
// its one column at the scan's wavelength).
std::vector<ColumnPair> ExportPairsOfScan(const CellScanData2& run, int scan, const std::vector<ColumnPair>& pairs);
// What is added to every signal: -(jitter + fringe count) of the column for corrected data.
double ExportSignalOffset(const CellScanData2& run, int scan, int column, bool corrected);

// The example name of the dialog.
std::string ExportExampleName(const std::string& prefix, int digits, const std::string& suffix, bool wavelengthPart,
                              const std::string& extension);
// The start number typed: its value, or the refusal to show.
std::optional<std::string> StartNumberRefusal(const std::string& text, int digits, int& value);
// Prefix, suffix and extension must be plain name parts (no separator, NUL or
// ".."); the refusal to show, or nothing.
std::optional<std::string> NamePartsRefusal(const std::string& prefix, const std::string& suffix,
                                            const std::string& extension);

struct ScanExportResult {
  int written = 0;
  bool stopped = false;  // the user cancelled, or a write failed
  bool failed = false;   // a file could not be written
};
// Checks or creates a wavelength's folder: OutputDirectoryCheck's codes.
using ExportFolderCheck = std::function<int(bool ask, const std::string& folder)>;
// Writes the chosen scans, one file per scan and wavelength.
ScanExportResult ScanFilesExport(const CellScanData2& run, const ScanExportChoice& choice,
                                 const std::string& description, const ExportFolderCheck& folderCheck);
// "%d scan files written into directory %s" (with "\nbefore Cancel"), or "No scan files were written".
std::string ExportResultMessage(const ScanExportResult& result, const std::string& directory);

}  // namespace brunvel
