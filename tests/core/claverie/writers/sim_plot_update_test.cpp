// Simulation plot buffers: the lagging second curve of a velocity run, the
// clamp of the y range, a run with an empty point range, each run's own
// meniscus and the post that follows the ready flag.
#include "core/claverie/writers/sim_plot_update.h"

#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/progress_services.h"
#include "tests/support/status_posts_heard.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"

namespace brunvel {
namespace {

// Two runs of five points, signal = scan x 0.1 x point index (+ run - 1).
class SimPlotUpdate : public SimOutputTest {
 protected:
  void SetUp() override {
    SimOutputTest::SetUp();
    RUNINFO::NRUNS = 2;
    Grid(
        5, 0.1, 1, 3, [](double r, int32_t, int32_t scan, int32_t run) { return scan * (r - 5.9) + (run - 1); }, 1, 2);
    for (int32_t r = 1; r <= 2; ++r) {
      for (int32_t scan = 1; scan <= 3; ++scan) {
        RUNINFO::NSTART(scan, r) = 1;
        RUNINFO::NCUTOFF(scan, r) = 5;
      }
      RUNINFO::RM(r) = 5.9 + 0.01 * r;
      COMMON_CONCENTRATIONL::CTOT(r) = 10.0;
    }
    COMMON_SPECIES::NSPECIES = 1;
    COMMON_SPECIES::EXTCOEFF.deallocate();
    COMMON_SPECIES::EXTCOEFF.allocate(1, 1, 1);
    COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 1.0;
    FITINFO::EQUILIBRIUMFIT = 0;
    SIMPLOTDATA::SIMPLOTREADY = 0;
  }
  void TearDown() override {
    COMMON_SPECIES::EXTCOEFF.deallocate();
    SimOutputTest::TearDown();
  }
  struct Post {
    int32_t w, l, ready;
  };
  std::vector<Post> posts_;
  testing::StatusPostsHeard job_{[this](const JobStatusPost& post) {
    posts_.push_back({post.reset ? 1 : 0, post.pages ? 1 : 0, SIMPLOTDATA::SIMPLOTREADY.load()});
  }};
};

TEST_F(SimPlotUpdate, VelocityCurveLagsOneScanFromScanTwo) {
  using namespace SIMPLOTDATA;
  SIMPLOTUPDATE(1);
  EXPECT_FLOAT_EQ(SIMPLOTSCAN(5, 1), 0.5f);
  EXPECT_FLOAT_EQ(SIMPLOTPREVSCAN(5, 1), 0.5f);
  SIMPLOTUPDATE(3);
  EXPECT_FLOAT_EQ(SIMPLOTSCAN(5, 1), 1.5f);
  EXPECT_FLOAT_EQ(SIMPLOTPREVSCAN(5, 1), 1.0f);
  EXPECT_FLOAT_EQ(SIMPLOTYMIN(1, 1), 0.2f);  // over both curves
  EXPECT_FLOAT_EQ(SIMPLOTYMAX(2, 1), 1.5f);
  EXPECT_FLOAT_EQ(SIMPLOTXMIN(1), 5.91f);
  EXPECT_FLOAT_EQ(SIMPLOTXMIN(2), 5.92f);
  ASSERT_EQ(posts_.size(), 2u);
  EXPECT_EQ(posts_[1].w, 1);
  EXPECT_EQ(posts_[1].l, 0);
  EXPECT_EQ(posts_[1].ready, 1);
}

TEST_F(SimPlotUpdate, EquilibriumRunShowsTheScanTwice) {
  FITINFO::EQUILIBRIUMFIT = 1;
  SIMPLOTUPDATE(3);
  EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTPREVSCAN(5, 2), 2.5f);
  FITINFO::EQUILIBRIUMFIT = 0;
}

// A velocity run's peak above twice its extinction times its loading is a
// spike and is cut; an equilibrium gradient rises that far towards the base
// (4 times the loading of 0.6 at 2.5 here) and its whole height is plotted.
TEST_F(SimPlotUpdate, OnlyAVelocityPeakAboveTwiceExtinctionTimesLoadIsCut) {
  const struct {
    int32_t equilibrium;
    float top;
  } cases[] = {{0, 1.2f}, {1, 2.5f}};
  for (const auto& c : cases) {
    FITINFO::EQUILIBRIUMFIT = c.equilibrium;
    COMMON_CONCENTRATIONL::CTOT(2) = 0.6;  // limit 1.2, run 2 peaks at 2.5
    SIMPLOTUPDATE(3);
    EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTYMAX(1, 2), c.top) << "equilibrium " << c.equilibrium;
    EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTYMAX(1, 1), 1.5f) << "equilibrium " << c.equilibrium;
  }
  FITINFO::EQUILIBRIUMFIT = 0;
}

TEST_F(SimPlotUpdate, EmptyRangeLeavesPointsAndTakesTheStartingLimits) {
  SIMPLOTUPDATE(1);
  RUNINFO::NSTART(2, 1) = 4;
  RUNINFO::NCUTOFF(2, 1) = 3;
  SIMPLOTUPDATE(2);
  EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTSCAN(5, 1), 0.5f);
  EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTYMIN(1, 1), 1e30f);
  EXPECT_FLOAT_EQ(SIMPLOTDATA::SIMPLOTYMAX(1, 1), -1e30f);
}

}  // namespace
}  // namespace brunvel
