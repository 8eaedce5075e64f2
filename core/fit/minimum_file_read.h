// The replicate data of a Monte Carlo series: each run's minimum file of the
// first fit is read back, its calculated curves become the observed data and
// every point gets fresh Gaussian noise of the control file's deviation.
#pragma once

#include <cstdint>
#include <string>

namespace FITDATA {

enum MinimumFileReadStatus : int32_t {
  kMinimumFileRead = 0,
  kMinimumFileMissing = 1,     // the file cannot be opened
  kMinimumFileShort = 2,       // it ends before the run's data are complete
  kMinimumFileBadLine = 3,     // a data line too long, unreadable or with a point outside the run
  kMinimumFileOutsideRun = 4,  // the run's ranges or counts lie outside the sized arrays
  kMinimumFileIncomplete = 5,  // a brief file, or one that lists only some of the run's pairs
};

struct MinimumFileReadResult {
  int32_t status = kMinimumFileRead;
  int32_t run = 0;       // the run whose file stopped the reading
  std::string path;      // its minimum file
  std::string message;   // what to tell the user, naming run and file
};

// The longest line the reader takes from the minimum file of a run with n
// pairs or scans: the longest a data line of the run can be (3 + 5 columns
// and 55 a group), and never less than 15018.
inline constexpr size_t MinimumFileLineLimit(int32_t n) {
  return n > 272 ? 8 + 55 * static_cast<size_t>(n) : 15018;
}

// For fit iFit of a Monte Carlo series (iFit only appears in the listing of
// debug output 11): OBS (velocity) or SCANSEQ (equilibrium) is pre-filled
// with -1e50 or -2e50, then for every run the calculated values of its
// minimum file (MINFILENAME) replace the observed ones at every point of
// lo..hi (the smallest first and largest last fitted point of the run's pairs
// or scans), and each point gets sigma·z of its own deviate z (sigma =
// MONTECARLOSTDDEV, times √2 for velocity pair differences), drawn in the
// order run, wavelength, point, pair or scan. A file whose MWL lines or
// headings do not match the run shows "Error n reading minimum file" boxes
// and is read on. Reading stops at the first run whose file is missing,
// short or holds a line it cannot store; that run and the later ones keep
// the pre-fill, and the result names the run and its file. Brief files and
// files that list only some pairs stop it too.
MinimumFileReadResult MINIMUMFILE_READ(const int32_t& iFit);

}  // namespace FITDATA
