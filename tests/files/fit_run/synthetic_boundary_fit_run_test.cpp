// Synthetic-boundary runs from a stored control file: a simulation loaded
// from a boundary scan file in the ratios the synthetic-boundary dialog
// took, and a fit of a run whose first scan is its boundary, made by a Lamm
// solver of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "screens/control/synthetic_boundary.h"
#include "tests/files/fit_run/velocity_control_file_run.h"
#include "tests/support/files/instrument_scans.h"

namespace brunvel::fitrun {
namespace {

constexpr double kBoundaryRpm = 50000.0;
const double kBoundaryOmegaSq = std::pow(2.0 * M_PI * kBoundaryRpm / 60.0, 2);

// The Lamm equation of one ideal species in a sector from rm to rb,
// ∂c/∂t = -(1/r) ∂/∂r [r (s ω² r c - D ∂c/∂r)], by finite volumes on cells of
// equal width with no flux through meniscus or base, and explicit steps
// short enough for the diffusion term to stay stable.
class SectorLammSolver {
 public:
  SectorLammSolver(double rm, double rb, int cells, double s, double D, const std::function<double(double)>& start)
      : rm_(rm), h_((rb - rm) / cells), s_(s), D_(D), c_(static_cast<size_t>(cells)) {
    for (int i = 0; i < cells; ++i) c_[static_cast<size_t>(i)] = start(Centre(i));
  }

  void Advance(double seconds) {
    const double dtMax = 0.25 * h_ * h_ / D_;
    const int steps = static_cast<int>(std::ceil(seconds / dtMax));
    const double dt = seconds / steps;
    const size_t n = c_.size();
    std::vector<double> flux(n + 1, 0.0);  // r·J through each face; the two ends closed
    for (int step = 0; step < steps; ++step) {
      for (size_t f = 1; f < n; ++f) {
        const double r = rm_ + h_ * static_cast<double>(f);
        flux[f] = r * (s_ * kBoundaryOmegaSq * r * 0.5 * (c_[f - 1] + c_[f]) - D_ * (c_[f] - c_[f - 1]) / h_);
      }
      for (size_t i = 0; i < n; ++i) c_[i] -= dt * (flux[i + 1] - flux[i]) / (Centre(static_cast<int>(i)) * h_);
    }
  }

  // The concentration at r, on straight lines between cell centres.
  double At(double r) const {
    const double x = std::clamp((r - rm_) / h_ - 0.5, 0.0, static_cast<double>(c_.size() - 1));
    const size_t i = std::min(static_cast<size_t>(x), c_.size() - 2);
    return c_[i] + (x - static_cast<double>(i)) * (c_[i + 1] - c_[i]);
  }

 private:
  double Centre(int i) const { return rm_ + h_ * (i + 0.5); }
  double rm_, h_, s_, D_;
  std::vector<double> c_;
};

class SyntheticBoundaryRun : public VelocityControlFileRun {
 protected:
  // The dialog's choice for data set 0, confirmed.
  void BoundaryChoose(const std::function<void(SyntheticBoundaryChoice&)>& edit) {
    ControlFileRecord& c = Record();
    SyntheticBoundaryChoice choice = SyntheticBoundaryChoiceFill(c, screen_->currentModel(), 0);
    choice.sbOn = true;
    edit(choice);
    const std::optional<std::string> refused = SyntheticBoundaryApply(c, screen_->currentModel(), 0, choice);
    ASSERT_FALSE(refused.has_value()) << *refused;
  }
};

// The signal of a scan of a stored run at radius r, on straight lines.
double ScanSignalAt(const ScanRecord& scan, double r) {
  const std::vector<ScanPoint>& points = scan.columns.at(0).points;
  for (size_t k = 1; k < points.size(); ++k)
    if (points[k].radius >= r) {
      const ScanPoint &a = points[k - 1], &b = points[k];
      return a.signal + (r - a.radius) / (b.radius - a.radius) * (b.signal - a.signal);
    }
  return NAN;
}

// The lines of the log's synthetic-boundary block.
std::vector<std::string> BoundaryBlock(const std::string& log) {
  std::vector<std::string> lines;
  const size_t at = log.find("=== Synthetic boundary (SB) info for run 1 ===");
  if (at == std::string::npos) return lines;
  std::istringstream in(log.substr(at));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (line.rfind("=== End", 0) == 0) break;
  }
  return lines;
}

TEST_F(SyntheticBoundaryRun, ASimulationStartsFromTheBoundaryScanInItsRatiosAtThatScansTime) {
  // A weakly and a strongly absorbing species, B loaded at half of A.
  ModelStore({{"A", 4.0, 6.0, 0.27, 1.0}, {"B", 10.0, 4.0, 0.27, 0.5}});
  if (HasFatalFailure()) return;
  // The boundary scan, taken 300 s into the run: nothing above 6.4 cm, 0.9
  // beyond, as the instrument writes a scan file.
  testing::InstrumentAbsorbanceRun layered;
  layered.rpm = static_cast<int>(kBoundaryRpm);
  layered.firstRadius = 5.95, layered.lastRadius = 7.25;
  layered.times = {300};
  const auto boundary = [](double r) { return 0.45 * (1.0 + std::erf((r - 6.4) / 0.01)); };
  layered.absorbance = [&](double r, double) { return r < 6.0 || r > 7.2 ? 0.0 : boundary(r); };
  const std::vector<std::filesystem::path> scanFiles = testing::InstrumentAbsorbanceScansWrite(dir_.path(), layered);
  ASSERT_EQ(scanFiles.size(), 1u);

  SimulationSpec spec;
  spec.speed = kBoundaryRpm;
  spec.scans = 3, spec.time0 = 30.0, spec.interval = 30.0;
  const std::string abr = (dir_ / "boundary simulated.abr").string();
  SimulationSet(spec, abr);
  BoundaryChoose([&](SyntheticBoundaryChoice& choice) {
    choice.fromScan = choice.fromConcFile = false;
    choice.fromScanFile = true;
    choice.initPath = scanFiles[0].string();
    choice.ratio[0] = 1.0;  // the ratio grid's first row reads "1.0"
    choice.ratio[1] = 0.5;
  });
  if (HasFatalFailure()) return;
  ASSERT_EQ(StoreAndRun(), 0) << RunSaid();
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();

  // The first scan of the stored run is the boundary scan 30 s later, at
  // the boundary scan's time plus 30 s: the boundary has not moved from 6.4 cm.
  const std::unique_ptr<CellScanData2> run = StoredRunRead(abr);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->ScanCount(), 3);
  const ScanRecord& first = run->scans[0];
  EXPECT_EQ(first.params.elapsedSec, 330);
  for (const double r : {6.1, 6.3, 6.5, 6.8, 7.0}) EXPECT_NEAR(ScanSignalAt(first, r), boundary(r), 0.01) << r;
  const std::vector<ScanPoint>& points = first.columns.at(0).points;
  const auto half = std::find_if(points.begin(), points.end(), [](const ScanPoint& p) { return p.signal >= 0.45f; });
  ASSERT_NE(half, points.end());
  EXPECT_NEAR(half->radius, 6.4, 0.01) << "the boundary's midpoint";

  // The loading in the log: every point's signal shared as A + 0.5 B at
  // their extinctions, so A = signal / 1.25 and B = A / 2.
  const std::vector<std::string> block = BoundaryBlock(TextLog());
  ASSERT_EQ(block.size(), 11u) << TextLog();
  EXPECT_NE(block[3].find(" 5.0000000000000000E-01"), std::string::npos) << block[3];
  std::istringstream middle(block[7]);  // grid point 100 of 200, near 6.6 cm
  double index = 0, r = 0, signal = 0, weight = 0, a = 0, b = 0;
  ASSERT_TRUE(middle >> index >> r >> signal >> weight >> a >> b) << block[7];
  EXPECT_NEAR(signal, boundary(r), 0.005);
  EXPECT_NEAR(a, signal / 1.25, 1e-6);
  EXPECT_NEAR(b, 0.5 * a, 1e-6);

  // The report marks the loading of the synthetic-boundary run and names the
  // ratio for its run.
  const std::string report = TheReportDocument().plainText();
  EXPECT_NE(report.find("run 1 [SB]"), std::string::npos) << report;
  EXPECT_NE(report.find("Synthetic boundary B/A for run 1"), std::string::npos) << report;
}

TEST_F(SyntheticBoundaryRun, AFitFromTheRunsOwnBoundaryScanRecoversSAndD) {
  constexpr double kS = 4.0, kD = 6.0;
  // The truth: a layer 0.8 g/L deep beyond 6.3 cm at the start, solved by
  // the test's own solver; the boundary scan at 300 s, six scans after it.
  SectorLammSolver solver(6.0, 7.2, 1200, kS * 1e-13, kD * 1e-7,
                          [](double r) { return 0.4 * (1.0 + std::erf((r - 6.3) / 0.01)); });
  testruns::StoredRun truth;
  truth.equilibrium = false;
  truth.speedRpm = static_cast<int32_t>(kBoundaryRpm);
  truth.meniscus = 6.0f, truth.base = 7.2f;
  truth.fitFrom = 6.05f, truth.fitTo = 7.1f;
  for (int j = 4; j <= kVelocityGrid; ++j)
    truth.radii.push_back(static_cast<float>(6.0 + 1.2 * (j - 1) / (kVelocityGrid - 1)));
  double t = 0.0;
  for (const double at : {300.0, 900.0, 1500.0, 2100.0, 2700.0, 3300.0, 3900.0}) {
    solver.Advance(at - t);
    t = at;
    testruns::StoredScan scan{static_cast<int32_t>(at), {}, {}};
    for (const float r : truth.radii) scan.values.push_back(static_cast<float>(solver.At(r)));
    truth.scans.push_back(scan);
  }
  const std::string cellPath = RunStore("boundary", truth, 17);

  ModelStore({{"A", 3.4, 7.0, 0.27, 1.0}});
  if (HasFatalFailure()) return;
  ControlFileRecord& c = Record();
  c.molParHeld[0][0] = c.molParHeld[1][0] = false;  // s and D of A are fitted
  DataSetSet(0, cellPath, ScanBits(1, 6), 1.0);
  c.meniscus[0] = 6.0, c.base[0] = 7.2;
  c.meniscusGiven[0] = c.baseGiven[0] = true;
  c.fitRangeStart[0] = 6.05, c.fitRangeEnd[0] = 7.1;
  c.cellRun[0] = StoredRunRead(cellPath);
  ASSERT_NE(c.cellRun[0], nullptr);
  const int firstScanNumber = c.cellRun[0]->ScanNumber(0);
  BoundaryChoose([&](SyntheticBoundaryChoice& choice) {
    choice.fromScanFile = choice.fromConcFile = false;
    choice.fromScan = true;
    choice.scanNumber = firstScanNumber;
    choice.scanText = std::to_string(firstScanNumber);
  });
  if (HasFatalFailure()) return;
  c.ptsMenToBase = 600;
  c.ErrEstMeth = 2;
  c.nSubsets = 6;
  c.monteCarloStdDev = kNoise;
  ReplicateSeedFix(c, prefs_, 7);
  ASSERT_EQ(StoreAndRun(), 0) << RunSaid();
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();

  const BestPoint best = MinimumFileBest(NewestOutput("_01Min"));
  const auto spread = MeanTable(TheReportDocument().plainText());
  ASSERT_EQ(spread.size(), 2u);
  // Within three standard deviations of the Monte Carlo series; D also
  // within what the simulator's grid of 600 points leaves of its spreading
  // (0.2 %; half of what 200 points leave).
  EXPECT_NEAR(best.Of(30, 1), kS, 3.0 * spread[0].second) << "s";
  EXPECT_NEAR(best.Of(20, 1), kD, 3.0 * spread[1].second + 0.003 * kD) << "D";
  EXPECT_LT(spread[0].second, 0.05 * kS);
  EXPECT_LT(spread[1].second, 0.1 * kD);
  EXPECT_LT(best.rms, 2.0 * kNoise);
}

}  // namespace
}  // namespace brunvel::fitrun
