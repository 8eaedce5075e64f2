// MINFILEWRITE and BESTVALUES_SET.
#include "core/fit/report/minimum_file_write.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/fit_thread_inputs.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/refusal_ledger.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/text_formats.h"
#include "core/fit/last_pair_differences.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/report/fit_plot_data.h"
#include "core/fit/report/minimum_file_committer.h"
#include "core/fit/report/minimum_file_content.h"
#include "core/fit/report/minimum_file_name.h"
#include "core/fit/report/minimum_file_pairs.h"
#include "core/fit/report/minimum_file_records.h"
#include "core/fit/report/residuals_replot.h"
#include "core/fit/residual_calculate.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace {

using namespace brunvel;

constexpr int32_t kMinimumFileUnit = 4;  // named in the open-failure message
constexpr int32_t kStatusRows = 4;

// The runs whose minimum file failed in the current fit: the message shows
// once and the run's later files are skipped; and whether the leftovers of
// the fit's files have been looked for. A new fit (another fit number or
// output number, or a new job, whose evaluation count starts again) forgets
// both.
struct FailedRuns {
  int32_t fit = -1;
  int32_t outputNumber = -1;
  int32_t evaluations = 0;
  std::array<bool, kMaxRuns + 1> failed{};
  bool swept = false;
};
FailedRuns& Failures() {
  static FailedRuns failures;
  return failures;
}
[[maybe_unused]] const bool theFailedRunsJoined =
    RecordFamilyJoin(kFitJob, [] { RecordsToInitial(Failures()); });
void FailuresForThisFit() {
  FailedRuns& f = Failures();
  if (f.fit != MINIMISERS::REPLICATEINDEX || f.outputNumber != OUTPUTNAMES::OUTPUTNUMBER ||
      COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load() < f.evaluations) {
    f = FailedRuns{};
    f.fit = MINIMISERS::REPLICATEINDEX;
    f.outputNumber = OUTPUTNAMES::OUTPUTNUMBER;
  }
  f.evaluations = COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load();
}

// The minimum-file failures the user has been told of in this job, by
// their reason: a folder that fills up or turns read-only fails every run's
// file at once, and again at every later fit of the job.
RefusalLedger& MinimumFileRefusals() {
  static RefusalLedger ledger;
  return ledger;
}

// One box for the files that failed for one reason: each file with its
// status, then the reason in words; the failures stop the run, which names
// them again at its end.
void FailuresShow(const std::vector<const MinimumFileFailure*>& failures) {
  std::string files;
  for (const MinimumFileFailure* failure : failures)
    files += (files.empty() ? "" : "\n") + ("File = " + failure->name + "  Unit = " +
                                            std::to_string(kMinimumFileUnit) +
                                            "  I/O status = " + std::to_string(failure->errorNumber));
  const MinimumFileFailure& first = *failures.front();
  const std::string words =
      failures.size() == 1 ? WriteFailureText(first.name, first.errorNumber)
                           : "The " + std::to_string(failures.size()) +
                                 " files above could not be written, each for the same reason: " +
                                 WriteFailureReason(first.errorNumber) + ".";
  CoreMessageShow(PromptIcon::Error, files + "\n\n" + words, "Error opening minimum file");
}

// Rows of the latest minima (up to four columns of the point table) on the
// last status pages, the newest on the last.
void StatusRowsPost() {
  using namespace COMMON_PARAMETERS;
  const int32_t n = NPARAMS;
  if (PARAMS.extent(1) < n || ITER.size() < 1) return;
  const FixedText<50> format = NumberFormatTemplateApply("(I0, *(A, %))");
  const int32_t last = FITSTATUS::NSTATUSPAGES.load();
  const int32_t columns = std::min({kStatusRows, n + 1, static_cast<int32_t>(PARAMS.extent(2)),
                                    static_cast<int32_t>(ITER.size()), static_cast<int32_t>(FUNCVALUE.size())});
  std::vector<FortranItem> items;
  for (int32_t k = 1; k <= columns; ++k) {
    if (ITER(k) <= -1000) continue;
    const ArrayView<const double, 1> point(&PARAMS(1, k), n);
    items.assign({ITER(k)});
    for (int32_t j = 1; j <= n; ++j) {
      const int32_t cell = j <= PARAMTABLE.size() ? std::max(PARAMID_CELL(PARAMTABLE(j)), 1) : 1;
      items.insert(items.end(), {"\t", PARAMVECTOR_VALUE(point, j, cell, 1, 0)});
    }
    items.insert(items.end(), {"\t", FUNCVALUE(k)});
    FITSTATUS::FITSTATUSRUNLINE(last - k + 1, FortranWriteItems(format.trimmed(), items), false);
  }
}

// Failures the committing thread met since the last look: each run's first
// failure in the fit is kept for the run's end, and each reason met is told
// in one box naming every file it failed, once per job.
void CommitFailuresShow(const std::vector<MinimumFileFailure>& failures) {
  std::map<int, std::vector<const MinimumFileFailure*>> byReason;
  for (const MinimumFileFailure& failure : failures) {
    bool& failed = Failures().failed[static_cast<size_t>(failure.run)];
    if (failed) continue;
    failed = true;
    UNITTABLE::OUTPUTFAILURE_ADD(WriteFailureText(failure.name, failure.errorNumber));
    const std::string kind = "minimum file: " + WriteFailureReason(failure.errorNumber);
    if (MinimumFileRefusals().Meet(kind, failure.name).count == 1 || byReason.contains(failure.errorNumber))
      byReason[failure.errorNumber].push_back(&failure);
  }
  for (const auto& [reason, files] : byReason) FailuresShow(files);
}

// One run's minimum file, gathered here and written whole by the committing
// thread once closed.
class MinimumFile {
 public:
  MinimumFile(int32_t run, std::string name)
      : run_(run), name_(std::move(name)), content_(std::make_unique<MinimumFileContent>()) {}
  void line(std::string_view text) { content_->line(text); }
  void lines(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) line(text);
  }
  void table(MinimumFileTable table) { content_->table(std::move(table)); }
  void close() {
    std::shared_ptr<const MinimumFileContent> content = std::move(content_);
    MinimumFileCommitLater(run_, std::move(name_),
                           [content](WholeFileWriter& file, const std::atomic<bool>& superseded) {
                             return content->writeTo(file, superseded);
                           });
  }

 private:
  int32_t run_;
  std::string name_;
  std::unique_ptr<MinimumFileContent> content_;
};

// The records that list the fitted parameters, made again only for a run
// whose parameter values differ (bit for bit) from the last run's: a fit of
// many runs writes the same lists into many files at every minimum.
class ParameterRecords {
 public:
  ParameterRecords(std::span<const double> x, double crit) : x_(x), crit_(crit) {}
  const std::vector<std::string>& values(int32_t run) { return of(run).values; }
  const std::vector<std::string>& names(int32_t run) { return of(run).names; }
  const std::vector<std::string>& codes() {
    if (codes_.empty()) codes_ = MinimumFileCodeLines();
    return codes_;
  }

 private:
  struct Lines {
    std::vector<double> parameters;
    std::vector<std::string> values, names;
  };
  const Lines& of(int32_t run) {
    std::vector<double> parameters = MinimumFileParameterValues(x_, run);
    const bool same = made_ && parameters.size() == lines_.parameters.size() &&
                      std::memcmp(parameters.data(), lines_.parameters.data(), parameters.size() * sizeof(double)) == 0;
    if (!same) {
      lines_.values = MinimumFileValueLines(parameters, crit_);
      lines_.names = MinimumFileNameLines(parameters, crit_);
      lines_.parameters = std::move(parameters);
      made_ = true;
    }
    return lines_;
  }

  std::span<const double> x_;
  double crit_;
  bool made_ = false;
  Lines lines_;
  std::vector<std::string> codes_;
};

void HeadRecordsWrite(MinimumFile& file, int32_t run, ParameterRecords& parameters) {
  for (int32_t i = 1; i <= std::min(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2); ++i)
    file.line(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  const int32_t iteration = COMMON_PARAMETERS::ITER.size() >= 1 ? COMMON_PARAMETERS::ITER(1) : 0;
  file.line(MinimumFileRunLine(run, MINFILES::MINIMUMCOUNT, iteration));
  file.line(MinimumFileCellLine(run));
  file.lines(parameters.values(run));
  file.lines(parameters.codes());
}

void WavelengthRecordsWrite(MinimumFile& file, int32_t run, int32_t w, bool brief, int32_t c, int32_t d,
                            const std::vector<bool>& pairs, const CalculatedSignal& calculated) {
  if (brief) {
    file.lines(MinimumFileBriefLines());
    return;
  }
  if (RUNINFO::ISMULTIWL(run) != 0) file.line(MinimumFileMwlLine(run, w));
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  file.line(equilibrium ? MinimumFileEquilibriumHeading(RUNINFO::NSCANS(run)) : MinimumFileVelocityHeading(pairs));
  file.table(equilibrium ? MinimumFileEquilibriumTable(run, w, c, d)
                         : MinimumFileVelocityTable(run, w, c, d, pairs, calculated));
}

// The run's calculated signal at this minimum, computed again where the
// objective kept none (an equilibrium run, or the listings on); false when a
// work table could not be had.
bool CalculatedSignalComputed(int32_t run, int32_t nwl, int32_t pairs, CalculatedSignal& calculated) {
  const int status = calculated.allocate(std::max(SCANDATA::MAXRADII, 0), nwl, pairs);
  ALLOCSTATUS_CHECK(status, 16);
  if (status != 0) return false;
  double sum = 0.0, weightSum = 0.0;
  int32_t count = 0;
  const ArrayView<double, 3> table(calculated.data(), calculated.extent(1), calculated.extent(2),
                                   calculated.extent(3));
  return RESIDUALCALCULATE(nwl, RUNINFO::NSCANS(run), &RUNINFO::NSTART(1, run), &RUNINFO::NCUTOFF(1, run), run, sum,
                           count, weightSum, kResidualFromMinFileWrite, &table) == 0;
}

}  // namespace

void BESTVALUES_SET(std::span<const double> x) {
  using namespace COMMON_PARAMETERS;
  const int32_t records = std::min<int32_t>(NPARAMTABLE, PARAMTABLE.size());
  const int32_t fitted = std::min({NPARAMS, records, static_cast<int32_t>(x.size())});
  for (int32_t j = 1; j <= fitted; ++j) {
    const double v = x[static_cast<size_t>(j - 1)];
    PARAMTABLE(j).BESTVALUE = PARAMTABLE(j).USELOG != 0 ? std::exp(v) : v;
  }
  for (int32_t j = NPARAMS + 1; j <= records; ++j) {
    PARAMETERDATATYPE& record = PARAMTABLE(j);
    if (record.DERIVEDEQN > 0) record.BESTVALUE = record.USELOG != 0 ? std::exp(record.VALUE) : record.VALUE;
  }
}

void MinimumFilesFinish() { CommitFailuresShow(MinimumFilesSettle()); }

void MINFILEWRITE(std::span<const double> x, const double& crit) {
  FailuresForThisFit();
  CommitFailuresShow(MinimumFileFailuresTake());
  ++MINFILES::MINIMUMCOUNT;
  if (FITINFO::GNLOG != 0)
    UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, "## New minimum " + std::to_string(MINFILES::MINIMUMCOUNT));
  BESTVALUES_SET(x);
  if (FITINFO::SIMULATION == 0) StatusRowsPost();

  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  const bool brief = (DATAXFERCONTROL::XF_OPARMIN.PRODUCE2 & 1) != 0;
  const MinimumFilePairSchedule schedule = MinimumFilePairScheduleHandedOver();
  const int32_t runs = std::min(RUNINFO::NRUNS.load(), kMaxRuns);
  const bool filesWanted = DATAXFERCONTROL::XF_OPARMIN.PRODUCE != 0 && FITINFO::WRITEMINFILES != 0;
  if (filesWanted && !Failures().swept) {
    std::vector<std::filesystem::path> targets;
    for (int32_t run = 1; run <= runs; ++run) targets.emplace_back(MINFILENAME(run));
    MinimumFilesSweepLater(std::move(targets));
    Failures().swept = true;
  }
  ParameterRecords parameters(x, crit);
  for (int32_t run = 1; run <= runs; ++run) {
    const bool wanted = filesWanted && !Failures().failed[static_cast<size_t>(run)];
    std::unique_ptr<MinimumFile> file;
    if (wanted) {
      file = std::make_unique<MinimumFile>(run, MINFILENAME(run));
      HeadRecordsWrite(*file, run, parameters);
    }

    const int32_t nwl = std::max(RUNINFO::NWAVELENGTHS(run), 0);
    const int32_t pairs = std::max(RUNINFO::NSCANS(run) / 2, 0);
    CalculatedSignal own;
    const CalculatedSignal* kept = LastPairDifferencesOf(run);
    if (kept == nullptr && !CalculatedSignalComputed(run, nwl, pairs, own)) return;  // the old file stays
    const CalculatedSignal& calculated = kept != nullptr ? *kept : own;

    const auto [c, d] = RunPointRange(run);
    const bool listing = file != nullptr;
    const std::vector<bool> selected =
        listing && !equilibrium ? MinimumFilePairsSelect(pairs, schedule) : std::vector<bool>();
    const int32_t plotted = PlottedWavelengthOf(run);
    if (listing)
      for (int32_t w = 1; w <= nwl; ++w) WavelengthRecordsWrite(*file, run, w, brief, c, d, selected, calculated);
    // A plotted wavelength the run does not have leaves the curves without points.
    PlotCurvesFill(run, plotted, c, d, calculated);
    if (plotted <= nwl) ResidualMapFill(run, plotted, c, d, calculated);
    if (listing) {
      if (SCANDATA::DCDTINMIN.COUNT > 0) MinimumFileDcdtSection(run, [&](std::string_view line) { file->line(line); });
      file->lines(parameters.names(run));
      file->close();
    }
  }

  for (int32_t run = 1; run <= kMaxRuns; ++run) FITPLOTDATA::PLOTMENISCI(run) = static_cast<float>(RUNINFO::RM(run));
  FitThreadInputs::plotsAvailable = 1;
  ResidualsReplotServe(false);
  // The residuals window gets a copy of this minimum's map with the next frame.
  FITPLOTS::ResidualMapFills.fetch_add(1, std::memory_order_relaxed);
  // Without minimum files (the F-statistics searches, the repeated fits) a
  // minimum is news for the screen alone, which wants at most one frame per
  // refresh: the copies for the screen wait until it asks again. The curves
  // and the map above are kept up to date whatever the screen takes, since the
  // report's screen shot publishes them again.
  if (FITINFO::WRITEMINFILES != 0 || FitScreenFrameWanted()) FitProgressPost(1, 0);
}
