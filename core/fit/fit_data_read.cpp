// The run reading of a fit: sizing, fetch or simulation settings, run
// records, resampling, fit arrays and the general log's run lines.
#include "core/fit/fit_data_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/spectrum_tables.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/values/blank_info.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/records/spectral_table_arrays.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/prompt_services.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/record_text.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/fit/fit_data_size.h"
#include "core/fit/fit_log_lines.h"
#include "core/fit/loadconc_units.h"
#include "core/fit/report/fit_plot_data.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/run_data_report.h"
#include "core/fit/run_fit_arrays.h"
#include "core/fit/scan_resampling.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "core/fit/simulation_output_prepare.h"
#include "core/output/report_texts.h"

namespace FITDATA {
namespace {

using brunvel::AllocatableArray;
using brunvel::FortranWrite;

// Per-scan values of one run, as the fetch or the simulation settings give them.
struct RunScans {
  // Element 0 belongs to scan 1, whereas the run records count scans from 1; the code below
  // converts with k = s - 1.
  std::vector<double> temperatures;
  std::vector<int32_t> speeds;
  std::vector<int32_t> scanNumbers;
  std::vector<int32_t> elapsedSeconds;
  std::vector<double> times;
  int32_t cellNumber = 0;
  float rangeLow = 0.0f;
  float rangeHigh = 0.0f;
  double meniscus = 0.0;
  double base = 0.0;
  int32_t firstScanNumber = 0;
  int32_t lastScanNumber = 0;
  std::unique_ptr<brunvel::BlankInfo> blanks = std::make_unique<brunvel::BlankInfo>();
  std::vector<std::string> blankPaths;  // the blank files of an equilibrium run

  RunScans()
      : temperatures(brunvel::kMaxScans), speeds(brunvel::kMaxScans), scanNumbers(brunvel::kMaxScans),
        elapsedSeconds(brunvel::kMaxScans), times(brunvel::kMaxScans) {}

  // Hands the per-scan vectors to a fetch, after which the callers read the results from the
  // vectors themselves. The single values, such as the cell number and fit range, stay in the
  // returned record, and DataRunFetch copies them out.
  CELLDATA::CellDataRunValues view() {
    CELLDATA::CellDataRunValues values;
    values.temperatures = temperatures;
    values.speeds = speeds;
    values.scanNumbers = scanNumbers;
    values.elapsedSeconds = elapsedSeconds;
    values.times = times;
    return values;
  }
};

// The general log's name of a data-type letter's concentration units.
const char* ConcentrationUnitsCode(char letter) {
  switch (letter) {
    case 'P':
      return "FRING";
    case 'R':
      return "ABSORB";
    case 'I':
      return "INTEN";
    case 'F':
      return "FLUOR";
    default:
      return "?????";
  }
}

// Passes one run's column of scan bits as a plain word span. This relies on the first index
// running fastest, so that the kScanBitWords words of a run lie side by side.
std::span<const int32_t> BitSet(auto& bits, int32_t run) {
  return {&bits(1, run), static_cast<size_t>(brunvel::kScanBitWords)};
}

// Fetches the run's synthetic-boundary scan and keeps it in r_SB, y_SB, w_SB.
int32_t SyntheticBoundaryFetch(int32_t run, RunScans& scans) {
  int32_t code = 0;
  CELLDATA::CellDataRunValues values = scans.view();
  CELLDATA::CellDataReaderWords words;
  CELLDATA::CELLDATA_FETCH(run, RUNINFO::CELLDATAFILEPATH(run).view(),
                           BitSet(DATAXFERCONTROL::XF_SBSCANSTOFIT, run), -1, FITINFO::EQUILIBRIUMFIT,
                           DATAXFERCONTROL::XF_USEDELETEDPOINTS, 0, &RUNINFO::cellWeight(run), code, values, words,
                           nullptr);
  // Leaves before any boundary record is written, so a failed read keeps the earlier values.
  if (code != 0) return code;
  const int32_t n = RUNINFO::NPOINTSEXP(1, run);
  CLAVERIEINFO::NRADII = n;
  CLAVERIEINFO::SBNPOINTS(run) = n;
  // The scan may hold more points than the boundary arrays or the reader's arrays have rows; the
  // excess is not copied, though SBNPOINTS still holds the full count. The bound is taken from
  // r_SB alone, so y_SB and w_SB must be at least as large.
  const int64_t kept = std::min<int64_t>({n, DCDT::r_SB.extent(1), CELLDATA::R_XL.extent(1)});
  if (DCDT::r_SB.allocated() && run <= DCDT::r_SB.extent(2) && RUNINFO::NSCANS(run) >= 1) {
    for (int32_t j = 1; j <= kept; ++j) {
      DCDT::r_SB(j, run) = CELLDATA::R_XL(j, 1);
      DCDT::y_SB(j, run) = CELLDATA::Y_XL(j, 1, 1);
      DCDT::w_SB(j, run) = CELLDATA::W_XL(j, 1, 1);
    }
  }
  // Time and omega-squared-t are those of the first scan fetched, the same scan whose points were
  // just copied.
  CLAVERIEINFO::SBW2T(run) = RUNINFO::OMSQT(1, run);
  CLAVERIEINFO::SBTIME(run) = scans.elapsedSeconds[0];
  return 0;
}

// Fetches the run's scans to fit; returns the reader's code.
int32_t DataRunFetch(int32_t run, RunScans& scans) {
  // The boundary scan has to be fetched first: both fetches use the same reader arrays and run
  // records, such as R_XL and OMSQT, and what must remain there for the fit is the data of the
  // scans to fit. A failure here also ends the run's reading.
  if (RUNINFO::SBSTART(run) != 0 && RUNINFO::SBSCAN(run) >= 1) {
    if (const int32_t code = SyntheticBoundaryFetch(run, scans); code != 0) return code;
  }
  int32_t code = 0;
  CELLDATA::CellDataRunValues values = scans.view();
  CELLDATA::CellDataReaderWords words;
  CELLDATA::CELLDATA_FETCH(run, RUNINFO::CELLDATAFILEPATH(run).view(), BitSet(DATAXFERCONTROL::XF_SCANSTOFIT, run),
                           -1, FITINFO::EQUILIBRIUMFIT, DATAXFERCONTROL::XF_USEDELETEDPOINTS, 0,
                           &RUNINFO::cellWeight(run), code, values, words, scans.blanks.get());
  if (code != 0) return code;
  // The same RunScans object serves every run, so the paths of the previous run must go before
  // this run's are added.
  scans.blankPaths.clear();
  const brunvel::BlankInfo& blanks = *scans.blanks;
  for (int k = 0; k < std::min<int>(blanks.nBlankSets, brunvel::BlankInfo::kMaxBlankSets); ++k) {
    const char* path = blanks.blankSets[k].sourcePath;
    // The length is bounded by the buffer, because a path that fills it completely need not end in
    // a null character.
    scans.blankPaths.emplace_back(path, strnlen(path, sizeof blanks.blankSets[k].sourcePath));
  }
  const CELLDATA::CELLDATAXFERTYPE& read = CELLDATA::CELLDATAXFER;
  scans.firstScanNumber = words.word29;
  scans.lastScanNumber = words.word30;
  scans.cellNumber = values.cellNumber;
  scans.rangeLow = values.fitRange0;
  scans.rangeHigh = values.fitRange1;
  // Each speed stage has its own meniscus and base: those of the stage the
  // scans to fit belong to.
  const size_t stage = static_cast<size_t>(values.speedStage);
  scans.meniscus = values.meniscusBySpeed[stage];
  scans.base = values.baseBySpeed[stage];
  RUNINFO::RUNDESCRIPTION(run) = read.RUNDESCRREAD.view();
  RUNINFO::RUNDATE(run) = read.RUNDATEREAD.view();
  RUNINFO::RUNTIME(run) = read.RUNTIMEREAD.view();
  // HeldGeometryFill takes its values from these two records, so they must be set before it is
  // called.
  RUNINFO::RM(run) = scans.meniscus;
  RUNINFO::RB(run) = scans.base;
  return 0;
}

// The run's wavelengths to fit, as the hand-over listed them, into its column
// of WAVELENGTHS: the spectrum tables look each species' coefficients up there.
void RunWavelengthsCopy(int32_t run) {
  auto& table = SCANDATA::WAVELENGTHS;
  if (!RUNINFO::WLFITTEMP.allocated() || run > RUNINFO::WLFITTEMP.ubound(1) || !table.allocated() ||
      run > table.extent(2))
    return;
  const auto& list = RUNINFO::WLFITTEMP(run).WAVELENGTHS;
  if (!list.allocated()) return;
  // Copies no more than the table column can take. The list may start at an index other than 1,
  // hence the lower bound in the copy.
  const int64_t count = std::min(list.size(), table.extent(1));
  for (int64_t w = 1; w <= count; ++w) table(w, run) = list(list.lbound(1) + w - 1);
}

// Builds a simulated run from the simulation settings; returns the data-type
// letter of its optics.
char SimulatedRunBuild(int32_t run, RunScans& scans) {
  using namespace DATAXFERCONTROL;
  // The per-scan vectors hold kMaxScans elements, so the requested number is limited to that; a
  // negative request builds no scans.
  const int32_t count = std::clamp(XF_TOTALSCANS, 0, brunvel::kMaxScans);
  RUNINFO::NSCANS(run) = count;
  RUNINFO::RM(run) = XF_MENISCUSSIM;
  RUNINFO::RB(run) = XF_BASESIM;
  scans.rangeLow = static_cast<float>(XF_MENISCUSSIM);
  scans.rangeHigh = static_cast<float>(XF_BASESIM);
  const double omega = brunvel::AngularVelocityFromRpm(XF_SPEED);
  // With a start of 10 s and an interval of 7.5 s, scans 1, 2 and 3 get 10, 17 and 25 s: scan 2
  // loses its half second, but scan 3 is computed afresh and does not inherit the loss.
  for (int32_t i = 1; i <= count; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    // Each time is truncated by itself, and omega-squared-t uses the truncated time.
    const int32_t elapsed = static_cast<int32_t>((i - 1) * XF_TIMEINTERVAL + XF_TIME0);
    RUNINFO::NPOINTSEXP(i, run) = FITINFO::RRSIZE;
    scans.elapsedSeconds[k] = elapsed;
    scans.temperatures[k] = XF_TEMPERATURE;
    scans.speeds[k] = static_cast<int32_t>(XF_SPEED);
    scans.times[k] = elapsed;
    RUNINFO::OMSQT(i, run) = omega * omega * elapsed;
  }
  // The run's average is kept in kelvin, whereas the per-scan temperatures above stay in degrees
  // Celsius, as the log prints them.
  RUNINFO::TAVG(run) = XF_TEMPERATURE + brunvel::kKelvinAtZeroCelsius;
  // The simulated scan files' kind follows the optics.
  SIMULATEDOUTPUT::SIMFILEEXT = XF_OPTICS != 0 ? "RAS" : "IPS";
  return XF_OPTICS != 0 ? 'R' : 'P';
}

// Fills record k again with the given value, keeping its identifier and fit flag.
void ParameterRefill(int32_t k, int32_t type, double value) {
  const PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(k);
  PARAMETERADD_INDEXED(k, type, record.ID, record.FIT, 99, value, NO_VALUE, NO_VALUE, 0.0);
}

// A held meniscus or base without a value takes the file's.
void HeldGeometryFill(int32_t run) {
  const auto& table = COMMON_PARAMETERS::PARAMTABLE;
  for (const auto& [type, value] : {std::pair{16, RUNINFO::RM(run)}, std::pair{17, RUNINFO::RB(run)}}) {
    // An index below 1 means that the table has no such parameter for this run, and nothing is
    // filled.
    const int32_t k = COMMON_PARAMETERS::PARAMINDEX(type, run, 1);
    if (k < 1 || !table.allocated() || k > table.size()) continue;
    // Both conditions matter: a fitted parameter keeps its start value, and a held one that
    // already has a value is not overwritten by the file's.
    if (table(k).FIT == 0 && table(k).VALUE == NO_VALUE) ParameterRefill(k, type, value);
  }
}

// The run's solvent and temperature as held parameters.
void RunParametersAdd(int32_t run) {
  struct RunParameter {
    int32_t type;
    double value;
    const char* brief;
    const char* symbol;
  };
  const RunParameter parameters[] = {{3, RUNINFO::DENSITY(run), "de", "p"},
                                     {2, RUNINFO::VISCOSITYRATIO(run), "vi", "v"},
                                     {41, RUNINFO::RUNCOMPRESSIBILITY(run), "cmp", "C"},
                                     {1, RUNINFO::TAVG(run), "T", "T"}};
  for (const RunParameter& p : parameters) {
    const int32_t before = COMMON_PARAMETERS::NPARAMTABLE;
    PARAMETERADD(p.type, PARAMID_MAKE(run, 1), 0, 99, p.value, p.value, p.value, 0.0);
    // The count shows whether a record was appended. If it did not grow, the last record belongs
    // to some other parameter, and naming it here would mislabel that one.
    if (COMMON_PARAMETERS::NPARAMTABLE == before) continue;
    PARAMETERDATATYPE& added = COMMON_PARAMETERS::PARAMTABLE(COMMON_PARAMETERS::NPARAMTABLE);
    added.BRIEFNAME = p.brief;
    added.SYMBOL = p.symbol;
  }
}

void ReportLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) REPORTLINE(-1, line);
}

void RunLogLines(int32_t run, int32_t used, const RunScans& scans) {
  // The log shows a weight of 1 when the reader's weight array is unallocated or empty.
  float firstWeight = 1.0f;
  if (CELLDATA::W_XL.allocated() && CELLDATA::W_XL.size() > 0) firstWeight = CELLDATA::W_XL(1, 1, 1);
  std::string text = FortranWrite("(' Run ',I3,'  Cell',I2,'  Scans=',I0,'  Weight=',ES15.1,1X,A)", run,
                                  scans.cellNumber, used, firstWeight, "(for first radius, wavelength and scan)");
  text += "\n Scan  Temperature, deg C  Speed, rpm  Elapsed, sec  w**2*t";
  for (int32_t s = 1; s <= used; ++s) {
    const size_t k = static_cast<size_t>(s - 1);
    text += '\n' + FortranWrite("(I5,F15.1,I17,I13,E12.3)", s, scans.temperatures[k], scans.speeds[k],
                                scans.elapsedSeconds[k], RUNINFO::OMSQT(s, run));
  }
  GeneralLogLines(text);
}

}  // namespace

// Sizes the arrays, then takes each run through the same stages: fetch or simulate, add
// parameters, make spectrum tables, check sizes, log, and build the fit arrays. With later 0 it
// also reports the runs and adds their held parameters; with later 1 it resamples the measured
// scans instead. In a failure status, word 0 is the kind, word 1 the run and word 3 the reader's
// code; all four are 0 on success. Most failures end the reading at once, but one in the spectrum
// tables lets the remaining runs go on.
void FITDATA_READ(int32_t iFit, int32_t later, int32_t mode, std::array<int32_t, 4>& status) {
  (void)mode;  // the fetch reads every kind of run the same way
  // Filled by the sizing step and handed to VelocityRunArraysBuild for each velocity run, so they
  // must outlive the loop.
  AllocatableArray<float, 3> signal;
  AllocatableArray<float, 3> weight;
  int32_t sizing = 0;
  int32_t fitRangePoints = 0;
  int32_t pointsPerScan = 0;
  int32_t nCurves = 0;
  FITDATA_SIZE(sizing, fitRangePoints, pointsPerScan, nCurves, signal, weight);
  // Counts beyond capacity were recorded as an allocation failure, which the
  // driver reports; an unreadable header is reported as an unreadable file.
  status = {0, 0, 0, 0};
  if (sizing == kSummaryUnreadable) status = {1, SIZINGFAILEDRUN, 0, SIZINGREADCODE};
  if (sizing != 0) return;

  const bool simulation = FITINFO::SIMULATION != 0;
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  const RunDataListing listing = RunDataListingFor(iFit);
  ScanResampler resampler;
  RunScans scans;
  XmlLogElement("RunInfo");
  const int32_t runs = std::min(RUNINFO::NRUNS.load(std::memory_order_relaxed), brunvel::kMaxRuns);
  for (int32_t run = 1; run <= runs; ++run) {
    // A starting value for every kind of run; an equilibrium run replaces it further down with its
    // measured point count.
    RUNINFO::NPOINTSCALC(run) = FITINFO::RRSIZE;
    char letter = static_cast<char>(DATAXFERCONTROL::XF_DATATYPE);
    RunWavelengthsCopy(run);
    if (simulation) {
      const bool outputs = FITINFO::SIMULATIONWRITESSCANS != 0 || FITINFO::SIMULATIONWRITESABR != 0 ||
                           DATAXFERCONTROL::XF_OPARCONCR.PRODUCE != 0;
      std::string message;
      // Preparation is attempted only when scan, ABR or concentration output is wanted. A failure
      // is shown to the user and ends the reading before this run is built.
      if (outputs && SIMOUTPUT_PREPARE(message) != 0) {
        brunvel::CoreNotice({message, "Brunvel", brunvel::PromptButtons::Ok, brunvel::PromptIcon::Error, 1});
        status = {kSimulationFolderStatus, run, 0, 0};
        return;
      }
      letter = SimulatedRunBuild(run, scans);
      ReportLines(SimulatedRunReportLines(run, letter, scans.speeds[0]));
    } else {
      GeneralLogLines(FortranWrite("(' Reading cell data for run',I3,'  File ',A)", run,
                                   brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(run).view())));
      if (const int32_t code = DataRunFetch(run, scans); code != 0) {
        status = {1, run, 0, code};
        GeneralLogLines(FortranWrite(
            "('*** Terminating fitting because an error occurred reading a cell data file'/'File was ',A,' for run',I3)",
            RUNINFO::CELLDATAFILEPATH(run), run));
        return;
      }
      // Taken again after the fetch, so that the units in the log follow the data type in force
      // once the file has been read.
      letter = static_cast<char>(DATAXFERCONTROL::XF_DATATYPE);
      // Must follow the fetch, which has just stored the file's meniscus and base, and precede the
      // parameter log at the end, which would otherwise list held values as missing.
      HeldGeometryFill(run);
      if (later == 0) {
        const std::string source = CELLDATA::CELLDATAXFER.RUNTITLEPATH.trimmed();
        const CELLDATA::CELLDATAXFERTYPE& read = CELLDATA::CELLDATAXFER;
        RunReadFacts facts;
        facts.sourcePath = source;
        facts.firstScanNumber = scans.firstScanNumber;
        facts.lastScanNumber = scans.lastScanNumber;
        // Covers only the scans of this run; elements behind them can still hold numbers from a
        // longer run read earlier. A negative count becomes an empty span.
        facts.scanNumbers = std::span<const int32_t>(scans.scanNumbers.data(),
                                                     static_cast<size_t>(std::max(RUNINFO::NSCANS(run), 0)));
        facts.firstSpeed = scans.speeds[0];
        facts.rangeLow = scans.rangeLow;
        facts.rangeHigh = scans.rangeHigh;
        if (equilibrium) facts.blankPaths = &scans.blankPaths;
        facts.experimentTexts = std::string_view(read.EXPERIMENTTEXT.data(), read.EXPERIMENTTEXT.size());
        ReportLines(DataRunReportLines(run, facts));
      }
    }
    // Placed after both branches because the temperature parameter takes TAVG, which a simulated
    // run has only once it is built. Limited to later 0 so that a repeated reading does not add
    // the same parameters again.
    if (later == 0) RunParametersAdd(run);
    // The spectrum tables, the simulators and the minimum files work on the
    // run's fitted wavelengths, as the fit arrays are laid out.
    RUNINFO::NWAVELENGTHS(run) = RUNINFO::NWL(run);
    brunvel::RunWavelengthsPublish(run);
    // A multi-wavelength run gets its species' spectrum tables; the first
    // failing run's words stay the result and the other runs are read.
    if (RUNINFO::ISMULTIWL(run) != 0 && status[3] == 0) {
      // A separate set of words keeps a success from wiping out an earlier failure. Once word 3 of
      // the status is non-zero, no further run gets tables; a failure that leaves it at 0 lets
      // later runs try, but the first failure is still the one reported.
      std::array<int32_t, 4> words{};
      SPECTRUMTABLES::DECONVOLVESPECTRA(run, words, 0);
      if (words[0] != 0 && status[0] == 0) status = words;
    }
    // The table may just have grown, so the index is rebuilt before the units are applied.
    // HeldGeometryFill also depends on it when the next run looks up its meniscus and base.
    PARAMINDEX_BUILD();
    brunvel::LOADCONC_UNITSAPPLY(run);

    // The header that sized the arrays must still describe the file.
    const int32_t read = RUNINFO::NSCANS(run);
    // This check and the next stand before the loops and builders that write into the sized
    // arrays, since a run grown beyond them would overrun those arrays.
    if (read > SCANDATA::MAXSCANS) {
      status = {1, run, 0, CELLDATA::kFetchTooManyScans};
      return;
    }
    // A file changed since the sizing may hold longer scans than the arrays.
    bool beyond = RUNINFO::NWL(run) > std::max<int32_t>(SCANDATA::MAXWAVELENGTHS, 1);
    // Stops at the first scan that is too long; when the wavelength count already exceeds the
    // arrays, no scan is looked at.
    for (int32_t s = 1; s <= read && !beyond; ++s) beyond = RUNINFO::NPOINTSEXP(s, run) > SCANDATA::MAXRADII;
    if (beyond) {
      status = {1, run, 0, CELLDATA::kFetchTooManyPoints};
      return;
    }
    // Measured velocity scans are used in pairs, so an odd last one is dropped: 7 scans read give
    // 7 / 2 * 2 = 6 used. Simulated and equilibrium runs keep them all.
    const int32_t used = simulation || equilibrium ? read : read / 2 * 2;
    // Stored before the fit arrays are built, so that NSCANS no longer counts a dropped scan; the
    // local read keeps the original number for the log.
    RUNINFO::NSCANS(run) = used;
    GeneralLogLines(FortranWrite("*", read, " file names were read in from the list") + '\n' +
                    FortranWrite("*", used, " will be used.") + '\n' + "Concentration units = " +
                    ConcentrationUnitsCode(letter));
    RunLogLines(run, used, scans);
    if (XmlLogOn())
      XmlLogLines(ScanInfoXmlLines(run, scans.cellNumber, used, scans.temperatures, scans.speeds, scans.elapsedSeconds));

    for (int32_t s = 1; s <= used; ++s) {
      const size_t k = static_cast<size_t>(s - 1);
      COMMON_UNCLASSIFIED::SCANTIME(s, run) = scans.times[k];
      // Overwritten on each pass, so the run ends up with the speed of its last used scan.
      RUNINFO::RPM(run) = scans.speeds[k];
      // Runs scan by scan after the size checks, and only for measured data: simulated scans are
      // not resampled.
      if (later == 1 && !simulation) resampler.resample(iFit, run, s);
    }

    // An equilibrium run gets one grid region covering the whole cell at density 1, and as many
    // calculated points as its first scan has measured ones. Other runs take spacing, fractions
    // and densities from the handed-over settings.
    if (equilibrium) {
      CLAVERIEINFO::NSPACINGS(run) = 1;
      CLAVERIEINFO::GRIDDENS(1, run) = 1;
      CLAVERIEINFO::FRACTDIST(1, run) = 1.0;
      RUNINFO::NPOINTSCALC(run) = RUNINFO::NPOINTSEXP(1, run);
    } else {
      CLAVERIEINFO::NSPACINGS(run) = DATAXFERCONTROL::XF_NSPACINGS(run);
      for (int32_t g = 1; g <= brunvel::kGridRegions; ++g) {
        CLAVERIEINFO::FRACTDIST(g, run) = DATAXFERCONTROL::XF_FRACTDIST(g, run);
        CLAVERIEINFO::GRIDDENS(g, run) = DATAXFERCONTROL::XF_GRIDDENS(g, run);
      }
    }

    const double low = scans.rangeLow;
    const double high = scans.rangeHigh;
    // The order of the tests matters: a simulated equilibrium run must take the first branch,
    // because it has no measured scans to build arrays from.
    if (simulation) {
      SimulatedRunRangesSet(run);
    } else if (equilibrium) {
      EquilibriumRunArraysBuild(run, low, high, listing);
    } else {
      VelocityRunArraysBuild(run, low, high, signal, weight, listing);
    }
    RunRangesLog(run);
    // Records the range that the fit arrays were built with: the reader's fit range for measured
    // data, meniscus to base for a simulation.
    RUNINFO::RRANGE0(run) = low;
    RUNINFO::RRANGE1(run) = high;
  }

  XmlLogElement("/");
  GeneralLogLines(ParameterTableLogText());
  if (XmlLogOn()) XmlLogLines(ParamTableXmlLines());
  SCANDATA::FREEWORKARRAYS3();
  if (later == 0) {
    // Control-file output counts here but not in the check inside the run loop, so a simulation
    // that writes only control files still has its folder listed.
    const bool simulationOutputs = FITINFO::SIMULATIONWRITESSCANS != 0 || FITINFO::SIMULATIONWRITESABR != 0 ||
                                   FITINFO::SIMULATIONWRITESCONTROL != 0;
    if (simulation && simulationOutputs && !FITINFO::SIMULATIONABRDIR.blank()) {
      int32_t index = 0;
      std::string name, extension;
      // The call needs somewhere to put its index, name and extension, but nothing here reads them
      // afterwards.
      OUTPUTFILELIST(1, FITINFO::SIMULATIONABRDIR.trimmed(), index, name, extension);
    }
    ReportLines(DirectoriesReportLines());
  }
}

}  // namespace FITDATA
