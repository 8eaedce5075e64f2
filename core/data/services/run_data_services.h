// The table through which the core reads the runs of a job from disk: a run's
// cell data file into the read buffers, the counts of a cell data file, and
// the first scan of a text scan file, a spectrum file; the molar masses of
// the current fit's species; and the read and hand-over of a fit's control
// file. The files layer fills it at start-up; tests fill it with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/data/numerics/sorting.h"
#include "core/data/values/centrifuge_params.h"

namespace CELLDATA {
struct CellDataFileReadArgs;
struct CELLDATASUMMARY;
}  // namespace CELLDATA

namespace brunvel {

struct RunDataServices {
  // Reads one run's cell data file into the core's read buffers and the
  // hand-over block CELLDATAXFER, setting the status of the arguments. Called
  // on the fit thread, one run at a time.
  std::function<void(CELLDATA::CellDataFileReadArgs&)> cellDataFileRead;
  // The counts of a cell data file (path of pathLength characters, up to a
  // zero byte); status: the reader's code. Any thread.
  std::function<void(int32_t& status, const char* path, int32_t pathLength, CELLDATA::CELLDATASUMMARY& summary)>
      cellDataFileSummaryRead;
  // The first scan of a centrifuge text scan file: its points into radii and
  // signals (room for capacity each) and its parameters into params; returns
  // the scan's number of points, more than capacity for a longer scan of which
  // only capacity points were stored (-1 when the file gave no scan). Any thread.
  std::function<int32_t(const char* path, int32_t scanIndex, int32_t capacity, int32_t& count, double* radii,
                        double* signalValues, CentrifugeParams& params, int32_t& interferenceCount)>
      centrifugeScanFileRead;
  // Reads the fitting control file at path (kineticCalculator: a file of the
  // kinetic calculator) and hands it over to the core's records. Returns the
  // hand-over status: 0 done, 1-3 the equation texts overflow, 4 the file
  // could not be read or names no model, 5 the data exceed the core's
  // capacity; message tells why. Fit thread.
  std::function<int32_t(const std::string& path, bool kineticCalculator, std::string& message)> controlFileReadCore;
  // Reads a spectrum file (lines of a wavelength in nm and a value) into the
  // table in file order, VALUE the value and KEY the wavelength in tenths of
  // a nanometre; returns 0 with count and the lowest key set, or the reader's
  // code (the open error, -1 a repeated wavelength, -2 no data line). Any thread.
  std::function<int32_t(const std::string& path, int32_t& count, std::span<KEYEDVALUE> table, int32_t& lowest)>
      spectrumFileRead;
};

// The process-wide table; written only while no job runs (start-up, tests).
// Empty entries: the fetch reports that no reader is installed, a molar mass
// is NaN, a control file is not handed over (status 4).
inline RunDataServices& runDataServices() {
  static RunDataServices services;
  return services;
}

// The core's road to controlFileReadCore.
inline int32_t CoreControlFileRead(const std::string& path, bool kineticCalculator, std::string& message) {
  const auto& read = runDataServices().controlFileReadCore;
  if (read) return read(path, kineticCalculator, message);
  message = "No control-file reader is installed: " + path + " was not read.";
  return 4;
}

}  // namespace brunvel
