// The results section of the fit report.
#include "core/fit/report/report_results.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "core/claverie/simulation_output.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/text/blank_trim.h"
#include "core/fit/report/model_report.h"
#include "core/fit/report/parameter_texts.h"
#include "core/fit/report/report_heading.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/report/report_parameter_table.h"
#include "core/output/output_names.h"
#include "core/output/report_texts.h"

namespace brunvel {

namespace {

// Rich or plain form is decided inside PARAMETERVALUETEXT, not passed in. The field is padded to
// 40 characters, so the blanks are trimmed before the text is joined to others.
std::string ValueText(double value, int32_t width, int32_t digits) {
  FixedText<40> field;
  PARAMETERVALUETEXT(field, value, width, digits);
  return std::string(TrailingBlanksTrimmed(field.view()));
}

bool KineticCalculator() { return FITINFO::KINETICCALCULATOR.load() != 0; }
bool Simulation() { return FITINFO::SIMULATION != 0; }

// " [n]\" of a file entered in the list of output directories, and its name.
std::string ListedPrefix(const std::string& path, std::string& name, std::string& extension) {
  // Number, name and extension are all filled by the lookup, so callers must call this before they
  // read name or extension. The literal ends in two backslashes because report markup needs them
  // doubled to show one.
  int32_t number = 0;
  OUTPUTFILELIST(1, path, number, name, extension);
  return " [" + std::to_string(number) + "]\\\\";
}

std::string FileName(const std::string& path) {
  // Either separator ends the folder part. A path without one is returned whole, and one ending in
  // a separator gives an empty name.
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Each count right-aligned in 5 characters; a count that fills its field or
// overflows it gets a blank before it, so neighbours never run together.
std::string ErrorCounts() {
  std::string text = "Kinetic integrator errors:";
  char count[16];
  // The first index runs fastest: (1,1), (2,1), (3,1), then (1,2) and so on.
  for (int32_t j = 1; j <= 3; ++j) {
    for (int32_t i = 1; i <= 3; ++i) {
      // A count of 12 becomes three blanks and "12"; 12345 fills the field and gets the extra
      // blank. The 16-character buffer holds any 32-bit count with its sign.
      std::snprintf(count, sizeof count, "%5d", KINETICS::KINTERRORCOUNT(i, j));
      if (count[0] != ' ') text += ' ';
      text += count;
    }
  }
  return text;
}

std::string ReplicateMethodText(int32_t repeat) {
  switch (repeat) {
    case 1:
      return "Bootstrap";
    case 2:
      return "Monte Carlo";
    case 3:
      return "F-statistics";
    default:
      return "*UNK ERR EST METH*";
  }
}

// "Best fit X = v after N iterations", or for a stopped or failed fit the
// value at its end named as such: a reader never takes it for a best fit.
std::string CriterionAfter(int32_t iterations, const FitRunOutcome& outcome) {
  const std::string criterion = FITINFO::FITCRITERION.trimmed();
  // The failure is tested first, so a fit with both texts set is reported as failed.
  const std::string head = !outcome.failedWhy.empty()   ? "Fit failed: "
                           : outcome.stoppedHow.empty() ? "Best fit "
                                                        : "At the stop " + outcome.stoppedHow + ": ";
  return head + criterion + " = " + ValueText(outcome.criterion, 16, 7) + " after " + std::to_string(iterations) +
         " iterations";
}

// The positions are in twips, 1440 to the inch. The vector lives until the call returns, as
// REPORTTABSTOPS gets only a pointer and a count.
void TabStops(int32_t first, int32_t last, std::initializer_list<int32_t> positions) {
  const std::vector<int32_t> stops(positions);
  const int32_t count = static_cast<int32_t>(stops.size());
  REPORTTABSTOPS(first, last, count, stops.data());
}

}  // namespace

// The text depends on the kind of run: a fixed label for the kinetic calculator, the list of
// written files for a simulation, and iteration and perturbation counts for a fit.
std::string ResultLine4(int32_t iterations, const FitRunOutcome& outcome, const SimulationOutputs& outputs) {
  if (KineticCalculator()) return "\\iKinetic calculator ";
  if (Simulation()) {
    std::vector<std::string> parts;
    std::string name;
    std::string extension;
    if (outputs.scans) {
      // This call fills name, so it must come before name is used below.
      const std::string prefix = ListedPrefix(outputs.firstScanPath, name, extension);
      const std::string last = BackslashesDoubled(outputs.lastScanName);
      const std::string first = BackslashesDoubled(name);
      // With a single scan the first and last file names are equal and the name is shown once;
      // otherwise the text is a range joined by a hyphen.
      parts.push_back(prefix + (FileName(outputs.firstScanPath) == outputs.lastScanName ? last : first + "-" + last));
    }
    // Only the directory number comes from the lookup here; the name shown is cut from the path
    // itself.
    if (outputs.cellData)
      parts.push_back(ListedPrefix(outputs.cellDataPath, name, extension) +
                      BackslashesDoubled(FileName(outputs.cellDataPath)));
    if (outputs.controlFile) {
      const std::string prefix = ListedPrefix(outputs.controlFilePath, name, extension);
      parts.push_back(prefix + BackslashesDoubled(name + extension));
    }
    if (parts.empty()) return "Simulation, producing no output files";
    std::string text = "Simulation, producing";
    for (size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? "" : ", ") + parts[k];
    return text;
  }
  const double fraction = FITINFO::FNFRACTCHGPERTURB;
  // A negative fraction means that none is set. Width 8 with 4 digits gives fixed point, since 8 <
  // 11.
  const std::string fractionText = fraction >= 0 ? ValueText(fraction, 8, 4) : "[none]";
  // Levenberg-Marquardt's limit counts function evaluations, the simplex's iterations.
  const std::string limit = std::to_string(COMMON_UNCLASSIFIED::MAXITERATIONS);
  // With 12 iterations and a limit of 200, method 2 gives "Iterations performed: 12; limit: 200
  // function evaluations", and other methods give "Iterations performed/limit: 12/200".
  const std::string counts =
      FITINFO::FITMETHOD == 2
          ? "Iterations performed: " + std::to_string(iterations) + "; limit: " + limit + " function evaluations"
          : "Iterations performed/limit: " + std::to_string(iterations) + "/" + limit;
  const std::string ending = outcome.atLimit ? " (the limit ended the fit, not convergence)" : "";
  return counts + ending + "\tPerturbations min/max/best/fract: " + std::to_string(FITINFO::NPERTURBMIN) + "/" +
         std::to_string(FITINFO::NPERTURBMAX) + "/" + std::to_string(outcome.bestPerturbation) + "/" + fractionText;
}

std::string ResultLine5() {
  if (KineticCalculator()) return "\t" + ErrorCounts();
  return "Number of grid points between meniscus and base: " + std::to_string(CLAVERIEINFO::NRADII) + "\t" +
         ErrorCounts();
}

std::string ResultLine6() {
  if (KineticCalculator()) return " ";
  char interval[64];
  std::snprintf(interval, sizeof interval, "%7.3f", FITINFO::CLAVDTINITIAL);
  return std::string("Initial time interval for simulation:") + interval + " seconds\tClaverie retried/retries " +
         std::to_string(CLAVERIEINFO::NBADSTEPS) + "/" + std::to_string(CLAVERIEINFO::NHALVETIMESTEP);
}

std::string ResultLine7(int32_t iterations, const FitRunOutcome& outcome) {
  if (KineticCalculator()) return " ";
  if (Simulation()) {
    // Fixed point with two decimals fits 8 characters up to 99999.99. From 100000 on it would need
    // 9, so the wider form with 0 digits is used, which by the width rule has an exponent.
    const auto seconds = [](double value) {
      return value >= 100000.0 ? ValueText(value, 25, 0) : ValueText(value, 8, 2);
    };
    return "Generating " + std::to_string(RUNINFO::NSCANS(1)) +
           " scans\tStart = " + seconds(DATAXFERCONTROL::XF_TIME0) +
           " seconds    Between scans = " + seconds(DATAXFERCONTROL::XF_TIMEINTERVAL) + " seconds";
  }
  return "Fitting criterion: minimize " + FITINFO::FITCRITERION.trimmed() + "\t" + CriterionAfter(iterations, outcome);
}

std::string ResultLine8() {
  if (KineticCalculator()) return " ";
  const int32_t regions = CLAVERIEINFO::NSPACINGS(1);
  if (regions == 1) return "Simulation on a uniform grid";
  std::string text = "Simulation grid regions (fraction meniscus-base, density):";
  char fraction[64];
  // The count is capped at kGridRegions so that the loop stays within the regions the records
  // hold, even if NSPACINGS gives more.
  for (int32_t j = 1; j <= std::min(regions, kGridRegions); ++j) {
    std::snprintf(fraction, sizeof fraction, "%5.2f", CLAVERIEINFO::FRACTDIST(j, 1));
    text += std::string(j > 1 ? "," : "") + " (" + fraction + ", " + std::to_string(CLAVERIEINFO::GRIDDENS(j, 1)) + ")";
  }
  return text;
}

std::string ResultLine9() {
  if (KineticCalculator()) return " ";
  if (Simulation()) return "\\bSimulation parameters:";
  return std::string("Fitting method:") + (FITINFO::FITMETHOD == 2 ? " Levenberg-Marquardt" : " simplex");
}

std::string ReplicateLine(int32_t fitNumber, int32_t iterations, const FitRunOutcome& outcome) {
  std::string method = ReplicateMethodText(FITINFO::FITREPEAT);
  // Padding to 20 characters puts " fit" at the same place for each method; the longest name has
  // 18 characters, so none is cut.
  method.resize(20, ' ');
  // Fit 1 is the original fit, so replicates are numbered one lower: fitNumber 3 with NFITS 101
  // reads "2 of 100".
  return "\\b" + method + " fit \\cFF0000" + std::to_string(fitNumber - 1) + " of " +
         std::to_string(FITINFO::NFITS - 1) + std::string(20, ' ') + CriterionAfter(iterations, outcome);
}

// The placeholder line is appended first and the table start is then moved to the line after it.
// The next REPORTUPDATE for a replicate therefore replaces this line, at ReportParamTableLine - 1,
// with its result line and writes the table below it, leaving earlier tables alone.
void ReplicatePlaceholderAppend(int32_t k, int32_t fits) {
  REPORTLINE(-1, "\\bSubset fit " + std::to_string(k) + " of " + std::to_string(fits - 1));
  REPORTLINES::ReportParamTableLine = REPORTNEXTLINE();
}

// What the simulation wrote: a stopped one names the scans written before the
// stop, and neither the cell data file it never wrote nor the fitting control
// file that would have named it.
SimulationOutputs SimulationOutputsOfRun() {
  SimulationOutputs outputs;
  const SimulatedRunOutputs written = SimRunOutputs(1);
  // Needs both the switch and at least one written scan, so a simulation stopped before its first
  // scan names no scan files.
  outputs.scans = FITINFO::SIMULATIONWRITESSCANS != 0 && written.lastScan > 0;
  if (outputs.scans) {
    outputs.firstScanPath = SimFirstScanFileName(1);
    const auto& path = simulatedOutputWriters().scanFilePath;
    // Without a path function for scans, the first scan's name serves as the last, and ResultLine4
    // then shows a single name.
    outputs.lastScanName = FileName(path ? path(written.lastScan, 1) : outputs.firstScanPath);
  }
  outputs.cellData = FITINFO::SIMULATIONWRITESABR != 0 && written.ended;
  // Directory and name are joined with no separator between them. The path is filled even when no
  // cell data was written; ResultLine4 reads it only when cellData is set.
  outputs.cellDataPath = FITINFO::SIMULATIONABRDIR.trimmed() + FITINFO::SIMABRNAME.trimmed();
  // When cell data is wanted too, the control file depends on the run having ended; without cell
  // data its own switch decides.
  outputs.controlFile = FITINFO::SIMULATIONWRITESCONTROL != 0 && (FITINFO::SIMULATIONWRITESABR == 0 || written.ended);
  outputs.controlFilePath = SimCompanionControlFilePath(OUTPUTNAMES::CONTROLFILEPATH.trimmed());
  return outputs;
}

// Called after a fit to put its results in the report. The first fit (firstFit 1) fills the header
// lines, sets the tab stops and writes the full table with initial values; a later one writes only
// its own line and a table of fitted records. ReportParamTableLine must already point at the
// table's first line, with the line above it free for a heading.
void REPORTUPDATE(const int32_t& firstFit, const int32_t& iterations, const int32_t& fitNumber,
                  const FitRunOutcome& outcome) {
  using REPORTLINES::ReportParamTableLine;
  if (firstFit == 1) {
    const std::array<std::string, 6> lines = {
        ResultLine4(iterations, outcome, Simulation() ? SimulationOutputsOfRun() : SimulationOutputs{}),
        ResultLine5(),
        ResultLine6(),
        ResultLine7(iterations, outcome),
        ResultLine8(),
        ResultLine9()};
    for (size_t k = 0; k < lines.size(); ++k) REPORTLINE(static_cast<int32_t>(k) + 4, lines[k].substr(0, 260));
    // Tab stops follow the writing, because a rewritten line takes new paragraph settings and
    // would lose stops set earlier.
    TabStops(1, 8, {5328});
    TabStops(REPORTLINES::ReportDataStartLine, REPORTLINES::ReportModelStartLine - 1, {446, 3153, 5040, 8107, 8726});
    // Ends two lines above the table, because the line directly above it shares the table's own
    // stops, set further down.
    TabStops(REPORTLINES::ReportModelStartLine, ReportParamTableLine - 2, {2880, 4867, 7934, 9086});
  }
  REPORTPARAMETERTABLE(ReportParamTableLine, firstFit == 1 ? 0 : 1, 0, nullptr);
  // A rewritten line takes new paragraph settings, so the line above the
  // table comes before the tab stops: a replicate's line, or the heading of a
  // stopped or failed fit, whose values are those at its end and no best fit.
  if (firstFit != 1)
    REPORTLINE(ReportParamTableLine - 1, ReplicateLine(fitNumber, iterations, outcome));
  else if (!outcome.failedWhy.empty())
    REPORTLINE(ReportParamTableLine - 1, ParameterTableHeading("At the failure"));
  else if (!outcome.stoppedHow.empty())
    REPORTLINE(ReportParamTableLine - 1, ParameterTableHeading("At the stop " + outcome.stoppedHow));
  // REPORTNEXTLINE() - 1 is the highest line written, so the table must be complete before this
  // call for its last rows to get the stops.
  TabStops(ReportParamTableLine - 1, REPORTNEXTLINE() - 1, {3 * 1440, 5580, 6840, 8100});
  if (firstFit == 1) {
    // The clamp turns a negative NPARAMS into 0 and keeps the loop within the table.
    const int32_t fitted =
        std::clamp<int32_t>(COMMON_PARAMETERS::NPARAMS, 0, static_cast<int32_t>(COMMON_PARAMETERS::PARAMTABLE.size()));
    // Keeps the first fit's best values as the start values that the tables of later fits show,
    // since those are built with mode 1 and read BESTVALUE0.
    for (int32_t i = 1; i <= fitted; ++i)
      COMMON_PARAMETERS::PARAMTABLE(i).BESTVALUE0 = COMMON_PARAMETERS::PARAMTABLE(i).BESTVALUE;
  }
}

}  // namespace brunvel
