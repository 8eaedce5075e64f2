// The multi-fit summaries and the F-statistics section of the report.
#include "core/fit/multifit_summaries.h"

#include <array>

#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_writer.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/report/report_parameter_table.h"
#include "core/fit/summary_texts.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// 3, 3.875 and 4.75 inches in twips.
constexpr std::array<int32_t, 3> kTableTabs{4320, 5580, 6840};

int32_t NParams() { return COMMON_PARAMETERS::NPARAMS; }

std::string ParameterName(int32_t j) { return COMMON_PARAMETERS::PARAMNAME(j).trimmed(); }

// Call this only after the whole table is written: the range ends at the line before the next free
// one, so rows added later would miss the tab stops.
void TableTabsSet(int32_t first) {
  const int32_t last = REPORTNEXTLINE() - 1;
  REPORTTABSTOPS(first, last, static_cast<int32_t>(kTableTabs.size()), kTableTabs.data());
}

// Rows are indexed from 0 while fits count from 1, so starting at k = 2 skips rows[0], the fit to
// the original data.
void MultifitsFileWrite(const std::vector<std::string>& rows, int32_t nFits) {
  const std::string path = OUTPUTFILEPATH("_Multifits", false, ".txt");
  std::string text = "Fit_#\t" + CriterionHeading();
  for (int32_t j = 1; j <= NParams(); ++j) text += "\t" + ParameterName(j);
  text += '\n';
  for (int32_t k = 2; k <= nFits; ++k) {
    // Works on a copy, so the kept row stays in fixed columns for the report.
    std::string row = rows[static_cast<size_t>(k - 1)];
    TEXT_COLUMNSTOTABS(row);
    // For a row of blanks the search gives npos, and adding 1 wraps to 0, so the line comes out
    // empty.
    text += row.substr(0, row.find_last_not_of(' ') + 1) + '\n';
  }
  WholeFileWriter writer(path);
  // The file is listed as an output only once both write and commit succeed; otherwise the failure
  // text is recorded instead.
  if (writer.write(text) && writer.commit()) {
    UNITTABLE::UNIT_OPEN_APPEND(path, "summary of fits");
  } else {
    UNITTABLE::OUTPUTFAILURE_ADD(WriteFailureText(path, writer.errorNumber()));
  }
}

}  // namespace

std::string CriterionHeading() {
  std::string heading = FITINFO::FITTYPENAME.str();
  // Fixes the name at 20 characters, cutting longer ones; the padding is trimmed off again below.
  heading.resize(20, ' ');
  TEXT_BLANKSTOUNDERSCORE(heading);
  return heading.substr(0, heading.find_last_not_of(' ') + 1);
}

// Call once per fit, in order from k = 1: the row is appended whatever k is, and Write finds it by
// position.
void MultiFitSummary::FitFinished(int32_t k, double criterion) {
  const int32_t n = NParams();
  if (k >= 2) {
    for (int32_t j = 1; j <= n; ++j) {
      PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(j);
      // The sums are only added to here, never cleared. Refit values 2 and 4 add 6 to SUM and 20
      // to SUM2.
      record.SUM += record.BESTVALUE;
      record.SUM2 += record.BESTVALUE * record.BESTVALUE;
    }
  }
  const int32_t records = std::max(COMMON_PARAMETERS::NPARAMTABLE, n);
  // Holds at least one element, even with no parameters.
  std::vector<double> best(static_cast<size_t>(std::max(records, 1)));
  for (int32_t j = 1; j <= records; ++j) best[static_cast<size_t>(j - 1)] = COMMON_PARAMETERS::PARAMTABLE(j).BESTVALUE;
  const ArrayView<const double, 1> vector(best.data(), static_cast<int64_t>(best.size()));
  std::string row = FortranWrite("(I5,F23.16)", k - 1, criterion);
  for (int32_t j = 1; j <= n; ++j) {
    // A cell number below 1 is raised to 1.
    const int32_t cell = std::max(PARAMID_CELL(COMMON_PARAMETERS::PARAMTABLE(j)), 1);
    row += FortranWrite("(F24.16)", PARAMVECTOR_VALUE(vector, j, cell, 0, 0));
  }
  rows_.push_back(std::move(row));
}

void MultiFitSummary::Write(int32_t nFits) const {
  // With 4 rows kept, nFits = 5 writes nothing at all rather than a partial table.
  if (nFits < 2 || static_cast<size_t>(nFits) > rows_.size()) return;
  REPORTLINE(-1, "");
  std::string heading = "\\bFit_#\\T" + CriterionHeading();
  for (int32_t j = 1; j <= NParams(); ++j) heading += "\\T" + ParameterName(j);
  REPORTLINE(-1, heading);
  for (int32_t k = 2; k <= nFits; ++k) REPORTLINE(-1, rows_[static_cast<size_t>(k - 1)]);
  if (DATAXFERCONTROL::XF_OPARREPT.PRODUCE2 != 0) MultifitsFileWrite(rows_, nFits);

  REPORTLINE(-1, "");
  // Taken before the heading is written, so the tab stops cover the heading too.
  const int32_t first = REPORTNEXTLINE();
  REPORTLINE(-1, "\\bName\\T\\TMean\\T" + FITINFO::FITTYPENAME.trimmed() + "\\n   does not include fit to original data");
  // The count is nFits - 1 because FitFinished leaves fit 1 out of the sums.
  REPORTPARAMETERTABLE(REPORTNEXTLINE(), 1, nFits - 1, nullptr);
  TableTabsSet(first);
}

void FStatisticsSectionWrite(int32_t points, const FStatResults& results, const std::string& stopped) {
  REPORTLINE(-1, " ");
  REPORTLINE(-1, "\\h\\bF-statistics");
  REPORTLINE(-1, "Points = " + std::to_string(points));
  if (!stopped.empty()) REPORTLINE(-1, "\\i" + stopped + ": the limits are those found before the stop");
  REPORTLINE(-1, "");
  const int32_t first = REPORTNEXTLINE();
  REPORTLINE(-1, "\\bName\\TConf level : F\\TMin\\TBest fit\\TMax");
  const FStatTableInputs inputs = results.Inputs();
  REPORTPARAMETERTABLE(REPORTNEXTLINE(), 1, -1, &inputs);
  TableTabsSet(first);
}

}  // namespace brunvel
