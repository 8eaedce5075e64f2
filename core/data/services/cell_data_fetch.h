// The core's side of reading one run's cell data file: the fetch prepares the
// run's read buffers, calls the reader through the run-data table,
// and copies the run's values from the hand-over block into the run records;
// and the scan-pair differences of a velocity run that follow the read.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace brunvel {
// The run's blank and multi-wavelength description (25,400 bytes), defined by
// the files layer; the core only passes it on.
struct BlankInfo;
}  // namespace brunvel

namespace CELLDATA {

using brunvel::AllocatableArray;
using brunvel::ArrayView;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;

// Status codes of the fetch itself; the reader's own codes pass through.
inline constexpr int32_t kFetchNoReader = 9101;      // no cell-data reader is installed
inline constexpr int32_t kFetchBadRun = 9102;        // run number outside 1..32
inline constexpr int32_t kFetchTooManyScans = 9103;  // more scans than the run's arrays hold
inline constexpr int32_t kFetchTooManyPoints = 9104;  // a scan or wavelength count beyond the run's arrays

// The hand-over block that the reader fills for the run it has read, valid
// until the next read.
struct CELLDATAXFERTYPE {
  int32_t NSCANSREAD = 0;                                              // scans copied
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> SCANNPOINTS;           // points of each scan
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> SCANSPEEDRPM;          // rotor speed, rpm
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> SCANNUMBER;            // the user's scan number
  FixedArray<int32_t, Dim1(brunvel::kMaxScans)> SCANELAPSEDSEC;        // elapsed time, s
  FixedArray<double, Dim1(brunvel::kMaxScans)> SCANTEMPDEGC;           // temperature, degrees Celsius
  FixedArray<double, Dim1(brunvel::kMaxScans)> SCANW2T;                // omega-squared-t, rad^2/s
  FixedArray<double, Dim1(brunvel::kMaxScans)> SCANWAVELENGTHNM;       // wavelength, nm
  int32_t SCAN0NUMBER = 0;
  int32_t NUMSCANSTAKEN = 0;
  int32_t CELLNUM = 0;
  int32_t NWAVELENGTHSFILE = 0;  // wavelength columns of the file (1: single wavelength)
  int32_t INTENSITYDATA = 0;     // 1 for intensity data
  char XF_DATATYPE = ' ';        // R, P, E, I or F
  FixedText<260> RUNTITLEPATH;
  FixedText<85> RUNDESCRREAD;
  FixedText<8> RUNDATEREAD;
  FixedText<6> RUNTIMEREAD;
  std::array<char, 1500> EXPERIMENTTEXT{};  // NUL-ended texts, ended by an empty one
  FixedArray<double, Dim1(20)> MENISCUSBYSPEED;
  FixedArray<double, Dim1(20)> BASEBYSPEED;
  int32_t SPEEDSTAGEREAD = 0;  // speed stage (0-based) of the first scan copied
  double FITRANGE0READ = 0.0;
  double FITRANGE1READ = 0.0;
};

struct CellDataFetchRecords {
  CELLDATAXFERTYPE CELLDATAXFER;
  // The run's read buffers (single precision), sized by the run reading: radius
  // (point, scan), value and weight (point, wavelength, scan).
  AllocatableArray<float, 2> R_XL;
  AllocatableArray<float, 3> Y_XL;
  AllocatableArray<float, 3> W_XL;
};
inline constinit CellDataFetchRecords theCellDataFetchRecords{};
inline const bool theCellDataFetchRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theCellDataFetchRecords); });
// The module's names, each a field of theCellDataFetchRecords.
inline auto& CELLDATAXFER = theCellDataFetchRecords.CELLDATAXFER;
inline auto& R_XL = theCellDataFetchRecords.R_XL;
inline auto& Y_XL = theCellDataFetchRecords.Y_XL;
inline auto& W_XL = theCellDataFetchRecords.W_XL;

// Words of the run reading that the fetch hands to the reader unchanged.
struct CellDataReaderWords {
  int32_t word13 = 0;
  int32_t word28 = 0;
  int32_t word29 = 0;
  int32_t word30 = 0;
  int32_t word33 = 0;
};

// The reader's arguments, in the order the reader takes them.
struct CellDataFileReadArgs {
  int32_t run = 0;
  int32_t status = 0;               // set by the reader: 0, or its error code
  std::string_view directory;       // empty: none (else put before the path)
  std::string_view path;            // the cell data file
  int32_t option = -1;
  int32_t equilibriumFit = 0;
  std::span<const int32_t> scanSelection;  // the scans to read, one bit each
  std::span<const int32_t> wavelengths;    // the wavelengths to read
  RUNINFO::CELLWEIGHTTYPE* settings = nullptr;  // the run's weighting record; the reader stores its default stdDev
  int32_t pointArraysCleared = 0;          // 1 when the read buffers were allocated and cleared
  std::array<int64_t, 3> pointExtents{};   // extents of Y_XL
  AllocatableArray<float, 2>* radii = nullptr;
  AllocatableArray<float, 3>* values = nullptr;
  AllocatableArray<float, 3>* weights = nullptr;
  CellDataReaderWords* words = nullptr;
  int32_t useDeletedPoints = 0;
  int32_t readFlag = 0;
  brunvel::BlankInfo* multiWavelengthBlock = nullptr;  // the run's multi-wavelength description, filled by the reader
};

// The caller's result arguments of the fetch. The per-scan arrays are the
// caller's and hold at most their own size of scans.
struct CellDataRunValues {
  int32_t scan0Number = 0;
  int32_t numScansTaken = 0;
  int32_t cellNumber = 0;
  std::array<float, 20> meniscusBySpeed{};  // cm, for each of 20 speeds
  std::array<float, 20> baseBySpeed{};      // cm
  int32_t speedStage = 0;                   // speed stage (0-based) of the scans read: their meniscus and base
  float fitRange0 = 0.0f;                   // cm
  float fitRange1 = 0.0f;                   // cm
  std::span<double> temperatures;           // degrees Celsius
  std::span<int32_t> speeds;                // rpm
  std::span<int32_t> scanNumbers;
  std::span<int32_t> elapsedSeconds;
  std::span<double> times;                  // s: omega-squared-t / omega^2
};

// Reads run `run` (1..32) from `path` through the installed reader. On success
// (status 0) writes NSCANS, NPOINTSEXP, OMSQT, TAVG (mean temperature + 273.15 K,
// NO_VALUE when no scan was read) and WAVELENGTHNM of the run, the file's data
// type letter to XF_DATATYPE, and the values;
// a scan at speed 0 gets time 0 (and a trace line). On a reader error, or a
// run with more scans than 9801 or than the value arrays hold, nothing of the
// run or the values changes and status says why.
void CELLDATA_FETCH(int32_t run, std::string_view path, std::span<const int32_t> scanSelection, int32_t option,
                    int32_t equilibriumFit, int32_t useDeletedPoints, int32_t readFlag,
                    RUNINFO::CELLWEIGHTTYPE* settings, int32_t& status, CellDataRunValues& values,
                    CellDataReaderWords& words, brunvel::BlankInfo* multiWavelengthBlock);

// Pairs scan i with scan i + nscans/2 (an odd last scan is left out); for each
// pair i and point j = 1..npoints(i): diff(j,i) = y(j,i) - y(j,i+h) in single
// precision, pairw(j,i) = 1/(1/w(j,i) + 1/w(j,i+h)) (0 when either weight is
// 0), and within lo <= x(j,i) <= hi the first smallest and first largest
// difference with their points (1e30 / -1e30 and 0 when none lies there).
void SCANPAIR_DIFFERENCES(int32_t nscans, std::span<const int32_t> npoints, const ArrayView<const double, 2>& x,
                          const ArrayView<const float, 2>& y, const ArrayView<const float, 2>& w, double lo,
                          double hi, const ArrayView<double, 2>& diff, const ArrayView<float, 2>& pairw,
                          std::span<float> dmin, std::span<int32_t> dminat, std::span<float> dmax,
                          std::span<int32_t> dmaxat);

}  // namespace CELLDATA
