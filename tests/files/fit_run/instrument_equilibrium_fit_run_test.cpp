// Equilibrium fits of instrument-shaped step scans, end to end: scan files of
// one ideal species at three speeds, written by the scan-file export, read by
// the preprocessor into one cell data file with each speed's meniscus and
// base, and fitted through a stored control file by the fit driver, one data
// set per speed with its own loading and baseline.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/records/parameter_table.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr double kMolarMass = 30000.0, kLoading = 0.6, kSetNoise = 0.005;
constexpr float kFitFrom = 6.92f, kFitTo = 7.18f;
constexpr int32_t kScansPerSpeed = 3;
constexpr int32_t kTypeMolarMass = 4, kTypeLoading = 7, kTypeYOffset = 9;

// (radius, observed - calculated) of every point of a minimum file's
// equilibrium table within [from, to].
std::vector<std::pair<double, double>> Deviations(const std::string& text, double from, double to) {
  std::vector<std::pair<double, double>> points;
  std::istringstream in(text.substr(std::min(text.find("Radius:"), text.size())));
  std::string line;
  std::getline(in, line);  // the heading
  constexpr size_t kLead = 8, kGroup = 55;
  while (std::getline(in, line) && line.size() > kLead && line.compare(0, 3, "   ") == 0) {
    // Lines are trimmed: only blank groups (points a scan does not have) are cut short.
    for (size_t at = kLead; at + kGroup <= line.size(); at += kGroup) {
      const std::string group = line.substr(at, kGroup);
      if (group.find_first_not_of(' ') == std::string::npos) continue;
      const double radius = std::stod(group.substr(0, 10));
      const double deviation = std::stod(group.substr(40, 15));
      if (radius >= from && radius <= to) points.emplace_back(radius, deviation);
    }
  }
  return points;
}

// Residuals without a trend: the slope of a straight line through them lies
// within four of its standard errors of zero (noise sigma), and the runs of
// equal sign number within four standard deviations of the expected count.
void NoTrend(std::vector<std::pair<double, double>> points, double sigma) {
  ASSERT_GT(points.size(), 100u);
  std::sort(points.begin(), points.end());
  double meanR = 0.0, meanD = 0.0;
  for (const auto& [r, d] : points) meanR += r, meanD += d;
  const double n = static_cast<double>(points.size());
  meanR /= n, meanD /= n;
  double sxx = 0.0, sxy = 0.0;
  for (const auto& [r, d] : points) sxx += (r - meanR) * (r - meanR), sxy += (r - meanR) * (d - meanD);
  EXPECT_LT(std::fabs(sxy / sxx), 4.0 * sigma / std::sqrt(sxx)) << "slope";
  int runs = 1, positive = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    positive += points[i].second > 0.0;
    if (i > 0 && (points[i].second > 0.0) != (points[i - 1].second > 0.0)) ++runs;
  }
  const double p = positive, q = n - p;
  const double expected = 2.0 * p * q / n + 1.0;
  const double variance = 2.0 * p * q * (2.0 * p * q - n) / (n * n * (n - 1.0));
  EXPECT_LT(std::fabs(runs - expected), 4.0 * std::sqrt(variance)) << "runs " << runs << " of " << n;
}

struct InstrumentCase {
  const char* name;
  bool sixChannel;
  double noise;
};

class InstrumentEquilibriumFitRun : public ControlFileFitRun,
                                   public ::testing::WithParamInterface<InstrumentCase> {
 protected:
  // Three speeds with the meniscus and base a little apart, as the column
  // stretches, and a baseline of their own.
  testruns::InstrumentEquilibriumSet Set() const {
    testruns::InstrumentEquilibriumSet set;
    set.stages = {{12000, 6.895f, 7.195f, 0.012, kScansPerSpeed},
                  {17000, 6.900f, 7.200f, -0.008, kScansPerSpeed},
                  {22000, 6.905f, 7.205f, 0.021, kScansPerSpeed}};
    set.species = species_;
    set.species.molarMass = kMolarMass;
    set.loading = kLoading;
    set.fitFrom = kFitFrom;
    set.fitTo = kFitTo;
    set.sixChannel = GetParam().sixChannel;
    set.noise = GetParam().noise;
    set.seed = 17;
    return set;
  }
};

TEST_P(InstrumentEquilibriumFitRun, EachSpeedFitsAtItsOwnRadiiMeniscusAndBase) {
  const testruns::InstrumentEquilibriumSet set = Set();
  const std::filesystem::path scans = dir_ / "scans";
  std::filesystem::create_directories(scans);
  const std::string cellPath = (dir_ / "cell2.abr").string();
  ASSERT_TRUE(testruns::InstrumentEquilibriumSetStore(set, scans.string(), cellPath));

  ModelStore();
  std::vector<ControlDataSet> sets;
  for (int k = 0; k < 3; ++k) {
    ControlDataSet data;
    data.cellPath = cellPath;
    data.scans = ScanBits(k * kScansPerSpeed, kScansPerSpeed);
    data.loadStart = 0.45;
    data.yOffsetFitted = true;
    sets.push_back(data);
  }
  ControlFileStore(sets, 24000.0);
  ASSERT_EQ(StoredControlFileFit(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();

  const BestPoint best = MinimumFileBest(Output("_01Min001.txt"));
  const bool noisy = set.noise > 0.0;
  const double m = best.Of(kTypeMolarMass, 1);  // species 1, shared by the runs
  EXPECT_NEAR(m, kMolarMass, (noisy ? 5e-3 : 1e-4) * kMolarMass);
  const std::string report = TheReportDocument().plainText();
  for (int32_t run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    const testruns::InstrumentStage& stage = set.stages[static_cast<size_t>(run - 1)];
    EXPECT_NEAR(best.Of(kTypeYOffset, PARAMID_MAKE(run, 1)), stage.baseline, noisy ? set.noise : 1e-5);
    // The loading conserved between this speed's meniscus and base.
    if (!noisy) {
      EXPECT_NEAR(best.Of(kTypeLoading, PARAMID_MAKE(run, 1)), kLoading, 1e-4 * kLoading);
    }
    // The report's data-set table names this speed's meniscus and base.
    char geometry[40];
    std::snprintf(geometry, sizeof geometry, "%.4f\t %.4f\t", stage.meniscus, stage.base);
    EXPECT_NE(report.find(geometry), std::string::npos) << report;
    const std::string minimum = Output("_0" + std::to_string(run) + "Min001.txt");
    if (noisy) NoTrend(Deviations(minimum, kFitFrom, kFitTo), set.noise);
  }
}

INSTANTIATE_TEST_SUITE_P(StepScans, InstrumentEquilibriumFitRun,
                         ::testing::Values(InstrumentCase{"OneChannelNoisy", false, kSetNoise},
                                           InstrumentCase{"SixChannelNoisy", true, kSetNoise},
                                           InstrumentCase{"OneChannelExact", false, 0.0},
                                           InstrumentCase{"SixChannelExact", true, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brunvel::fitrun
