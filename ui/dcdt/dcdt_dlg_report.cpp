// "Report file": the report of the analysis on screen, named in the output-
// name dialog, written by the core's report writers and linked into the
// report library's list of its kind.
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/core_capacities.h"
#include "core/data/services/prompt_services.h"
#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_results.h"
#include "core/output/output_header_c.h"
#include "core/wda/wda_settings.h"
#include "files/dcdt_cell_data_source.h"
#include "files/dcdt_report.h"
#include "files/dcdt_report_wide.h"
#include "screens/dcdt/dcdt_report_link.h"
#include "screens/dcdt/wda_radial_points.h"
#include "screens/preprocessor/cell_file_name_rules.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/preprocessor/cell_filename_dlg.h"

namespace brunvel {

namespace {

constexpr int kWdaReportPoints = 200;
constexpr int kMaxSpeeds = 20;

}  // namespace

bool CdcdtDlg::ReportWrite() {
  if (!dataLoaded_ || cellData_ == nullptr) {
    CoreMessageShow(PromptIcon::Error, "You have to load a cell data file before you can produce a report.");
    return false;
  }
  int firstIndex = -1, lastIndex = -1;
  if (cellData_->SelectedScanBounds(firstIndex, lastIndex) <= 0 || tables_ == nullptr || numScansTaken_ <= 0) {
    CoreMessageShow(PromptIcon::Error, "No scans were taken for the analysis, so there is nothing to report.");
    return false;
  }
  const bool wide = doWide_ != 0;
  const int firstScan = cellData_->ScanNumber(firstIndex), lastScan = cellData_->ScanNumber(lastIndex);
  const std::string runPrefix(cellData_->title.centrifugeRunDate,
                              strnlen(cellData_->title.centrifugeRunDate, sizeof cellData_->title.centrifugeRunDate));
  const std::string name = DcdtReportNameField(std::filesystem::path(cellDataPath_).filename().string(), runPrefix, wide,
                                               firstScan, lastScan);
  const std::string prefix = runPrefix.empty() ? name : runPrefix + "_" + name;
  const std::string folder =
      experimentPath_.empty() ? std::filesystem::path(cellDataPath_).parent_path().string() : experimentPath_;
  // A WDA report is two files: one per radial point set, then the averages.
  CCellFilenameDlg names(wide ? CCellFilenameDlg::kAllPointsChoice : 0, "dc/dt output report", prefix,
                         wide ? "{ WDA | WDA-avg }" : "gOfs", "txt", folder, false, wide ? 2 : 1, this);
  names.setObjectName("133");
  if (names.exec() != QDialog::Accepted) return false;
  const std::string& path1 = names.paths[0];

  const int32_t nAvgPoints = avgGrid_.last - avgGrid_.first + 1;
  const int32_t avgGridFirst = avgGrid_.first;
  OUTPUTHEADER_C("", 0, "Control", 7);
  const std::string& baseName = cellDataPath_;
  const CellScanDataSource source(*cellData_, wavelengthMask_);
  DCDT::WeightAverageRecord none;
  none.sz = NO_VALUE;
  int32_t status = 0;
  if (!wide) {
    double sLow = xAvgRange_[0] / kSvedbergsPerSecond, sHigh = xAvgRange_[1] / kSvedbergsPerSecond;
    if (xAvgRange_[0] == NO_VALUE) {
      int32_t count = 0;
      double* grid = nullptr;
      SStarGridGet(0, count, grid);
      sLow = grid != nullptr && count > 0 ? grid[0] : 0.0;
      sHigh = grid != nullptr && count > 1 ? count * (grid[1] - grid[0]) : 0.0;
    }
    const uint8_t log10 = logBase10_ ? 1 : 0;
    const size_t last = static_cast<size_t>(std::clamp(numScansTaken_ - 1, 0, static_cast<int>(tables_->omegaSqTs.size()) - 1));
    DCDT_OUTPUTWRITE(&source, baseName, path1, log10, avgGridFirst, firstScan, tables_->omegaSqTs[0], lastScan,
                     tables_->omegaSqTs[last], nAvgPoints, DCDT::omegaSqDcdt, dcdtResult_.sedTimeHarmonic,
                     wtAvgCp_.empty() ? none : wtAvgCp_[0], wtAvgCo_.empty() ? none : wtAvgCo_[0], dcdt0_, sLow, sHigh,
                     status);
    // The writer has said why it failed; an unwritten report is never listed.
    if (status != 0) return false;
    ReportLibraryLink('D', path1, thePreferences.plotOptions.dcdtReportDir);
    resultsChanged_ = false;
    return true;
  }

  const std::string& path2 = names.paths[1];
  std::array<double, kMaxSpeeds> menisci{};
  for (int k = 0; k < std::min<int>(cellData_->cellInfo.nSpeeds, kMaxSpeeds); ++k)
    menisci[static_cast<size_t>(k)] = cellData_->cellInfo.xMeniscus[k];
  const int32_t first = cellData_->ScanNumber(0);
  const int32_t lastNumber = first + cellData_->ScanCount() - 1;
  const auto toLn = [this](double x) {
    return logBase10_ ? (x - std::log10(kSvedbergsPerSecond)) / std::log10(std::exp(1.0)) : x - kLnSvedbergsPerSecond;
  };
  const double normLow = toLn(xAvgRange_[0]), normHigh = toLn(xAvgRange_[1]);
  std::vector<double> radii = RadialPointsOf({radialOptions_.WDARadius0, radialOptions_.WDARadius1,
                                              radialOptions_.WDARadiusInc}).radii;
  radii.resize(kWdaReportPoints, 0.0);
  const uint8_t chosenOnly = names.allPoints ? 0 : 1;
  const uint8_t log10 = logBase10_ ? 1 : 0;
  std::vector<DCDT::WeightAverageRecord> cp = wtAvgCp_, co = wtAvgCo_;
  if (cp.empty()) cp.push_back(none);
  if (co.empty()) co.push_back(none);
  const std::string description(cellData_->cellInfo.scanFilePath,
                                strnlen(cellData_->cellInfo.scanFilePath, sizeof cellData_->cellInfo.scanFilePath));
  for (int32_t pass = 0; pass < 2; ++pass) {
    const int32_t gridData = pass;
    DCDT_OUTPUTWRITEWIDE(&source, pass, gridData, baseName, path1, path2, log10, radii.data(), chosenOnly, nAvgPoints,
                         avgGridFirst, normLow, normHigh, reinterpret_cast<const double*>(cp.data()),
                         reinterpret_cast<const double*>(co.data()), menisci.data(), first, lastNumber,
                         description.substr(0, 260), status);
    if (status != 0) {
      // The writer stays silent on a denied open; every other failure it has shown.
      if (status == kWdaReportAccessDenied)
        CoreMessageShow(PromptIcon::Error, "Cannot write " + path1);
      return false;
    }
    if (pass == 0) ReportLibraryLink('W', path2, thePreferences.plotOptions.dcdtReportDir);
  }
  resultsChanged_ = false;
  return true;
}

}  // namespace brunvel
