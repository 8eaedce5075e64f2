// The deconvolution job: row check, the core's spectral tables and the
// worker's scan loop.
#include "files/deconvolution/deconvolution_job.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "core/analysis/deconvolution_arrays.h"
#include "core/analysis/deconvolve_scan.h"
#include "core/analysis/spectrum_tables.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/records/spectral_table_arrays.h"
#include "core/data/text/blank_trim.h"
#include "files/deconvolution/deconvolution_columns.h"
#include "files/deconvolution/deconvolution_listing.h"
#include "files/detail_files.h"
#include "util/file_name_checks.h"

namespace brunvel {

namespace {

// A deconvolution passes through these functions in a fixed order. The typed rows are checked into
// a job, the job's species and wavelengths are put into the core's tables, and the scan loop then
// solves one scan after another from them. Concentrations stay in the core's work arrays; the
// outcome carries scan numbers, messages and the stop flag, from which the closing text is made.
// Indices count from 0 in the job and the run but from 1 in the core's species and wavelength
// tables.
constexpr size_t kNameChars = 24;
constexpr size_t kOutputNameChars = 259;
// Compared with the absolute path, so a short relative path can still be too long. A path over the
// limit is refused, whereas names over theirs are cut.
constexpr size_t kCorePathChars = 260;

bool ColumnsShareRadii(const CellScanData2& run, int s) {
  std::vector<std::vector<float>> radii;
  run.ScanRadiiGet(s, radii);
  // The radii must be equal to the last bit; nearly equal columns count as different. With no
  // columns the result is true and front() is not reached.
  return std::all_of(radii.begin(), radii.end(), [&](const std::vector<float>& r) { return r == radii.front(); });
}

// The kept points of one column (deleted ones left out).
void KeptPoints(const std::vector<float>& radii, const std::vector<float>& values, const std::vector<bool>& deleted,
                std::vector<float>& keptRadii, std::vector<float>& keptValues) {
  keptRadii.clear();
  keptValues.clear();
  const size_t n = std::min(radii.size(), values.size());
  for (size_t p = 0; p < n; ++p) {
    // The flags may be shorter than the column; points past their end count as kept.
    if (p < deleted.size() && deleted[p]) continue;
    keptRadii.push_back(radii[p]);
    keptValues.push_back(values[p]);
  }
}

}  // namespace

std::string DeconvolutionOutputName(const std::string& typed) {
  std::string name = std::string(BlanksTrimmed(typed));
  // A name of four characters or fewer is compared whole. "Run.ABR" stays as typed, while "run1"
  // becomes "run1.abr".
  std::string last = name.size() <= 4 ? name : name.substr(name.size() - 4);
  // The unsigned char parameter matters, because tolower is undefined for negative char values.
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
  if (last != ".abr") name += ".abr";
  return name;
}

std::string DeconvolutionRowsCheck(const std::vector<DeconvolutionRow>& rows, const std::string& outputDirectory,
                                   DeconvolutionJob& job) {
  job.species.clear();
  // The folder is tested through a made-up file name inside it; nothing is created. An empty
  // folder leaves the bare name to be tested.
  const std::string probe = outputDirectory.empty() ? "filename" : outputDirectory + "/filename";
  if (!FilePathValid(probe.c_str())) return "The output directory path " + outputDirectory + " is invalid.";
  std::vector<DeconvolutionSpecies> species;
  // Rows beyond the capacity are not looked at and give no message.
  const size_t count = std::min<size_t>(rows.size(), CellScanData2::kMaxDeconvSpecies);
  for (size_t i = 0; i < count; ++i) {
    const std::string name = rows[i].name.substr(0, kNameChars);
    const std::string output = rows[i].outputFileName.substr(0, kOutputNameChars);
    const std::string& path = rows[i].extCoeffPath;
    if (name.empty() && output.empty() && path.empty()) continue;
    const std::string line = fmt::sprintf(" in line %d.", i + 1);
    if (!FilePathValid(path.c_str())) return "The extinction coefficient path " + path + " is invalid" + line;
    std::error_code error;
    // The error code form reports a failure without throwing. Normalising removes "." and ".."
    // from the text before its length is measured.
    const std::string full = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error || full.size() > kCorePathChars || !std::filesystem::exists(full, error)) {
      return fmt::sprintf(
          "Extinction coefficient filename \"%s\" was not found, or filename is illegal.\n"
          "Complete path was \"%s\" (length=%d)",
          path, full, full.size());
    }
    if (output.empty()) return "Output filename is missing" + line;
    const std::string written = DeconvolutionOutputName(output);
    // The typed name and the completed one are both tested, since trimming and the added ending
    // can make them differ.
    if (!FileNameValid(output.c_str()) || !FileNameValid(written.c_str()))
      return "The output filename " + output + " is invalid" + line;
    if (name.empty()) return "A species name is missing" + line;
    species.push_back({name, full, written});
  }
  if (species.empty()) return "You haven't specified any species to be deconvolved";
  // The job is filled after all rows have passed. A failed check leaves its species empty and its
  // output directory as it was.
  job.species = std::move(species);
  job.outputDirectory = outputDirectory;
  return std::string();
}

std::string DeconvolutionCoreSetUp(const DeconvolutionJob& job) {
  const int32_t nSpecies = static_cast<int32_t>(job.species.size());
  COMMON_SPECIES::NSPECIES = nSpecies;
  for (int32_t k = 1; k <= nSpecies; ++k) {
    const DeconvolutionSpecies& species = job.species[static_cast<size_t>(k - 1)];
    COMMON_SPECIES::SPECIESNAME(k) = species.name;
    RUNINFO::EXTCOEFFPATH(k, 1) = species.extCoeffPath;
  }
  const CellScanData2& run = *job.run;
  const int32_t nWavelengths = run.WavelengthCount();
  RUNINFO::NWAVELENGTHS(1) = nWavelengths;
  int32_t status = 0;
  // Has to succeed before the wavelengths are stored and the spectra are read. The species names,
  // paths and counts set above remain in the core even when it fails.
  SCANDATA::Deconvolution_Allocate(status, nWavelengths, 1);
  if (status != 0)
    return fmt::format("Deconvolution_Allocate failed in OnDeconvolve (status {}): the run's {} wavelengths cannot be "
                       "deconvolved.",
                       status, nWavelengths);
  std::vector<ColumnPair> pairs;
  run.WavelengthPairsGet(pairs);
  for (const ColumnPair& pair : pairs) {
    // Column 0 goes to WAVELENGTHS(1, 1). Pairs whose column lies outside the run are passed over,
    // which keeps the write within the allocated range.
    if (pair.column >= 0 && pair.column < nWavelengths) SCANDATA::WAVELENGTHS(pair.column + 1, 1) = pair.wavelength;
  }
  FITINFO::SIMULATION = 0;
  std::array<int32_t, 4> spectra{};
  // Comes last because it works from the species, paths and wavelengths set above.
  SPECTRUMTABLES::DECONVOLVESPECTRA(1, spectra, -1);
  return std::string();
}

DeconvolutionOutcome DeconvolutionRun(const DeconvolutionJob& job, const std::function<void(int)>& progress,
                                      std::stop_token stop) {
  DeconvolutionOutcome outcome;
  const CellScanData2& run = *job.run;
  const int nScans = run.ScanCount();
  const int nPoints = run.MaxPointCount();
  const int nWl = run.WavelengthCount();
  outcome.scanCount = nScans;
  // Columns with radii of their own are solved on a common grid of each scan.
  const bool gridWanted = nScans >= 1 && !ColumnsShareRadii(run, 0);
  if (DECONVOLUTION::DECONVARRAYS_ALLOCATE(static_cast<int32_t>(job.species.size()), nScans, nWl, nPoints,
                                           gridWanted) != 0) {
    outcome.failure = fmt::format("The deconvolution of {} scans of {} points at {} wavelengths needs more memory "
                                  "than it may take; nothing was deconvolved.",
                                  nScans, nPoints, nWl);
    return outcome;
  }

  std::ofstream listing;
  const std::filesystem::path folder(job.outputDirectory);
  if (job.debug) {
    const std::string path = (folder / "DeconvolveDebug.txt").string();
    listing.open(path, std::ios::binary | std::ios::trunc);
    // A listing that cannot be opened is noted and the solving goes on; the loop tests the stream
    // again before it writes.
    if (!listing.is_open())
      outcome.notes += "The worker listing " + path + " could not be opened: " + std::strerror(errno) + "\n";
    const std::string solver = (folder / "DeconvolveSolutionDebug.txt").string();
    int32_t status = 0;
    DECONVOLUTION::DECONVDEBUG_OPEN(solver, static_cast<int32_t>(solver.size()), status);
  }
  // A local copy, because the job is const and the file is released as soon as its one scan has
  // been written.
  DebugOutputFile detail = job.detail;
  bool detailOpen = false;
  if (detail.enabled) {
    detailOpen = DetailFileOpen(detail, (folder / "Deconv_Detail").string(), job.userDataDirectory) == 0;
    if (detailOpen) *detail.openFile << run.ScanRangeText() << "\n";
  }

  std::vector<int32_t> wavelengths;
  std::vector<std::vector<float>> signals, radii, keptRadii, keptValues, resampled;
  std::vector<ScanMark> marks;
  std::vector<InterpolationRecord> interpolations;
  std::vector<std::vector<float>> columns;
  for (int s = 0; s < nScans; ++s) {
    // Tested between scans, so a scan already begun is finished. Leaving by break still reaches
    // the clean-up after the loop.
    if (stop.stop_requested()) {
      outcome.stopped = true;
      break;
    }
    if (progress) progress(s);
    run.ScanAllColumnsGet(s, wavelengths, signals, marks, interpolations);
    run.ScanRadiiGet(s, radii);
    std::vector<std::vector<bool>> deleted(static_cast<size_t>(nWl));
    for (const PointMark& mark : run.scans[static_cast<size_t>(s)].deletedMarks) {
      if (mark.second < 0 || mark.second >= nWl || mark.first < 0) continue;
      std::vector<bool>& flags = deleted[static_cast<size_t>(mark.second)];
      // Flags reach only as far as the highest marked point. Marks at points 3 and 10 give 11
      // flags, and later points count as kept.
      if (flags.size() <= static_cast<size_t>(mark.first)) flags.resize(static_cast<size_t>(mark.first) + 1, false);
      flags[static_cast<size_t>(mark.first)] = true;
    }
    // Gives each wavelength an entry, if need be an empty one, so that the loops below can index
    // by column.
    signals.resize(static_cast<size_t>(nWl));
    radii.resize(static_cast<size_t>(nWl));
    // The detail parameter counts scans from 1, while s counts from 0.
    if (detailOpen && s + 1 == detail.params[0].intValue) {
      *detail.openFile << DeconvolutionDetailText(run, s, detail.params[1].intValue, detail.params[2].doubleValue,
                                                  interpolations);
      detail.openFile.reset();
      detailOpen = false;
    }

    columns.assign(static_cast<size_t>(nWl), {});
    // On the grid path deleted points are dropped rather than filled, as the resampling
    // interpolates across the gaps they leave.
    if (gridWanted) {
      keptRadii.resize(static_cast<size_t>(nWl));
      keptValues.resize(static_cast<size_t>(nWl));
      for (size_t c = 0; c < static_cast<size_t>(nWl); ++c)
        KeptPoints(radii[c], signals[c], deleted[c], keptRadii[c], keptValues[c]);
      const std::vector<float> grid = ScanGridBuild(keptRadii, nPoints);
      // The core gets the radii of this scan's grid, since its values no longer belong to the
      // radii of any one column.
      std::copy_n(grid.begin(), std::min<size_t>(grid.size(), static_cast<size_t>(nPoints)),
                  DECONVOLUTION::DECONVRADII_COLUMN(s));
      ColumnsResample(keptRadii, keptValues, grid, resampled);
      for (size_t c = 0; c < static_cast<size_t>(nWl); ++c) {
        // Moving the column out is fine, as ColumnsResample clears and rebuilds its result for the
        // next scan.
        columns[c] = std::move(resampled[c]);
        columns[c].resize(static_cast<size_t>(nPoints), static_cast<float>(NO_VALUE));
      }
    } else {
      for (size_t c = 0; c < static_cast<size_t>(nWl); ++c)
        columns[c] = DeletedPointsFill(signals[c], radii[c], deleted[c], nPoints);
    }
    // The absorbance buffer is chosen by column alone, so each scan overwrites the one before and
    // must be solved before the next is copied. Both branches deliver nPoints values per column,
    // which leaves nothing of the previous scan behind.
    for (size_t c = 0; c < static_cast<size_t>(nWl); ++c)
      std::copy(columns[c].begin(), columns[c].end(), DECONVOLUTION::DECONVABSORB_COLUMN(static_cast<int32_t>(c)));

    // With first scan 0 and step 40, scans 0, 40 and 80 are listed. A step below 1 counts as 1,
    // which also avoids a remainder by zero.
    const bool listed = job.debug && s >= job.firstListedScan && s <= job.lastListedScan &&
                        (s - job.firstListedScan) % std::max(job.listedScanStep, 1) == 0;
    const DECONVOLUTION::ScanSolve solved = DECONVOLUTION::DECONVOLVESCAN(s, job.listedRadiusStep, listed ? 1 : -1);
    // A scan whose every radius lacks a value (a wavelength without a kept
    // point) counts as unsolved as well.
    double first = NO_VALUE;
    // Only species 0 is looked at, and the search ends at its first value. A run without points
    // ends up unsolved.
    bool anyValue = false;
    for (int p = 0; p < nPoints && !anyValue; ++p) {
      DECONVOLUTION::DECONVCONC_VALUE(0, s, p, first);
      anyValue = first != NO_VALUE;
    }
    // The scan's own number is kept, not its index, because it is shown to the user. Scans skipped
    // by a stop are not added.
    if (solved != DECONVOLUTION::ScanSolve::Solved || !anyValue) outcome.unsolvedScans.push_back(run.ScanNumber(s));
    if (listed && listing.is_open())
      listing << DeconvolutionScanListing(run, s, columns, wavelengths, static_cast<int>(job.species.size()),
                                          job.listedRadiusStep);
  }
  DECONVOLUTION::DECONVABSORB_FREE();
  if (job.debug) DECONVOLUTION::DECONVDEBUG_CLOSE();
  return outcome;
}

std::string DeconvolutionUnsolvedText(const DeconvolutionOutcome& outcome) {
  if (outcome.unsolvedScans.empty()) return std::string();
  std::string list;
  // At most ten numbers are written out. With 12 unsolved scans the list ends in ", ..." after the
  // tenth, while the count in the sentence still says 12.
  const size_t shown = std::min<size_t>(outcome.unsolvedScans.size(), 10);
  for (size_t i = 0; i < shown; ++i) list += (i == 0 ? "" : ", ") + std::to_string(outcome.unsolvedScans[i]);
  if (shown < outcome.unsolvedScans.size()) list += ", ...";
  return fmt::format("{} of {} scans could not be deconvolved (scan {}): too few wavelengths have a coefficient "
                     "for every species, or the least-squares solution failed. Their concentrations are left "
                     "without values.",
                     outcome.unsolvedScans.size(), outcome.scanCount, list);
}

}  // namespace brunvel
