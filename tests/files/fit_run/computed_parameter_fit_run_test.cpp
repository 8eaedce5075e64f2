// A stored control file of two ideal species, each its own component, whose
// user equation computes the second loading concentration from the first
// ("L(1,2)=1.5*L(1,1)"): the report's parameter table shows the value the
// equation gave at the best fit, marked as calculated, not the start the
// control screen held.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {
namespace {

constexpr double kLoadingA = 0.4;
constexpr double kRatio = 1.5;
constexpr double kMolarMassB = 2.0 * 30000.0;

class ComputedParameterFitRun : public ControlFileFitRun {
 protected:
  // One equilibrium scan holding A at kLoadingA and B at kRatio times that,
  // stored as cell data.
  ControlDataSet TwoSpeciesRunStored() {
    testruns::StoredRun run;
    for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
    testruns::IdealSpecies b = species_;
    b.molarMass = kMolarMassB;
    const std::vector<float> a = testruns::IdealEquilibriumSignal(species_, kLoadingA, run);
    const std::vector<float> heavy = testruns::IdealEquilibriumSignal(b, kRatio * kLoadingA, run);
    std::vector<float> sum(a.size());
    for (size_t k = 0; k < a.size(); ++k) sum[k] = a[k] + heavy[k];
    run.scans.push_back({90000, sum, {}});
    ModelStore({"A", "B"});
    return OneScanSet(RunStore("two", run, 13));
  }
};

// The numbers of the report's row that starts with name, read after its
// first tab up to the first text that is not a number, and the row itself.
std::vector<double> RowNumbers(const std::string& report, const std::string& name, std::string& row) {
  std::vector<double> numbers;
  std::istringstream lines(report);
  while (std::getline(lines, row)) {
    if (!row.starts_with(name)) continue;
    std::istringstream fields(row.substr(row.find('\t')));
    for (double x; fields >> x;) numbers.push_back(x);
    return numbers;
  }
  ADD_FAILURE() << "no row " << name << " in\n" << report;
  return numbers;
}

TEST_F(ComputedParameterFitRun, TheReportShowsTheLoadingTheEquationComputedAtTheBestFit) {
  const ControlDataSet set = TwoSpeciesRunStored();
  ControlFileStore({set}, species_.molarMass, [&](ControlScreenModel& screen) {
    ControlFileRecord& c = screen.record();
    c.molParHeld[0][0] = true;  // both molar masses known: the loadings are fitted
    c.speciesName[1] = "B";
    c.componentOfSpecies[1] = 1;
    c.component[1] = 1;
    const double values[3] = {kMolarMassB, species_.densityIncrement, species_.extinction};
    for (int p = 0; p < 3; ++p) {
      c.molPar[p][1] = values[p];
      c.molParLo[p][1] = c.molParHi[p][1] = NO_VALUE;
      c.molParHeld[p][1] = true;
      c.molParLog[p][1] = false;
    }
    c.molParCell[1][0] = species_.extinction;
    // A start far from the computed value, so a report showing it is plain.
    c.loadConc[0][1] = 0.25;
    c.loadConcLo[0][1] = c.loadConcHi[0][1] = NO_VALUE;
    c.loadConcHeld[0][1] = true;
    c.loadConcUnits[0][1] = 0, c.loadConcType[0][1] = 0;
    c.eqnU = {"L(1,2)=1.5*L(1,1)"};
  });
  ASSERT_EQ(FitInAJob(), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);

  const std::string report = Output("_Report001.txt");
  std::string rowA, rowB;
  // A's row: its start and its best fit; B's: the value the equation gave it.
  const std::vector<double> a = RowNumbers(report, "Load concentration (g/L) of A", rowA);
  const std::vector<double> b = RowNumbers(report, "Load concentration (g/L) of B", rowB);
  ASSERT_GE(a.size(), 2u) << rowA;
  ASSERT_GE(b.size(), 1u) << rowB;
  EXPECT_NEAR(a[1], kLoadingA, 0.05 * kLoadingA) << rowA;
  EXPECT_NEAR(b[0], kRatio * a[1], 1e-4 * b[0]) << rowB;
  EXPECT_NE(rowB.find("(calculated from constraint "), std::string::npos) << rowB;
}

}  // namespace
}  // namespace brunvel::fitrun
