// The per-cell record of a cell data file (CellInfo): speed stages, meniscus,
// base and adjustment radii per stage, the fit range, solvent values, the
// identity of the run, the kind of signal, plot settings, the path of the scan
// files and the set of scans marked bad. Its disk image is 2350 bytes,
// little-endian, written field by field here (never by copying the struct).
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "files/byte_codec.h"
#include "files/cell_records.h"

namespace brunvel {

// Bits of CellInfo::flags.
inline constexpr uint8_t kCellEquilibrium = 1u << 0;
inline constexpr uint8_t kCellIntensity = 1u << 1;
inline constexpr uint8_t kCellStdDev = 1u << 2;
inline constexpr uint8_t kCellExperimentInfo = 1u << 3;
inline constexpr uint8_t kCellMultiWavelength = 1u << 4;
inline constexpr uint8_t kCellMwlDeconvolved = 1u << 5;
inline constexpr uint8_t kCellSingleRunAllWavelengths = 1u << 7;  // the run counts as one column

struct CellInfo {
  static constexpr int kMaxSpeeds = 20;
  static constexpr int kScansToPlotWords = 307;
  static constexpr int kScansToPlotBits = kScansToPlotWords * 32;  // 9824
  static constexpr int kDiskBytes = 2350;
  static constexpr int kReadLength = 2368;   // `length` of a record that was read
  static constexpr int kFlatBadScans = 200;  // bad scans that follow the flat image

  int32_t vn = 15;
  int32_t length = -1;
  int32_t vnRequired = 790;
  uint8_t nSpeeds = 0;
  int16_t scanAtSpeed[kMaxSpeeds] = {};  // first scan (0-based) of each stage
  int32_t speedForScans[kMaxSpeeds] = {};
  float xMeniscus[kMaxSpeeds] = {};  // -1: not chosen yet
  float xCellBase[kMaxSpeeds] = {};
  float xJitterAdjust[kMaxSpeeds] = {};
  float xFringeLocate[kMaxSpeeds] = {};
  float xFitRange0 = 0.0f;
  float xFitRange1 = 0.0f;
  float viscRatio = 0.0f;
  float density = 0.0f;  // g/cm3
  float psv = 0.0f;      // cm3/g
  uint8_t flotation = 0;
  int8_t cellNum = 0;
  char channel = 0;
  int16_t numScansTaken = 0;
  int16_t scan0Number = 0;
  uint8_t flags = 0;
  uint8_t unused1 = 0;
  uint8_t nDataScans = 0;
  uint8_t nBlankScans = 0;
  uint8_t blanksToAverage = 0;
  int32_t speedRpm = 0;
  float tempDegC = 0.0f;
  float waveLengthNm = 0.0f;
  int16_t waveLengthNum = 0;
  uint8_t nDeletedScanPoints = 0;
  uint8_t unused3 = 0;
  float developerValues[6] = {};
  uint8_t reservedWord[4] = {};
  uint8_t reservedBlock[252] = {};
  uint32_t scansToPlot[kScansToPlotWords] = {};
  float plotScaleXmin = 0.0f;
  float plotScaleXmax = 0.0f;
  float plotScaleYmin = 0.0f;
  float plotScaleYmax = 0.0f;
  int32_t xGridType = 0;
  int32_t yGridType = 0;
  int32_t showScansPlotted = 0;
  char dataType = ' ';  // 'R', 'P', 'E', 'I', 'F'; blank in a new record
  uint8_t inputCellInfoVersion = 0;
  int16_t simInfoLength = 0;
  char scanFilePath[300] = {};
  int16_t nBadScans = 0;  // count as read or last stored; the set is authoritative
  std::set<int16_t> badScanSet;
};

// CellInfoInit is the default constructor: header 15 / -1 / 790, every other
// field 0, dataType blank, no bad scans.

// Every field after the structure header to 0, dataType blank, no bad scans.
void CellInfoReset(CellInfo& info);

// The number of speed stages the run's operations may index: nSpeeds, with a
// value beyond the 20 stage slots taken as one stage.
int CellInfoStageCount(const CellInfo& info);

// The fix-ups applied to every record read: developerValues[0] of exactly 0
// becomes 1; a dataType of 0 in deconvolved multi-wavelength data becomes 'R';
// any letter other than E, F, I, P, R becomes 'P'; an nSpeeds beyond the 20
// stage slots becomes one stage.
void CellInfoNormalise(CellInfo& info);

// The scans-to-plot bits of an old record that gave a first, last and step:
// first, first + step, ... up to last, each only when it lies in 0..9823. A
// step of zero or less sets no bit (such a walk would never end).
void CellInfoScansToPlotFromRange(CellInfo& info, int first, int last, int step);

// The 2350-byte disk image of the record (its nBadScans word as held).
std::vector<uint8_t> CellInfoDiskImage(const CellInfo& info);
// The record from a 2350-byte disk image of the current layout; the bad-scan
// set is left empty (the list follows the record in the file). False when the
// image is shorter than 2350 bytes.
bool CellInfoFromDiskImage(std::span<const uint8_t> image, CellInfo& info);

// Reads the record of a cell data file of the given format version at the
// reader's position (the record already reset by the caller) and converts the
// stored layout into the current one: versions 1 to 6 hold short layouts with
// the defaults of their time, 7 to 12 a 978-byte record, 13 a 2480-byte
// record whose channel does not count, 14 to 18 the 2078-byte record without
// structure header, flotation and reserved words, 19 the current 2350-byte
// image. The bad-scan list that follows the record (versions 7 to 18) and the
// badScanList section (versions 18 and 19) are read into the bad-scan set.
// The index gets the places of cellInfo and badScanList, versionFound the
// structure header the record had (or the one its version implies). Returns
// a reader code: kCellReadOk, kCellReadIncomplete when the bytes end first,
// kCellReadCorrupt for a negative bad-scan count.
int CellInfoRead(int32_t fileFormatVersion, ByteReader& in, CellInfo& info, CellFileIndex& index,
                 StructureHeader& versionFound);

// The flat image handed to the numerical core by the dc/dt cell-data callback:
// the disk image, then the first 200 entries of the bad-scan set in ascending
// order as int16 values.
std::vector<uint8_t> CellInfoToFlatImage(const CellInfo& info);

}  // namespace brunvel
