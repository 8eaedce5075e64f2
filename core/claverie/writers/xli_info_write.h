// The simulation information file (XLIINFOWRITE): "XLIinfo." and the scan
// files' extension beside the simulated scan files (single-wavelength and
// multi-wavelength alike), recording how they were made (control file,
// reactions, cell, time-step controls, loading concentrations, noise,
// developer options, model and molecular parameters).
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The text of the file as it would be written now.
std::string SimInfoFileText(int32_t nScans);

}  // namespace brunvel

// deleteFlag 0 writes the file into the output folder of the calling thread's
// run (CURRENTRUN), nonzero removes it (only a file the simulation created);
// nScans goes on the concentration line.
void XLIINFOWRITE(const int32_t& deleteFlag, const int32_t& nScans);
