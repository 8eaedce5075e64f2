// The centrifuge's text scan files (absorbance RA, interference IP, intensity
// RI, fluorescence FI and the multi-wavelength RunID text form): one scan, or
// one further wavelength of a scan, read into the in-memory run of a cell; and
// the numerical core's road to the same reader, which returns one scan's
// points in plain arrays.
//
// Layout of a file: line 1 a free description; line 2 the centrifuge
// parameters "type cell temperature speed seconds omega2t wavelength number";
// from line 3 one point a line "radius value value integer". Lines end in LF,
// CR LF or (in files without any LF) CR alone; a UTF-8 byte-order mark before
// line 1 is passed over, and white space may stand before the type character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/cell_scan_data.h"
#include "files/read_diagnostics.h"

namespace brunvel {

// What a scan-file reader tells the screen that loads a data set: the run's
// description, and that the screen should show its data again. A screen
// without a window only keeps the text.
class ScanFileScreen {
 public:
  virtual ~ScanFileScreen() = default;
  virtual void DescriptionSet(const std::string& text) = 0;
  // Refreshes the screen's controls from its data; nothing without a window.
  virtual void Refresh() = 0;
};

class WindowlessScanFileScreen final : public ScanFileScreen {
 public:
  void DescriptionSet(const std::string& text) override { description = text; }
  void Refresh() override {}
  std::string description;
};

// Return codes of CentrifugeScanFileRead.
enum ScanFileReadCode : int32_t {
  kScanFileRead = 0,
  kScanFileNotFound = 1,
  kScanFileWavelengthOutside = 2,
  kScanFileTooManyPoints = 3,
  kScanFileOpenFailed = 4,
  kScanFileBadParameters = 5,
  kScanFileEmpty = 7,
  kScanFileBadRadius = 8,
  kScanFileTooLarge = 9,  // larger than kScanFileMostBytes: not read
  // Line 2 holds a value no instrument writes (a speed, time, omega-squared-t
  // or temperature out of bounds): not read, named in the messages.
  kScanFileImplausibleHeader = 11,
  kScanFileRadiiNotIncreasing = 12,  // a radius not above the one before: not read
};

// The largest scan file read: one holds at most 10,000 short lines, so
// anything far larger is not one.
inline constexpr int64_t kScanFileMostBytes = 64LL * 1024 * 1024;

// One read of one file.
struct ScanFileReadRequest {
  std::string path;
  // 0-based scan of the run: the run's scan count for a new scan, the index of
  // its last scan for a further wavelength.
  int32_t scanIndex = 0;
  int32_t sourceKind = kSourceCentNormal;  // chooses the signal column
  uint8_t mwlFormat = kMwlSingle;          // kMwlSingle or kMwlRunIdFiles
  int32_t wavelengthColumn = -1;           // column to file the points under; -1: the file's wavelength
  int32_t nWavelengths = 1;                // wavelengths of the file set
  float wavelengthMin = 0.0f;              // nm; the file's wavelength must lie within
  float wavelengthMax = 1.0e9f;            // nm

  // The name part of path: what follows the last "\" or "/".
  std::string FileName() const;
};

// Reads the file of the request into the run: a new scan, or a further
// wavelength whose parameters go to the run's last scan and whose points go
// to scan scanIndex. interferenceCount grows by one for every point of an
// interference file read as CentNormal with a positive third value. w2t: for a
// new scan it receives the file's omega-squared-t; for a further wavelength it
// gives the scan's. A last line that the end of the file cuts short (fewer
// values than the point before it, no line end) is not read, with a warning
// naming the file and the line. A line 2 holding a value no instrument writes,
// or a radius not above the one before, refuses the file with a message
// naming the file and the value. The messages are collected in diagnostics;
// the request's path only names the file in them.
int32_t CentrifugeScanTextRead(ScanFileScreen& screen, const ScanFileReadRequest& request, std::string_view contents,
                               CellScanData2& run, int32_t& interferenceCount, float& w2t,
                               ReadDiagnostics& diagnostics);
// Reads the request's file as above, the messages collected in diagnostics;
// a file that cannot be opened, or is larger than kScanFileMostBytes (named
// with its size), is not read.
int32_t CentrifugeScanFileReadCollected(ScanFileScreen& screen, const ScanFileReadRequest& request,
                                        CellScanData2& run, int32_t& interferenceCount, float& w2t,
                                        ReadDiagnostics& diagnostics);
// Reads the request's file as above and shows the messages once it is read.
int32_t CentrifugeScanFileRead(ScanFileScreen& screen, ScanFileReadRequest request, CellScanData2& run,
                               int32_t& interferenceCount, float& w2t);

// The numerical core's road: reads the first scan of a file (CentNormal,
// single wavelength, 200-999 nm) into radii and signals (at most capacity
// points, and never more than 10,000), with the adjustments applied, deleted
// points left out and intensity turned into absorbance, and copies the scan's
// parameters. The run read starts from the job's default cell information.
// Returns the scan's number of points, also in count, which exceeds capacity
// when the scan is longer than the arrays; -1 when the file gave no scan at all.
int32_t CentrifugeScanFileReadCore(const char* path, int32_t scanIndex, int32_t capacity, int32_t& count, double* radii,
                                   double* signalValues, CentrifugeParams& params, int32_t& interferenceCount,
                                   const CellInfo& defaultCellInfo);

// Removes the first "cm/pixel: " of a description with the number after it
// (blanks, digits and points) and a ", " that directly follows the number.
std::string DescriptionPixelSizeRemove(std::string description);

}  // namespace brunvel
