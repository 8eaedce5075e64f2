// The objective with the real velocity simulator: noise-free synthetic runs
// scored at the parameters that made them, and at points moved off them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/claverie/base_conc_adjust.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/text/text_formats.h"
#include "core/fit/goodness_of_fit.h"
#include "core/fit/objective_state.h"
#include "core/fit/residual_calculate.h"
#include "tests/core/fit/fake_equations.h"

namespace {

// Builds a two-run velocity experiment in the global records, has GOODNESSOFFIT simulate it at
// known parameters, and turns that simulation into the observations the same objective is then
// scored against. Table supplies the parameters, SetUp copies them into PARAMTABLE and keeps the
// fitted ones in truth, and ObservationsFromSimulation fills OBS with pair differences. The order
// matters: the objective has to run once at truth before the observations are taken, because they
// come from whichever simulation ran last.
constexpr int32_t kRuns = 2;
constexpr int32_t kScans = 10;
constexpr int32_t kGrid = 300;
constexpr int32_t kPoints = 40;
constexpr double kMeniscus = 6.0, kBase = 7.2;

struct Param {
  int32_t type, id;
  const char* symbol;
  double value;
};

// Fitted: M, s and run 2's meniscus; held: the density increment, every
// run's conditions and extinction coefficient.
std::vector<Param> Table() {
  // The three fitted rows must stay first, because SetUp sets FIT on rows 1 to 3 and cuts truth to
  // the same three. That is why run 2's meniscus stands here, ahead of run 1's, which is held.
  std::vector<Param> table{{4, 1, "M", 50000.0}, {30, 1, "s", 4e-13}, {16, 2001, "men", kMeniscus},
                           {15, 1, "di", 0.26}, {16, 1001, "men", kMeniscus}};
  for (int32_t r = 1; r <= kRuns; ++r) {
    // The id is run × 1000 + 1, so run 2 gives 2001, the same form as the two meniscus ids above.
    const int32_t id = r * 1000 + 1;
    for (const Param& p : {Param{1, id, "T", 293.15}, Param{2, id, "visc", 1.0}, Param{3, id, "dens", 0.99823},
                           Param{17, id, "bas", kBase},
                           Param{6, id, "ext", 1.0}}) {
      table.push_back(p);
    }
  }
  return table;
}

class SimulatedObjective : public ::testing::Test {
 protected:
  void SetUp() override {
    COMMON_UNCLASSIFIED::STOPWANTED = 0;  // as the job gate leaves it for a job
    const std::vector<Param> table = Table();
    const auto total = static_cast<int32_t>(table.size());
    ASSERT_EQ(PARAMETERS_ALLOCATE(total), 0);
    COMMON_PARAMETERS::NPARAMTABLE = total;
    COMMON_PARAMETERS::NPARAMS = 3;
    for (int32_t i = 1; i <= total; ++i) {
      PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
      p.PTYPE = table[i - 1].type;
      p.ID = table[i - 1].id;
      p.SYMBOL = table[i - 1].symbol;
      p.VALUE = table[i - 1].value;
      p.FIT = i <= 3 ? 1 : 0;
      truth.push_back(p.VALUE);
    }
    // The loop collected all 15 rows, five listed singly and five for each of two runs; only the
    // fitted three make up the point passed to the objective.
    truth.resize(3);
    // Rows are looked up by type and id, so the index is built only after the loop has filled both
    // in.
    PARAMINDEX_BUILD();
    // This fixture sets no parameter limits, so the check against them stays off.
    OBJECTIVE::PARAMLIMITCHECK = 0;
    TEXTFORMATS::NUMBERFORMAT_SET();
    FITINFO::FITTYPE = 1;
    FITINFO::EQUILIBRIUMFIT = 0;  // velocity runs
    FITINFO::MOLPARSETCODE = 7;
    FITINFO::CLAVDTINITIAL = 1.0;
    COMMON_SPECIES::NSPECIES = COMMON_SPECIES::NCOMPONENTS = 1;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
    KINETICS::NRXNS = 0;
    KINETICS::NOKINETICS = 1;
    SELFASSOCINFO::NSELFASSN = 0;
    DATAXFERCONTROL::XF_OPARCONCT.PRODUCE = 0;
    CLAVERIEINFO::CONCCHANGE = 0.05;
    CLAVERIEINFO::CONCFRACLIMIT = 0.01;
    CLAVERIEINFO::DTCHANGE0 = CLAVERIEINFO::DTCHANGE1 = 1.5;
    CLAVERIEINFO::NTIMESTEPTRIES = 5;
    CLAVERIEINFO::NCONCCHECK0 = 1;
    CLAVERIEINFO::NCONCCHECK1 = 5;
    BASECONCADJUSTMODULE::BASEADJFRACTION(1) = 0.05;

    RUNINFO::NRUNS = kRuns;
    SCANDATA::MAXRADII = kPoints;
    SCANDATA::MAXWAVELENGTHS = 1;
    // The arrays start unallocated, whatever an earlier test left.
    SCANDATA::SIM.deallocate();
    SCANDATA::OBS.deallocate();
    SCANDATA::WT.deallocate();
    SCANDATA::RADII.deallocate();
    COMMON_SPECIES::EXTCOEFF.deallocate();
    ASSERT_EQ(SCANDATA::SIM.allocate(kGrid, 1, kScans, kRuns), 0);
    ASSERT_EQ(SCANDATA::OBS.allocate(kPoints, 1, kScans, kRuns), 0);
    ASSERT_EQ(SCANDATA::WT.allocate(kPoints, 1, kScans, kRuns), 0);
    ASSERT_EQ(SCANDATA::RADII.allocate(kPoints, kScans, kRuns), 0);
    ASSERT_EQ(COMMON_SPECIES::EXTCOEFF.allocate(1, 1, kRuns), 0);
    COMMON_SPECIES::EXTCOEFF.fill(1.0);
    SCANDATA::WT.fill(1.0f);
    for (int32_t r = 1; r <= kRuns; ++r) {
      equations.symbols["L(" + std::to_string(r) + ", 1)"] = 1.0;
      RUNINFO::RPM(r) = 40000.0 + 5000.0 * r;
      RUNINFO::NPOINTSCALC(r) = kGrid;
      RUNINFO::NSCANS(r) = kScans;
      RUNINFO::NWL(r) = RUNINFO::NWAVELENGTHS(r) = 1;
      CLAVERIEINFO::NSPACINGS(r) = 1;
      CLAVERIEINFO::FRACTDIST(1, r) = 1.0;
      CLAVERIEINFO::GRIDDENS(1, r) = 1;
      for (int32_t s = 1; s <= kScans; ++s) COMMON_UNCLASSIFIED::SCANTIME(s, r) = 600.0 * s;
      // Ten scans make five pairs, and the fit ranges and data radii are held per pair, not per
      // scan.
      for (int32_t p = 1; p <= kScans / 2; ++p) {
        RUNINFO::NPOINTSEXP(p, r) = kPoints;
        RUNINFO::NSTART(p, r) = 1;
        RUNINFO::NCUTOFF(p, r) = kPoints;
        // The data radii run from 6.05 to 7.10, inside the cell from 6.0 to 7.2, with room for the
        // meniscus to be moved a little without passing the first point.
        for (int32_t i = 1; i <= kPoints; ++i) SCANDATA::RADII(i, p, r) = 6.05 + 1.05 * (i - 1) / (kPoints - 1);
      }
    }
  }
  void TearDown() override {
    SCANDATA::SIM.deallocate();
    SCANDATA::OBS.deallocate();
    SCANDATA::WT.deallocate();
    SCANDATA::RADII.deallocate();
    COMMON_SPECIES::EXTCOEFF.deallocate();
    PARAMETERS_DEALLOCATE();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
  }

  // The pair differences of the latest simulation become the observations.
  static void ObservationsFromSimulation() {
    for (int32_t r = 1; r <= kRuns; ++r) {
      double sum = 0.0, weights = 0.0;
      int32_t count = 0;
      // The view lies directly over run r's part of OBS, so the differences RESIDUALCALCULATE
      // writes through hat become the observations with no copy.
      const brunvel::ArrayView<double, 3> hat(&SCANDATA::OBS(1, 1, 1, r), kPoints, 1, kScans);
      // A fatal assertion here leaves only this helper; the calling test would carry on.
      ASSERT_EQ(RESIDUALCALCULATE(RUNINFO::NWL(r), kScans, &RUNINFO::NSTART(1, r), &RUNINFO::NCUTOFF(1, r), r, sum,
                                  count, weights, kResidualFromMinFileWrite, &hat),
                0);
    }
  }

  std::vector<double> truth;
  brunvel::testing::FakeEquations equations;
};

TEST_F(SimulatedObjective, TheSimulatingPointScoresAtRoundingLevelAndEveryMoveScoresMore) {
  // The returned criterion is ignored because OBS holds no observations yet; the call is made for
  // its simulation.
  GOODNESSOFFIT(3, truth.data());
  // A stopped evaluation returns 0, which would pass for a perfect fit further down.
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);
  ObservationsFromSimulation();
  double largest = 0.0;
  for (int32_t r = 1; r <= kRuns; ++r) {
    for (int32_t i = 1; i <= kPoints; ++i) largest = std::max(largest, std::fabs(SCANDATA::OBS(i, 1, 1, r)));
  }
  ASSERT_GT(largest, 0.1);  // the boundary moves through the data

  const double atTruth = GOODNESSOFFIT(3, truth.data());
  // The bound scales with the largest first-pair difference, so it allows for rounding relative to
  // the signal and nothing more.
  EXPECT_LE(atTruth, 1e-12 * largest);
  for (size_t k = 0; k < truth.size(); ++k) {
    std::vector<double> moved = truth;
    // M goes from 50000 to 50500 and s from 4e-13 to 4.04e-13, but the meniscus only from 6.0 to
    // 6.012. A full 1 % would put it at 6.06, beyond the first data radius of 6.05.
    moved[k] *= k == 2 ? 1.002 : 1.01;
    const double criterion = GOODNESSOFFIT(3, moved.data());
    // The threshold lies eight orders of magnitude above the one at the true point, so rounding
    // cannot account for a pass.
    EXPECT_GT(criterion, 1e-4 * largest) << "parameter " << k + 1;
  }
}

}  // namespace
