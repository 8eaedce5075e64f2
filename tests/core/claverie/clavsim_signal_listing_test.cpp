// The velocity run's signal-by-species listing (debug output 23): its header,
// 20 rows whose species shares add up to the signal, and a simulation whose
// signal is the same with the listing on.
#include "core/claverie/clavsim_signal_listing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/services/unit_table.h"
#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

std::vector<double> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

TEST(ClavSimSignalListing, RowsShareTheSignalAndTheRunIsUnchanged) {
  ClaverieRunSpec p;
  p.points = 61;
  p.species = 2;
  p.scanTimes = {300.0, 600.0};
  ClaverieWorld world(p);
  COMMON_SPECIES::SED0(2) = 1e-12;
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 0.8;
  COMMON_SPECIES::EXTCOEFF(2, 1, 1) = 1.3;
  world.simulate();
  std::vector<double> quiet;
  for (int32_t i = 1; i <= 61; ++i) quiet.push_back(SCANDATA::SIM(i, 1, 2, 1));

  const std::string path = ::testing::TempDir() + "clavsim_signal_by_species_" + std::to_string(getpid()) + ".txt";
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(63, path, "signal by species"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(23) = 63;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(23) = 1;
  world.load();
  world.simulate();
  CLAVERIEINFO::DEBUGOUTPUTENABLED(23) = 0;
  UNITTABLE::UNIT_CLOSE(63);
  for (int32_t i = 1; i <= 61; ++i) EXPECT_EQ(SCANDATA::SIM(i, 1, 2, 1), quiet[static_cast<size_t>(i - 1)]) << i;

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Run line, species heads and two species, column heads, 20 points.
  ASSERT_EQ(lines.size(), 1u + 1u + 2u + 1u + 20u);
  EXPECT_EQ(lines[0].rfind("ClavSim: iRun = 1 nSpecies = 2 omSq  = ", 0), 0u) << lines[0];
  const std::vector<double> second = Numbers(lines[3]);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[1], 1e-12);
  EXPECT_EQ(second[3], 1.0);  // the loading at the first grid point
  EXPECT_NE(lines[4].find("z(2)"), std::string::npos) << lines[4];
  const int32_t first[] = {1, 2, 3}, last[] = {59, 60, 61};
  for (size_t k = 0; k < 20; ++k) {
    const std::vector<double> v = Numbers(lines[5 + k]);
    ASSERT_EQ(v.size(), 3u + 6u) << lines[5 + k];
    const int32_t i = static_cast<int32_t>(v[0]);
    if (k < 3) {
      EXPECT_EQ(i, first[k]);
    }
    if (k >= 17) {
      EXPECT_EQ(i, last[k - 17]);
    }
    EXPECT_EQ(v[1], world.radius(i));
    EXPECT_EQ(v[2], quiet[static_cast<size_t>(i - 1)]);
    EXPECT_NEAR(v[2], v[5] + v[8], 1e-14 * v[2] + 1e-300);
    EXPECT_EQ(v[5], v[3] * v[4]);
  }
}

}  // namespace
}  // namespace brunvel::testing
