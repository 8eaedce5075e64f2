// What the end-to-end fit tests share: the fit of stored runs through the
// fit driver on the test thread, and readers of its minimum files and of the
// mean table of its report.
#pragma once

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/run_data_services.h"
#include "core/fit/fit_driver.h"
#include "core/fit/report/report_lines.h"
#include "core/output/report_document.h"
#include "files/cell_data_core_services.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace brunvel::fitrun {

inline constexpr double kNoise = 0.004;

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The criterion, the parameter values and the parameter types and
// identifiers (cell x 1000 + index) of a minimum file's best point.
struct BestPoint {
  double rms = 0.0;
  std::vector<double> params;
  std::vector<int32_t> types;
  std::vector<int32_t> ids;
  // The value of the parameter of type and identifier; NaN when there is none.
  double Of(int32_t type, int32_t id) const {
    for (size_t i = 0; i < params.size() && i < types.size() && i < ids.size(); ++i)
      if (types[i] == type && ids[i] == id) return params[i];
    return std::nan("");
  }
};
inline BestPoint MinimumFileBest(const std::string& text) {
  BestPoint best;
  const size_t line = text.find("*%* Std dev  =");
  const size_t params = text.find("Params:", line);
  const size_t codes = text.find("Param codes:", params);
  EXPECT_NE(codes, std::string::npos) << text;
  if (codes == std::string::npos) return best;
  best.rms = std::stod(text.substr(line + 14, params - line - 14));
  std::istringstream values(text.substr(params + 7, codes - params - 7));
  for (double x; values >> x;) best.params.push_back(x);
  std::istringstream pairs(text.substr(codes + 12, text.find_first_not_of(" 0123456789\n", codes + 12) - codes - 12));
  for (int32_t type = 0, id = 0; pairs >> type >> id;) {
    best.types.push_back(type);
    best.ids.push_back(id);
  }
  return best;
}

// The mean table of a series: per fitted parameter its mean and standard deviation.
inline std::vector<std::pair<double, double>> MeanTable(const std::string& report) {
  std::vector<std::pair<double, double>> rows;
  const size_t at = report.find("\tMean\tStd dev");
  EXPECT_NE(at, std::string::npos) << report;
  if (at == std::string::npos) return rows;
  std::istringstream in(report.substr(report.find('\n', at) + 1));
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find("\t\t");
    if (tab == std::string::npos) break;
    std::istringstream values(line.substr(tab + 2));
    double mean = 0.0, sd = 0.0;
    if (!(values >> mean >> sd)) break;
    rows.emplace_back(mean, sd);
  }
  return rows;
}

// The rows of a report's F-statistics table (after its heading "Conf level :
// F\tMin\tBest fit\tMax"): per parameter its lower limit, best value and
// upper limit, in the table's order.
struct FStatisticsRow {
  double lower = 0.0, best = 0.0, upper = 0.0;
};
inline std::vector<FStatisticsRow> FStatisticsRows(const std::string& report, size_t count) {
  std::vector<FStatisticsRow> rows;
  const size_t table = report.find("Conf level : F\tMin\tBest fit\tMax");
  EXPECT_NE(table, std::string::npos) << report;
  if (table == std::string::npos) return rows;
  std::istringstream lines(report.substr(report.find('\n', table) + 1));
  for (std::string row; rows.size() < count && std::getline(lines, row);) {
    std::istringstream fields(row.substr(row.find('\t', row.find(':')) + 1));
    FStatisticsRow limits;
    EXPECT_TRUE(fields >> limits.lower >> limits.best >> limits.upper) << row;
    rows.push_back(limits);
  }
  return rows;
}

class FitRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two threads, as on the test machines: idle workers of a wider team
    // would only wait for the one run's thread.
    threads_ = omp_get_max_threads();
    omp_set_num_threads(2);
    testruns::FitReadersInstall();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    control_ = (dir_ / "ideal fit.abc").string();
    std::ofstream(control_) << "stands for the stored control file";
  }
  void TearDown() override {
    omp_set_num_threads(threads_);
    FITINFO::DEVELOPER = 0;
    FITINFO::DEVELOPEROPTIONS(28) = 0;
    FITINFO::DEVELOPERPARAMS(3) = 0.0;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    ReportClear();
  }
  static void ReportClear() {
    TheReportDocument().clear();
    REPORTLINES::REPORTLINEMAX = 0;
  }

  // Writes the run at dir/name.abr with the scans' values plus seeded noise.
  std::string RunStore(const std::string& name, testruns::StoredRun run, uint32_t seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, kNoise);
    for (testruns::StoredScan& scan : run.scans)
      for (float& v : scan.values) v += static_cast<float>(noise(random));
    const std::string path = (dir_ / (name + ".abr")).string();
    EXPECT_TRUE(testruns::StoredRunWrite(run, path));
    return path;
  }

  // An equilibrium run at rpm on 50 points from meniscus to base (the grid an
  // equilibrium fit simulates on) with one late scan, its values given by
  // signal on the run's radii, stored with seeded noise.
  std::string EquilibriumRunStore(const std::string& name, int32_t rpm, uint32_t seed,
                                  const std::function<std::vector<float>(const testruns::StoredRun&)>& signal) {
    testruns::StoredRun run;
    run.speedRpm = rpm;
    for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
    testruns::StoredScan scan;
    scan.elapsedSeconds = 90000;
    scan.values = signal(run);
    run.scans.push_back(scan);
    return RunStore(name, run, seed);
  }

  // The best point of the first run's minimum file, each fitted value checked
  // to lie within three standard deviations of the report's series of its
  // true value.
  BestPoint BestWithinSpreadOfTruth(const std::vector<double>& truth) const {
    const BestPoint best = MinimumFileBest(Output("_01Min001.txt"));
    const auto spread = MeanTable(TheReportDocument().plainText());
    EXPECT_EQ(best.params.size(), truth.size());
    EXPECT_EQ(spread.size(), truth.size());
    if (best.params.size() != truth.size() || spread.size() != truth.size()) return best;
    for (size_t i = 0; i < truth.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_GT(spread[i].second, 0.0);
      EXPECT_LE(std::fabs(best.params[i] - truth[i]), 3.0 * spread[i].second) << best.params[i];
    }
    return best;
  }

  // The fit driver on the control file, the hand-over made from setUp.
  int32_t Fit(const testruns::IdealFitSetUp& setUp) {
    runDataServices().controlFileReadCore = [setUp](const std::string&, bool, std::string&) {
      testruns::IdealFitHandOver(setUp);
      return 0;
    };
    int32_t equilibrium = 0, kinetic = 0, status = 99;
    FITTER_MAIN(control_, equilibrium, kinetic, status, readJob_);
    return status;
  }

  std::string Output(const std::string& suffix) const { return FileText(dir_ / ("ideal fit" + suffix)); }

  testing::TempDir dir_;
  testing::ScopedTable<RunDataServices> services_{runDataServices()};
  testing::ScopedTable<LogServices> log_{logServices()};
  testing::ScopedTable<ProgressServices> progress_{progressServices()};
  // The job of the fits: a default job's read settings.
  const RunDataJob readJob_{testruns::DefaultFitReadSettings()};
  testruns::IdealSpecies species_;
  std::string control_;
  int threads_ = 1;
};

}  // namespace brunvel::fitrun
