// Runs of every kind for the cell data file tests, the request that stores
// them, and a field-by-field comparison of a run with the one read back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/cell_data_file_writer.h"
#include "files/cell_scan_data.h"

namespace brunvel::testruns {

// Five single-wavelength scans of 50 points with standard deviations, two
// deleted points, a bad scan and adjustments.
CellScanData2 SingleWavelengthRun();
// An equilibrium run (60 points per scan) with blank settings and two
// deconvolution species.
CellScanData2 EquilibriumRun();
// Multi-wavelength format 3 (radii in every column) at three wavelengths,
// with deleted points at the third.
CellScanData2 Format3Run();
// Multi-wavelength format 4 (equispaced radii) of integer intensity counts at
// two wavelengths whose columns differ in length.
CellScanData2 Format4CountsRun();

// Adds simulation information (marking the run as holding it) and
// experiment information of every entry kind, a free text among them.
void SimulationAndExperimentAdd(CellScanData2& run);

CellDataWriteRequest Request(bool compress);
void ExpectRunsEqual(const CellScanData2& written, const CellScanData2& read);
std::vector<uint8_t> FileBytes(const std::string& path);
void FileBytesPut(const std::string& path, const std::vector<uint8_t>& bytes);
// The run stored at path, read as the preprocessor reads it (a failed read fails the test and gives null).
std::unique_ptr<CellScanData2> StoredRunLoad(const std::string& path);

}  // namespace brunvel::testruns
