// Storing a deconvolved run: one single-wavelength cell data file per species
// in the job's output folder, each scan holding the species' concentrations
// (and, with a common grid, the grid's radii) from the core's work arrays.
#pragma once

#include <functional>
#include <string>

#include "files/cell_data_file_writer.h"
#include "files/deconvolution/deconvolution_job.h"

namespace brunvel {

// The filename-only warning for an output name typed with a folder
// separator; empty when the name has none.
std::string DeconvolutionOutputNameWarning(const std::string& typed);

// Makes the run a deconvolved single-wavelength run: no multi-wavelength
// format, absorbance data, MWLDeconvolved set, one column of wavelength 0.
void DeconvolutionRunSingleWavelength(CellScanData2& run);

// Writes one file per species of the job from its run (made single-
// wavelength first), progress(i) before species i. A folder that does not
// exist or cannot be written gives one message naming every file, and no
// file is tried. Returns true when every file was written; otherwise the
// message (already shown to the user) is in error.
bool DeconvolutionOutputsWrite(const DeconvolutionJob& job, const CellDataWriteRequest& base,
                               const std::function<void(int)>& progress, std::string& error);

}  // namespace brunvel
