// The fit driver: start-up, hand-over, the loop over fits and the closing.
#include "core/fit/fit_driver.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>

#include "core/chemistry/equilibrium_calc.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/claverie/simulation_output.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/text_formats.h"
#include "core/data/text/xml_element_writer.h"
#include "core/fit/extcoeff_listing.h"
#include "core/fit/fit_data_read.h"
#include "core/fit/fit_data_size.h"
#include "core/fit/fit_runner.h"
#include "core/fit/fit_error_stop.h"
#include "core/fit/fit_no_minimum.h"
#include "core/fit/fstatistics_entry.h"
#include "core/fit/loadconc_units.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_setup.h"
#include "core/fit/minimum_file_read.h"
#include "core/fit/multifit_summaries.h"
#include "core/fit/objective_state.h"
#include "core/fit/report/minimum_file_write.h"
#include "core/fit/report/model_report.h"
#include "core/fit/report/report_heading.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/report/report_parameter_table.h"
#include "core/fit/report/report_results.h"
#include "core/fit/setup/fit_log.h"
#include "core/fit/setup/fit_setup.h"
#include "core/fit/status_table.h"
#include "core/kinetics/kinetic_step.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"
#include "core/output/output_number_claim.h"

namespace brunvel {

namespace {

using Clock = std::chrono::steady_clock;

void Stop() { COMMON_UNCLASSIFIED::STOPWANTED = 1; }

// Closes what a run of the driver opened, on every way out: the text log,
// the XML log's open elements and its unit, the debug files.
class OutputsClosing {
 public:
  OutputsClosing() = default;
  OutputsClosing(const OutputsClosing&) = delete;
  OutputsClosing& operator=(const OutputsClosing&) = delete;
  ~OutputsClosing() {
    UNITTABLE::UNIT_CLOSE(kTextLogUnit);
    if (UNITTABLE::UnitIsOpen(kXmlLogUnit)) {
      FixedText<1000> line;
      while (XMLWRITER::XMLDEPTH > 0) {
        XMLWRITER::XML_ELEMENT_WRITE(line, "/");
        UNITTABLE::UnitWrite(kXmlLogUnit, line.trimmed());
      }
    }
    UNITTABLE::UNIT_CLOSE(kXmlLogUnit);
    UNITTABLE::OUTPUTUNITS_CLOSEALL();
  }
};

// The failures to write (WriteFailureText's words), those of one folder and
// one reason joined into one line that names every file once: a run whose
// every minimum file failed for one reason reads as one sentence, short
// enough for the fit screen's failure text.
std::vector<std::string> WriteFailuresJoined(const std::vector<std::string>& failures) {
  static constexpr std::string_view kHead = "The file ", kMiddle = " could not be written: ";
  struct Group {
    std::string folder, reason;  // both empty for a text of another form, kept whole in names
    std::vector<std::string> names;
  };
  std::vector<Group> groups;
  for (const std::string& failure : failures) {
    const size_t middle = failure.find(kMiddle);
    if (!failure.starts_with(kHead) || middle == std::string::npos) {
      groups.push_back({"", "", {failure}});
      continue;
    }
    const std::filesystem::path file(failure.substr(kHead.size(), middle - kHead.size()));
    const std::string folder = file.parent_path().string(), reason = failure.substr(middle + kMiddle.size());
    const auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
      return !group.folder.empty() && group.folder == folder && group.reason == reason;
    });
    if (same != groups.end())
      same->names.push_back(file.filename().string());
    else
      groups.push_back({folder, reason, {file.filename().string()}});
  }
  std::vector<std::string> lines;
  for (const Group& group : groups) {
    if (group.folder.empty()) {
      lines.push_back(group.names.front());
    } else if (group.names.size() == 1) {
      lines.push_back(std::string(kHead) + (std::filesystem::path(group.folder) / group.names.front()).string() +
                      std::string(kMiddle) + group.reason);
    } else {
      std::string names;
      for (size_t k = 0; k < group.names.size(); ++k)
        names += (k == 0 ? "" : k + 1 == group.names.size() ? " and " : ", ") + group.names[k];
      lines.push_back("The files " + names + " in " + group.folder + std::string(kMiddle) + group.reason);
    }
  }
  return lines;
}

// The status and its text when a log or debug file could not be opened, or
// an output could not be written: the fit screen's failure text and one
// message for the whole run.
bool OutputFailuresReported(int32_t& status) {
  const std::vector<std::string> unopened = UNITTABLE::UNIT_OPENFAILURETEXTS();
  const std::vector<std::string> unwritten = UNITTABLE::OUTPUTFAILURETEXTS();
  if (unopened.empty() && unwritten.empty()) return false;
  std::string text;
  if (!unopened.empty()) {
    text = "These output files could not be opened:";
    for (const std::string& failure : unopened) text += "\n" + failure;
  }
  if (!unwritten.empty()) {
    text += text.empty() ? "" : "\n\n";
    text += "The run was stopped because its results could not be written:";
    for (const std::string& failure : WriteFailuresJoined(unwritten)) text += "\n" + failure;
    // Only a unit's file is kept cut short; the whole-file writers leave the old file.
    if (UNITTABLE::CUTSHORTUNITS_CLOSE() > 0)
      text += "\nA file cut short is kept with \".incomplete\" added to its name.";
  }
  FITSTATUS::FITFAILURESET(text);
  CoreMessageShow(PromptIcon::Error, text);
  status = FITDRIVER::kUnitOpenFailureStatus;
  return true;
}

// Waits until the main window has handled every message posted before the
// driver's last sync, while a fit screen is there to answer.
void SyncWait() {
  const auto& shown = progressServices().fitScreenShown;
  while (FitDriverShared::syncFlag.load() == 0 && shown && shown() != 0)
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

void StartUp(const std::string& path, int32_t eqcalc, int32_t kincalc) {
  COMMON_UNCLASSIFIED::CURRENTRUN = 1;
  OUTPUTNAMES::CONTROLFILEPATH = std::string_view(path).substr(0, 260);
  PARALLELINFO::MAXTHREADCOUNT = omp_get_max_threads();
  FITPROGRESS::PROCESSORS = omp_get_num_procs();
  FITPROGRESS::MAXTHREADS = omp_get_max_threads();
  FITPROGRESS::THREADSAVAILABLE = omp_get_num_threads();
  ALLOCFAILURE_CLEAR();
  UNITTABLE::UNIT_OPENFAILURES_CLEAR();
  FITDRIVER::ERRORSTOP = 0;
  FITINFO::EQUILCALCULATOR = eqcalc;
  FITINFO::KINETICCALCULATOR = kincalc;
  // The equilibrium calculator lists its solution on more status pages.
  FITSTATUS::NSTATUSPAGES = eqcalc != 0 ? FITSTATUS::kMaxStatusPages : FITSTATUS::kFitStatusPages;
  FITPROGRESS::CLAVERIETHREADS = 0;
  KINETICSTEPMODULE_PARALLEL::KINTHREADCOUNT = 0;
  FitDriverShared::syncFlag = 1;
  TEXTFORMATS::NUMBERFORMAT_SET();
  FITSTATUS::FITSTATUSLINE(0, " ", false);
  FITSTATUS::FITSTATUSRUNLINE(-1, " ", false);
  RUNINFO::RUNINFO_CLEAR();
  FITSTATUS::FITSTATUSEXPORT();
  FitProgressPost(1, 0);
  STATUSTABLE_UPDATE(0, -1, -2, "[UNUSED]");
  COMMON_SPECIES::COMPRESSIBILITYUSED = 0;
  OUTPUTNAMES_SET(path);
  OUTPUTHEADER(OUTPUTNAMES::CONTROLFILEPATH.trimmed(), "Control");
  std::fill_n(CLAVERIEINFO::DEBUGOUTPUTENABLED.data(), CLAVERIEINFO::DEBUGOUTPUTENABLED.size(), 0);
  MINIMISERS::PERTURBFRACTMIN = 0.2;
  MINIMISERS::PERTURBFRACTMAX = 0.9;
}

void DebugFilesOpen() {
  UNITTABLE::DebugFileSetting setting;
  setting.outputBase = OUTPUTNAMES::OUTPUTBASE.trimmed();
  setting.outputNumber = OUTPUTNAMES::OUTPUTNUMBER;
  for (int32_t i = 1; i <= OUTPUTHEADERDATA::NOUTPUTHEADERLINES; ++i)
    setting.headerLines.push_back(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  UNITTABLE::DEBUGFILE_OPEN(setting);
}

void FitPreparation() {
  if (FITINFO::EQUILIBRIUMFIT == 0) SCANDATA::MAXRADII = SCANDATA::MAXSCANS = SCANDATA::MAXRUNS = -1;
  FITRUNNER::RUNCRITERION = 0.0;
  CLAVERIEINFO::NBADSTEPS = 0;
  CLAVERIEINFO::NHALVETIMESTEP = 0;
  FITRUNNER::RUNITERATIONS = 0;
  FITPROGRESS::FitIterationCounter = 0;
  std::fill_n(KINETICS::KINTERRORCOUNT.data(), KINETICS::KINTERRORCOUNT.size(), 0);
  COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR = 0;
  std::fill_n(FITRUNNER::BESTPARAMS.data(), FITRUNNER::BESTPARAMS.size(), NO_VALUE);
  FITRUNNER::BESTPERTURBATION = 0;
  FITRUNNER::BESTCRITERION = FITRUNNER::kNoBestCriterion;
}

// Status lines 1 and 2 at the start of a fit.
void FitStartLines() {
  const std::string line1 = OUTPUTHEADERDATA::OUTPUTHEADERLINES(1).str();
  std::string stamp = line1.size() > 59 ? line1.substr(59, 73) : std::string();
  stamp.erase(stamp.find_last_not_of(' ') + 1);
  const std::string file = OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed();
  FITSTATUS::FITSTATUSLINE(0, " ", false);
  // A calculator or a simulation fits nothing: its first line says what started.
  const char* what = FITINFO::KINETICCALCULATOR != 0 || FITINFO::EQUILCALCULATOR != 0 ? "Calculation started "
                     : FITINFO::SIMULATION != 0                                       ? "Simulation started "
                                                                                      : "Fitting started ";
  FITSTATUS::FITSTATUSLINE(1, what + stamp + "   " + file, false);
  FITSTATUS::FITSTATUSLINE(2, "Reading in data  " + file, true);
}

std::string ReadFailureText(const std::array<int32_t, 4>& err) {
  const int32_t run = err[1];
  const bool cellData = err[0] == 1 || err[0] == FITDATA::kSimulationFolderStatus;
  std::string file;
  if (cellData && run >= 1 && run <= kMaxRuns) {
    file = RUNINFO::CELLDATAFILEPATH(run).trimmed();
  } else if (run >= 1 && run <= kMaxRuns && err[2] >= 1 && err[2] <= kMaxSpecies) {
    file = RUNINFO::EXTCOEFFPATH(err[2], run).trimmed();
  } else {
    file = "[the standard-deviation file of the run]";
  }
  if (err[0] == FITDATA::kSimulationFolderStatus)
    return "The output folder of the simulation could not be made for run " + std::to_string(run) + ".\nFile was " +
           file;
  std::string text = std::string("Errors occurred while reading the ") + (cellData ? "cell data" : "spectrum") +
                     " file for run " + std::to_string(run) + ".\nFile was " + file + "\nError code " +
                     std::to_string(err[3]);
  // The other runs that name the file fail with it.
  if (const std::string runs = FITDATA::RunsOfCellDataFile(run); cellData && runs.starts_with("runs "))
    text += "\nThe file is named by " + runs + ".";
  return text;
}

// The data of fit k: read, or for a Monte Carlo replicate rebuilt from the
// minimum files of fit 1. False (with the message shown) when it failed.
bool FitDataGet(int32_t k) {
  FITINFO::WRITEMINFILES = k == 1 ? 1 : 0;
  if (k > 1 && FITINFO::FITREPEAT == 2) {
    const FITDATA::MinimumFileReadResult read = FITDATA::MINIMUMFILE_READ(k);
    if (read.status != FITDATA::kMinimumFileRead) {
      FITSTATUS::FITFAILURESET(read.message);
      return false;
    }
    return true;
  }
  const int32_t kind = FITINFO::EQUILIBRIUMFIT != 0 ? 3 : 4;
  CLAVERIEINFO::NOISEYSTDDEV(1) = DATAXFERCONTROL::XF_NOISESTDDEV;
  std::array<int32_t, 4> err{};
  FITDATA::FITDATA_READ(k, k > 1 ? 1 : 0, kind, err);
  if (err[0] != 0) {
    FITSTATUS::FITFAILURESET(ReadFailureText(err));
    return false;
  }
  if (ALLOCFAILURE_ANY() != 0) {
    FITSTATUS::FITFAILURESET("Too much data is being fit for the memory available on this machine. Code " +
                             brunvel::AllocFailureListText());
    return false;
  }
  return true;
}

// The kinetic calculator ends its one evaluation with the stop word once its
// results are ready: that is its normal end, no user's stop.
bool KineticCalculationDone() {
  return FITINFO::KINETICCALCULATOR != 0 && COMMON_UNCLASSIFIED::CONCTREADY != 0;
}

// Why the fits ended before their count: not at all, an error (its message
// on the fit screen), the model's refusal, or a fit that found no minimum
// (its reason in FitNoMinimumReason).
enum class FitFault { None, Error, ModelRefused, NoMinimum };

// Ends the fits because of fault.
bool FitFailed(FitFault& fault, FitFault why) {
  Stop();
  fault = why;
  return false;
}

// How the F-statistics limit search of a fit went: not run, run to its end,
// or stopped (its limits not yet found stay unset).
enum class FStatSearch { None, Done, Stopped };

// One fit: data, model, set-up, minimisation, F-statistics. True when the
// minimisation ran (its results are to be reported); fitStopped tells whether
// a stop ended the minimisation itself, not only the limit search after it.
bool FitRun(int32_t k, bool firstFit, int32_t& iterations, bool& fitStopped, FStatResults& fstat, FStatSearch& search,
            FitFault& fault) {
  OBJECTIVE::PARAMLIMITCHECK = 1;
  FitStartLines();
  if (!FitDataGet(k)) return FitFailed(fault, FitFault::Error);
  std::fill_n(KINETICS::KINTERRORCOUNT.data(), KINETICS::KINTERRORCOUNT.size(), 0);
  int32_t modelStatus = 0;
  REPORTMODEL(firstFit ? 1 : 0, modelStatus);
  if (modelStatus != 0) return FitFailed(fault, FitFault::ModelRefused);
  FITDRIVER::FITNUMBER = k;
  ExtCoeffListingWrite();
  if (FIT_SETUP(k, FITINFO::FITMETHOD) != 0) return FitFailed(fault, FitFault::Error);
  int32_t perturbations = 0;
  // The runner's failures are allocation failures; a stop returns 0.
  // A runner that failed has no results to report.
  if (FITTERRUN(k, iterations, perturbations) != 0) return FitFailed(fault, FitFault::Error);
  fitStopped = COMMON_UNCLASSIFIED::StopWanted();
  // A fit that found no minimum is reported as failed; no fit follows it.
  const std::string noMinimum = fitStopped ? "" : FitNoMinimumWhy(FITRUNNER::BESTCRITERION, iterations);
  if (!noMinimum.empty()) {
    FitNoMinimumReason() = noMinimum;
    FitFailed(fault, FitFault::NoMinimum);
    return true;
  }
  if (FITINFO::GNLOG != 0) {
    UNITTABLE::GeneralLogWrite(
        k == 1 ? "##### Initial fit and " + std::to_string(perturbations) + " perturbations complete"
               : "##### Subset " + std::to_string(k - 1) + "/" + std::to_string(FITINFO::NFITS - 1) + " and " +
                     std::to_string(perturbations) + " perturbations complete");
  }
  if (!COMMON_UNCLASSIFIED::StopWanted() && FITINFO::FSTATISTICSWANTED != 0 && TheFStatistics()) {
    FITINFO::WRITEMINFILES = 0;
    FitDriverShared::syncFlag = 0;
    TheFStatistics()(ResidualCountOfRuns(), FITRUNNER::BESTCRITERION, fstat);
    search = COMMON_UNCLASSIFIED::StopWanted() ? FStatSearch::Stopped : FStatSearch::Done;
    FitDriverSyncPost();
  }
  return true;
}

// How a stopped run ended, as its report says it: what was running (the
// kinetic calculation, the simulation, the fit or the limit search after it)
// and whether an error or the user stopped it.
std::string StopText(FitFault fault, FStatSearch search) {
  if (fault == FitFault::NoMinimum) return "Above fit failed: " + FitNoMinimumReason();
  const char* what = FITINFO::KINETICCALCULATOR != 0  ? "Kinetic calculation"
                     : FITINFO::SIMULATION != 0       ? "Simulation"
                     : search == FStatSearch::Stopped ? "F-statistics"
                                                      : "Fit";
  return std::string(what) + (fault != FitFault::None ? " stopped by an error" : " interrupted by user");
}

// The loop over the fits of the run; the report closed. Returns why the fits
// ended early (the reason is on the fit screen), FitFault::None for a
// completed or user-stopped run.
FitFault FitsRun() {
  FitPreparation();
  const Clock::time_point start = Clock::now();
  // The per-evaluation log measures its elapsed time from here.
  OBJECTIVE::FITSTARTTIME = static_cast<int64_t>(std::time(nullptr));
  const int32_t fits = FITINFO::NFITS;
  MultiFitSummary summary;
  FStatResults fstat;
  FStatSearch search = FStatSearch::None;
  FitFault fault = FitFault::None;
  for (int32_t k = 1; k <= fits; ++k) {
    const bool firstFit = k == 1;
    // The report gives each fit's own iterations (its perturbation refits
    // included), never a count carried on from the fits before it.
    int32_t iterations = 0;
    bool fitStopped = false;
    const bool ran = FitRun(k, firstFit, iterations, fitStopped, fstat, search, fault);
    // A stop that an error asked for (its text on the fit screen) is no user's stop.
    if (fault == FitFault::None && (FITDRIVER::ERRORSTOP != 0 || !UNITTABLE::OUTPUTFAILURETEXTS().empty()))
      fault = FitFault::Error;
    if (ran) {
      // The report shows the best run: its vector becomes the current one and
      // the records' best values, once a run has been kept.
      if (FITRUNNER::BESTCRITERION < FITRUNNER::kNoBestCriterion) {
        const int32_t n = std::clamp<int32_t>(COMMON_PARAMETERS::NPARAMS, 0, brunvel::kMaxFitParameters);
        for (int32_t i = 1; i <= n; ++i) FITRUNNER::RUNENDPARAMS(i) = FITRUNNER::BESTPARAMS(i);
        BESTVALUES_SET(std::span<const double>(&FITRUNNER::BESTPARAMS(1), static_cast<size_t>(n)));
      }
      // A stop in the limit search after the fit leaves the fit's best values.
      const std::string stoppedHow = !fitStopped || KineticCalculationDone() ? ""
                                     : fault != FitFault::None               ? "by an error"
                                                                             : "by the user";
      REPORTUPDATE(
          firstFit ? 1 : 0, iterations, k,
          FitRunOutcome{FITRUNNER::BESTCRITERION, FITRUNNER::BESTPERTURBATION, FITRUNNER::BESTATLIMIT, stoppedHow,
                        fault == FitFault::NoMinimum ? FitNoMinimumReason() : ""});
      FITRUNNER::RUNCRITERION = FITRUNNER::BESTCRITERION;
    }
    std::string fitLine = "\\i" + StopText(fault, search);
    if (!COMMON_UNCLASSIFIED::StopWanted()) {
      fitLine = FITINFO::SIMULATION != 0 ? "Simulation complete" : "Above fit complete";
      summary.FitFinished(k, FITRUNNER::RUNCRITERION);
    } else if (fault == FitFault::None && KineticCalculationDone()) {
      fitLine = "Kinetic calculation complete";
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
    REPORTLINE(-1, "");
    REPORTLINE(-1, fitLine + " at " + CORETEXTS::DATETIME_TEXT().trimmed() + "      Elapsed time was " +
                       brunvel::ElapsedClockText(elapsed));
    if (COMMON_UNCLASSIFIED::StopWanted()) {
      FITINFO::NFITS = k - 1;
      break;
    }
    if (k < fits) ReplicatePlaceholderAppend(k, fits);
  }
  if (FITINFO::NFITS >= 2) summary.Write(FITINFO::NFITS);
  SIMOUTPUTCOMPANIONSETTLE();  // a stopped simulation leaves no control file naming data it never wrote
  if (search != FStatSearch::None)
    FStatisticsSectionWrite(ResidualCountOfRuns(), fstat,
                            search == FStatSearch::Stopped ? StopText(fault, search) : "");
  REPORTCONTROLPARAMETERS();
  REPORTLINE(-2, "");
  return fault;
}

// The equilibrium calculator: one mixture of run 1 brought to equilibrium, its
// rows on the fit screen's status table. 0 when the mixture was solved (a
// failure has set the fit screen's status text).
int32_t EquilibriumCalculatorRun() {
  EQUILIBRIUMSOLVERS::SPECIESARRAYSINIT();
  LOADCONC_UNITSAPPLY(1);
  EQUILIBRIUMSOLVERS::SPECIESKCALC();
  int32_t solved = 0;
  std::array<double, kMaxSpecies> factors{};
  factors.fill(1.0);
  EQUILIBRIUMSOLVERS::EQUILIBRIUMCALC(1, 20000000, 1, 1, factors.data(), solved);
  return solved;
}

}  // namespace

std::string HandOverStatusText(int32_t status, const std::string& message) {
  if (status >= 1 && status <= 3) return "Too many equations";
  if (!message.empty()) return message;
  if (status > 20) return IncorrectComponentsText(status - 20);
  return "The control file could not be handed over (status " + std::to_string(status) + ")";
}

void FITTER_MAIN(std::string& path, int32_t& eqcalc, int32_t& kincalc, int32_t& status, const RunDataJob& job) {
  const RunDataJobBinding reads(job);
  const OutputsClosing closing;
  StartUp(path, eqcalc, kincalc);
  // Taken before any numbered output is written; released before the outputs close.
  const OutputNumberClaim outputNumber;
  FitNoMinimumReason().clear();
  int32_t handOver = 0;
  std::string message;
  FITLOGWRITE(OUTPUTNAMES::CONTROLFILEPATH.trimmed(), handOver, message);
  if (handOver != 0) {
    FITSTATUS::FITFAILURESET(HandOverStatusText(handOver, message));
    status = handOver;
    return;
  }
  // A failure here is kept in the unit table's open failures.
  DebugFilesOpen();
  if (OutputFailuresReported(status)) return;
  if (eqcalc != 0) {
    status = EquilibriumCalculatorRun() != 0 ? FITDRIVER::kFitErrorStatus : 0;
    return;
  }
  REPORTHEADER(OUTPUTNAMES::CONTROLFILEPATH.trimmed());
  REPORTDATASETS();
  EQUILIBRIUMSOLVERS::SPECIESARRAYSINIT();
  switch (FitsRun()) {
    case FitFault::ModelRefused: status = FITDRIVER::kModelRefusedStatus; break;
    case FitFault::Error: status = FITDRIVER::kFitErrorStatus; break;
    case FitFault::NoMinimum: status = FITDRIVER::kFitFailedStatus; break;
    case FitFault::None:
      status = COMMON_UNCLASSIFIED::StopWanted() && !KineticCalculationDone() ? -1 : 0;
      break;
  }
  OutputFailuresReported(status);
  SyncWait();
  RUNINFO::WLFITTEMP_FREE(0);
}

}  // namespace brunvel
