// The table through which a simulation hands its runs over to be stored as
// cell data files: a multi-wavelength run built scan by scan behind an opaque
// handle, or the scan files of a single-wavelength run read back and stored.
// The files layer fills it at start-up; tests fill it with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/data/values/centrifuge_params.h"
#include "core/data/values/simulated_run_records.h"

namespace brunvel {

// A run being built; its definition belongs to whoever stores it. The core
// holds one from create until write, which stores the run and ends the handle.
struct SimulatedRunHandle;

// Called on the simulation thread, one run at a time. The stores return ""
// when the run was stored, else why it was not, in words naming the file.
struct SimulatedRunServices {
  std::function<SimulatedRunHandle*(const SimulatedRunSpec& spec)> create;
  // Appends a scan: its parameters, per-column time offsets, radii from first
  // to last (0.001 cm) or by step (0.0001 cm), or for format 3 the radii
  // given. 0; 1 when no scan can be appended.
  std::function<int32_t(SimulatedRunHandle* run, int32_t mwlFormat, const CentrifugeParams& params,
                        int32_t wavelengthCount, const float* wavelengthValues, uint16_t radiusFirst,
                        uint16_t radiusLast, uint16_t radiusStep, int32_t pointCount, const double* radii)>
      scanAdd;
  // Signals and deviations of one column of one scan (both from 1). 0; 253 no
  // such column; 255 no such scan.
  std::function<int32_t(SimulatedRunHandle* run, int32_t scan, int32_t column, const double* signalValues,
                        const double* stdDevs)>
      scanValuesSet;
  // Copies a deconvolution species into slot index - 1 (1-10; others do nothing). 0.
  std::function<int32_t(SimulatedRunHandle* run, int32_t index, const DeconvSpecies& species)> deconvSpeciesSet;
  std::function<std::string(SimulatedRunHandle* run, std::string_view scanFilePath, std::string_view nameText,
                            std::string_view outputName, int64_t runTime, int32_t compress)>
      write;
  std::function<std::string(std::string_view scanFilePath, int32_t firstScan, int32_t lastScan, double meniscus,
                            double base, std::string_view outputName, double temperature, int32_t compress)>
      store;
  // Gives back a run that will not be written (a simulation stopped before its end).
  std::function<void(SimulatedRunHandle* run)> discard;
};

// The process-wide table; written only while no job runs (start-up, tests).
inline SimulatedRunServices& simulatedRunServices() {
  static SimulatedRunServices services;
  return services;
}

}  // namespace brunvel
