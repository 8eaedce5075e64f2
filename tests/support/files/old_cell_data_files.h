// Cell data files of the older format versions 13 to 18, which the program
// reads but no longer writes, built byte by byte as the reader expects each
// version: for the reader's tests and the fuzz seeds of those versions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brunvel::testruns {

// One scan of an old file: its parameters and one column of points per wavelength.
struct OldScan {
  int32_t speed = 40000;
  int16_t scanNum = 1;
  std::vector<std::vector<float>> signals;  // per column
  std::vector<float> radii;                 // single-wavelength, or format-3 radii of every column
};

// What an old file holds, and how its version lays it out.
struct OldFile {
  int32_t version = 13;
  bool multiWavelength = false;
  int format = 0;                    // MWLFormat bits of the index (versions 14-17)
  bool radiiEquispacedFlag = false;  // index flag RawRadiiEquispaced
  float cellInfoWaveLengthNm = 280.0f;
  std::vector<uint16_t> wavelengths;  // as the version stores them
  std::vector<OldScan> scans;
  std::vector<int16_t> badScans;
  std::vector<std::array<int32_t, 3>> deletedPoints;  // scan, point, column (column from version 15)
  float jitter = 0.0f;                                // of every scan and column
  int8_t fringe = 0;
};

// A whole file of version 13 to 18: the index of its version (32 bytes, 56
// from version 18), a title and an environment without headers, the old
// record with its bad-scan list (twice in version 18), the sections in
// sequence, the raw section as the version lays it out, and the adjustments.
std::vector<uint8_t> OldFileBytes(const OldFile& file, bool compress = false);

// A single-wavelength scan of `points` points, numbered `number`.
OldScan SingleScan(int16_t number, int points);
// A multi-wavelength scan of `columns` columns of `points` points.
OldScan MultiScan(int16_t number, int columns, int points);

}  // namespace brunvel::testruns
