// The deconvolution of a multi-wavelength run into its species without
// widgets: the check of the typed rows, the job handed to the worker, the
// core's spectral tables filled from the species' spectrum files, and the
// worker's loop that solves every scan into the core's work arrays.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "config/debug_output_files.h"
#include "files/cell_scan_data.h"

namespace brunvel {

// One row of the screen as typed.
struct DeconvolutionRow {
  std::string name;            // species name (at most 24 characters are read)
  std::string extCoeffPath;    // spectrum file
  std::string outputFileName;  // cell data file name without folders
};

// One species of a checked job.
struct DeconvolutionSpecies {
  std::string name;            // at most 24 characters
  std::string extCoeffPath;    // absolute, at most 260 characters
  std::string outputFileName;  // a valid file name ending in ".abr" (any case)
};

// What the worker gets: the checked species (used rows, consecutive), the
// output folder, a private copy of the run and the listing settings.
struct DeconvolutionJob {
  std::vector<DeconvolutionSpecies> species;
  std::string outputDirectory;
  std::shared_ptr<CellScanData2> run;  // never the preprocessor's own run
  bool debug = false;                  // "Debug output file": worker and solver listings
  int firstListedScan = 0;
  int listedScanStep = 40;
  int lastListedScan = 99999;
  int listedRadiusStep = 100;
  DebugOutputFile detail;         // a copy of the "Deconv_Detail" entry
  std::string userDataDirectory;  // where the detail entry's debugging folder lies
};

// The output name as written: blanks trimmed at both ends, ".abr" appended
// unless its last four characters are ".abr" in any case.
std::string DeconvolutionOutputName(const std::string& typed);

// Checks the rows as Deconvolve does, stopping at the first fault with its
// message; on success fills job.species (rows with all three fields empty
// are passed over) and job.outputDirectory. Returns the message, empty when
// the rows are good.
std::string DeconvolutionRowsCheck(const std::vector<DeconvolutionRow>& rows, const std::string& outputDirectory,
                                   DeconvolutionJob& job);

// Fills the core's species and spectral tables for run 1 from the job:
// NSPECIES, SPECIESNAME, EXTCOEFFPATH, NWAVELENGTHS(1), WAVELENGTHS, and the
// coefficients read from the spectrum files. Returns an empty text, or the
// message of a failed allocation (nothing is then left to solve). The caller
// holds the core's job gate from here until the worker's loop has ended.
std::string DeconvolutionCoreSetUp(const DeconvolutionJob& job);

// What the worker found.
struct DeconvolutionOutcome {
  int scanCount = 0;
  std::vector<int> unsolvedScans;  // scan numbers left NO_VALUE
  std::string failure;             // set when nothing was solved (work arrays refused)
  std::string notes;               // listings that could not be opened
  bool stopped = false;
};

// The worker's loop over the run's scans: absorbance columns (deleted points
// filled; a common grid when the first scan's radii are not evenly spaced),
// DECONVOLVESCAN into the core's work arrays, listings when asked. progress
// gets each scan index before it is solved. Reads only the job.
DeconvolutionOutcome DeconvolutionRun(const DeconvolutionJob& job, const std::function<void(int)>& progress,
                                      std::stop_token stop);

// The text the screen shows for an outcome with unsolved scans (empty when
// every scan was solved).
std::string DeconvolutionUnsolvedText(const DeconvolutionOutcome& outcome);

}  // namespace brunvel
