// The run source through which the core reads a run held in memory: the dc/dt
// screen hands the core its run as a CellDataSource, an argument of each job
// (never a process-wide table entry). Tests give the core a fake source; the
// screen gives it the one over its cell data.
#pragma once

#include <cstdint>

namespace brunvel {

// The values of the run's cell header that the dc/dt core reads.
struct DcdtCellHeader {
  static constexpr int kMaxSpeeds = 20;
  static constexpr uint8_t kMultiWavelength = 16;  // bit of flags
  int32_t nSpeeds = 0;                             // rotor-speed stages
  float meniscus[kMaxSpeeds] = {};                 // cm per stage; below 0 while not chosen
  float base[kMaxSpeeds] = {};                     // cell base, cm per stage; below 0 when unknown
  int32_t firstScan[kMaxSpeeds] = {};              // first scan (0-based) of each stage
  float viscosityRatio = 0;
  float density = 0;                // g/cm^3
  float partialSpecificVolume = 0;  // cm^3/g
  int32_t speedRpm = 0;             // rotor speed of the run
  uint8_t flags = 0;                // kMultiWavelength for multi-wavelength data
  char dataType = ' ';              // optics letter; 'P' for interference
};

// The centrifuge values of one scan.
struct DcdtScanValues {
  int32_t rpm = 0;
  int32_t elapsedSeconds = 0;
  int32_t scanNumber = 0;  // the user's scan number
  double temperature = 0;  // degrees Celsius
  double omegaSqT = 0;     // recorded integral of omega^2 dt
};

// What the core needs of a loaded run. Scan positions and wavelength columns
// are 0-based here. Methods may be called from several threads at once and
// must not change the run.
class CellDataSource {
 public:
  virtual ~CellDataSource() = default;
  // Wavelength columns of the run (1 unless it is multi-wavelength).
  virtual int32_t WavelengthColumns() const = 0;
  // Largest number of points of any scan in any column (0 for an empty run).
  virtual int32_t MaxPoints() const = 0;
  virtual int32_t SelectedScanCount() const = 0;
  // The next wavelength column after `after` (-1: from the first) that the
  // run selects for dc/dt and WDA; -1 when there is none.
  virtual int32_t NextSelectedWavelength(int32_t after) const = 0;
  // The next selected scan after `after` (-1: from the first); -1 at the end.
  virtual int32_t NextSelectedScan(int32_t after) const = 0;
  // The wavelength (0.1 nm) of `column` when scan `scan` holds data there, else 0.
  virtual int32_t ScanHasWavelength(int32_t scan, int32_t column) const = 0;
  virtual DcdtCellHeader Header() const = 0;
  // The points of scan `scan` at `column` with every stored adjustment of the
  // column applied and without the deleted ones, as a fit reads them: at most
  // `capacity` radii, signals and weights; returns their number, or a
  // negative value when the scan or column does not exist or holds more.
  virtual int32_t ScanPoints(int32_t scan, int32_t column, int32_t capacity, float* radius, float* signal,
                             float* weight) const = 0;
  // The centrifuge values of scan `scan`; false when the scan does not exist.
  virtual bool ScanValues(int32_t scan, DcdtScanValues& values) const = 0;
};

}  // namespace brunvel
