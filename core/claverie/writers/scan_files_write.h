// Simulated scan files (SCANFILESWRITE): one simulated scan as a text scan
// file in the absorbance or interference layout, with seeded Gaussian noise,
// an optional radius error of its output grid and noise-only points before
// the first radius.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The fastest rotor speed a scan file holds, rpm: the six digits of the
// speed field of its line 2. A simulation may not run faster.
inline constexpr int32_t kScanFileMostRpm = 999999;

// The nine-character omega-squared-t text of line 2.
std::string SimScanOmegaSqTText(double omega2t);
// The file name of a scan: "RunId001-s0001-c1-s0012-w280-n1.RAS" for
// MWLSCANFORMAT 3, else "00012.RAS".
std::string SimScanFileName(int32_t scan, int32_t speedStep, int32_t run, int32_t wavelengthIndex);
// The full path of that file (SimOutputPath).
std::string SimScanFilePath(int32_t scan, int32_t run);

}  // namespace brunvel

// deleteFlag 0 writes the file of scan `scan` of run `run`, nonzero removes it
// (only a file the simulation created). The signal is SCANSEQHAT at
// (point, wavelengthIndex, scan, run) on the run's grid SIMRADIUS, or, when
// every species has its own grid, on the union of the species' grids.
void SCANFILESWRITE(const int32_t& deleteFlag, const int32_t& scan, const double& temperatureC, const double& omega2t,
                    const int32_t& speedStep, const double& rpm, const double& time, const int32_t& run,
                    const int32_t& wavelengthIndex);

// One RunId file per wavelength i = 1..NWAVELENGTHS(1) of scan `scan` of run 1.
// The last wavelength carries the scan's time; each earlier one is earlier by
// the delays of the schedule RUNRECORDS(i, 1) that follow it.
void MWLSCANFILESWRITE(const int32_t& scan, const double& time, const double& temperatureC, const double& omega2,
                       const int32_t& speedStep);
