// The dc/dt screen's weight-average s of one species, against answers that do
// not come from its code: a run whose scans are an analytic concentration
// field (a boundary spread by diffusion as the Faxen-type approximate solution
// of the Lamm equation spreads it), and the textbook dc/dt definitions
// evaluated in this test on the continuous field.
//
// A boundary that hardly diffuses gives a narrow peak of g(s*) at s: Sw is s
// and the area of g is the loading concentration (radial dilution
// accounted). With diffusion the time derivative is spread over s* and
// divided by s* (gHat = (dc/dt) t / s*), which weights its slow side up: the
// textbook Sw of such a boundary lies below s, the more the wider the range,
// and the screen gives the textbook's value.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "core/data/services/job_gate.h"
#include "screens/dcdt/dcdt_screen.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace dcdt_weight_average_method_test {

// A velocity run as an instrument makes it: 40 scans every 180 s at
// 40,000 rpm, the first 600 s after the start, each with 2 s of acceleration
// in its omega^2 t; points every 0.002 cm across the cell.
constexpr int kRpm = 40000, kScans = 40, kPoints = 600;
constexpr double kMeniscus = 6.0, kBase = 7.2, kLoading = 0.8, kS = 4.3e-13;
const double kOmegaSq = std::pow(AngularVelocityFromRpm(kRpm), 2);

double ScanTime(int k) { return 600.0 + 180.0 * k + 2.0; }

struct Species {
  double s;  // seconds
  double d;  // cm^2/s
};

// The concentration of one species at radius r and time t: the plateau
// diluted radially, exp(-2 omega^2 s t), behind a boundary at
// m exp(omega^2 s t) spread over 2 sqrt(D t).
double Concentration(const Species& sp, double r, double t) {
  const double boundary = kMeniscus * std::exp(kOmegaSq * sp.s * t);
  const double plateau = kLoading * std::exp(-2 * kOmegaSq * sp.s * t);
  return plateau * 0.5 * std::erfc((boundary - r) / (2 * std::sqrt(sp.d * t)));
}

std::shared_ptr<CellScanData2> FieldRun(const Species& sp) {
  auto run = std::make_shared<CellScanData2>();
  CellInfo& info = run->cellInfo;
  info.dataType = 'A';
  info.nSpeeds = 1;
  info.speedForScans[0] = kRpm;
  info.xMeniscus[0] = static_cast<float>(kMeniscus);
  info.xCellBase[0] = static_cast<float>(kBase);
  // Water and the reference v-bar: s* is not scaled.
  info.viscRatio = 1.0f;
  info.density = static_cast<float>(kWaterDensity);
  info.psv = static_cast<float>(kReferencePartialSpecificVolume);
  for (int k = 0; k < kScans; ++k) {
    const double t = ScanTime(k);
    ScanRecord& scan = run->ScanAppend();
    scan.params.speedRpm = scan.params.speedRpmNominal = kRpm;
    scan.params.elapsedSec = static_cast<int32_t>(t);
    scan.params.w2t = static_cast<float>(kOmegaSq * t);
    scan.params.scanNum = static_cast<int16_t>(k + 1);
    scan.params.nPoints = kPoints;
    std::vector<ScanPoint> points;
    for (int i = 0; i < kPoints; ++i) {
      const double r = kMeniscus + (kBase - kMeniscus) * (i + 0.5) / kPoints;
      points.push_back({static_cast<float>(r), static_cast<float>(Concentration(sp, r, t)), 0.0f, 0.0f});
    }
    scan.columns.emplace_back().points = std::move(points);
  }
  info.numScansTaken = kScans;
  return run;
}

struct Averages {
  double swGHat = 0, swG = 0;  // seconds
  double cp = 0, co = 0;       // areas of gHat and g
};

// The textbook dc/dt analysis of the field at the scans the screen took,
// evaluated on the continuous field: scan k paired with scan k + n/2, each
// pair's difference quotient -(c(t_j) - c(t_i)) / (t_j - t_i) read at the
// radius r = m exp(omega^2 t_pair s*) (t_pair the pair's harmonic-mean time),
// averaged over the pairs; gHat = (dc/dt) T / s* with T the harmonic mean of
// all the scan times, corrected for the plateau's own radial dilution,
// gHat = (dc/dt - 2 omega^2 integral_0^s* s gHat ds) T / s*, solved on a fine
// grid; g = gHat exp(2 omega^2 T s*); Sw = integral s g ds / integral g ds
// over the range.
Averages TextbookAverages(const Species& sp, const std::vector<int>& scans, double fromS, double toS) {
  std::vector<double> t;
  for (const int k : scans) t.push_back(ScanTime(k));
  const size_t n = t.size(), pairs = n / 2;
  double inverses = 0;
  for (const double time : t) inverses += 1 / time;
  const double T = static_cast<double>(n) / inverses, k = 2 * kOmegaSq * T;

  constexpr int kSteps = 40000;
  const double top = 1.05 * toS, h = top / kSteps;
  std::vector<double> x(kSteps + 1), u(x.size());
  double integral = 0;  // of s gHat = u from 0
  for (int i = 0; i <= kSteps; ++i) {
    x[static_cast<size_t>(i)] = i * h;
    double y = 0;
    for (size_t p = 0; p < pairs; ++p) {
      const double ti = t[p], tj = t[p + pairs], pairTime = 2 / (1 / ti + 1 / tj);
      const double r = kMeniscus * std::exp(kOmegaSq * pairTime * x[static_cast<size_t>(i)]);
      y += (Concentration(sp, r, ti) - Concentration(sp, r, tj)) / (tj - ti) / static_cast<double>(pairs);
    }
    // u = T y - k R with R' = u: trapezoidal and implicit in the new point.
    if (i == 0) {
      u[0] = T * y;
      continue;
    }
    integral = (integral + 0.5 * h * (u[static_cast<size_t>(i - 1)] + T * y)) / (1 + 0.5 * h * k);
    u[static_cast<size_t>(i)] = T * y - k * integral;
  }
  Averages a;
  double sGHat = 0, sG = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double x0 = x[static_cast<size_t>(i)], x1 = x[static_cast<size_t>(i + 1)];
    if (x0 < fromS || x1 > toS) continue;
    const double u0 = u[static_cast<size_t>(i)], u1 = u[static_cast<size_t>(i + 1)];
    const double e0 = std::exp(k * x0), e1 = std::exp(k * x1);
    sGHat += 0.5 * h * (u0 + u1);
    a.cp += 0.5 * h * (u0 / x0 + u1 / x1);
    sG += 0.5 * h * (u0 * e0 + u1 * e1);
    a.co += 0.5 * h * (u0 * e0 / x0 + u1 * e1 / x1);
  }
  a.swGHat = sGHat / a.cp;
  a.swG = sG / a.co;
  return a;
}

class DcdtWeightAverageMethod : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
  }
  void TearDown() override { DcdtScreen::ResultsRelease(); }

  // The screen's dc/dt of the field's run on its default scans, and the
  // scans it took (0-based).
  std::vector<int> Analysed(DcdtScreen& screen, const Species& sp) {
    screen.ModeSet(false);
    EXPECT_EQ(screen.RunTake(0, FieldRun(sp), false), 0);
    screen.DefaultScansChoose(-1);
    screen.AnalysisReset();
    std::string refusal;
    JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
    EXPECT_TRUE(hold) << refusal;
    screen.DcdtResultTake(DcdtJobExecute(screen.DcdtJobInputOf(path_)));
    EXPECT_EQ(screen.DcdtResult().status, 0);
    std::vector<int> scans;
    for (int s = screen.Run()->NextSelectedScan(-1); s >= 0; s = screen.Run()->NextSelectedScan(s)) scans.push_back(s);
    return scans;
  }

  // The screen's averages over the range typed in Svedberg.
  static Averages ScreenAverages(DcdtScreen& screen, double fromS, double toS) {
    screen.AvgRangeSet(fromS, toS);
    screen.DcdtAveragesCompute();
    EXPECT_TRUE(screen.WtAvgList().enabled);
    return {screen.WtAvgCp(0).sw, screen.WtAvgCo(0).sw, screen.WtAvgCp(0).area, screen.WtAvgCo(0).area};
  }

  testing::TempDir dir_;
  std::string path_ = (dir_.path() / "field.abr").string();
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompts_{answerer_};
};

// 1e-8 cm^2/s spreads the boundary over 0.013 cm, a few of the scans' points.
TEST_F(DcdtWeightAverageMethod, ABoundaryThatHardlyDiffusesGivesItsSAndItsLoadingConcentration) {
  DcdtScreen screen(thePreferences.plotOptions);
  const std::vector<int> scans = Analysed(screen, {kS, 1e-8});
  // The default choice: four scans about the middle of the run, two pairs.
  ASSERT_EQ(scans, (std::vector<int>{18, 19, 20, 21}));
  double inverses = 0;
  for (const int k : scans) inverses += 1 / ScanTime(k);
  const double meanTime = 4 / inverses;
  for (const auto& [from, to] : {std::pair{1.0, 9.0}, std::pair{0.3, 12.0}}) {
    SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to) + " S");
    const Averages a = ScreenAverages(screen, from, to);
    // Pairs 360 s apart near 4,000 s broaden the peak by a few tenths of a per
    // cent; the averages of both curves are s.
    EXPECT_NEAR(a.swGHat / kS, 1.0, 0.004);
    EXPECT_NEAR(a.swG / kS, 1.0, 0.004);
    // g is corrected for radial dilution: its area is the loading
    // concentration; gHat's is the plateau at the mean time.
    EXPECT_NEAR(a.co / kLoading, 1.0, 0.005);
    EXPECT_NEAR(a.cp / (kLoading * std::exp(-2 * kOmegaSq * kS * meanTime)), 1.0, 0.005);
  }
}

// The screen's Sw of a diffusing boundary (4.3 S, 6e-7 cm^2/s, as the new
// user's run) is the textbook's, and both lie below s, the slow side of the
// spread derivative taking weight through the 1/s* of gHat: over 1-9 S,
// 4.024 S of gHat and 4.058 S of g (6 % below s), over 0.3-12 S 3.87 and
// 3.91 S (9 % below).
TEST_F(DcdtWeightAverageMethod, ADiffusingBoundaryGivesTheTextbookSwWhichLiesBelowS) {
  struct Case {
    double from, to;                   // S
    double belowAtLeast, belowAtMost;  // how far the textbook Sw of g lies below s, relative
  };
  const Species sp{kS, 6e-7};
  for (const Case& c : {Case{1.0, 9.0, 0.04, 0.08}, Case{0.3, 12.0, 0.07, 0.11}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " S");
    DcdtScreen screen(thePreferences.plotOptions);
    const std::vector<int> scans = Analysed(screen, sp);
    const Averages a = ScreenAverages(screen, c.from, c.to);
    const Averages textbook = TextbookAverages(sp, scans, c.from * 1e-13, c.to * 1e-13);
    EXPECT_NEAR(a.swGHat / textbook.swGHat, 1.0, 0.003);
    EXPECT_NEAR(a.swG / textbook.swG, 1.0, 0.003);
    EXPECT_NEAR(a.cp / textbook.cp, 1.0, 0.005);
    EXPECT_NEAR(a.co / textbook.co, 1.0, 0.005);
    const double below = 1 - textbook.swG / kS;
    EXPECT_GE(below, c.belowAtLeast);
    EXPECT_LE(below, c.belowAtMost);
  }
}

}  // namespace dcdt_weight_average_method_test
}  // namespace brunvel
