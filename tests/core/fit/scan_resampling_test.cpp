// Bootstrap resampling of the scans in the read buffers.
#include "core/fit/scan_resampling.h"

#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/claverie_records.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/unit_table.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/services/log_services.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace FITDATA {
namespace {

constexpr int32_t kPoints = 40;

class ScanResampling : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CELLDATA::R_XL.allocate(kPoints, 2), 0);
    ASSERT_EQ(CELLDATA::Y_XL.allocate(kPoints, 2, 2), 0);
    ASSERT_EQ(CELLDATA::W_XL.allocate(kPoints, 2, 2), 0);
    RUNINFO::NWL(1) = 2;
    RUNINFO::NPOINTSEXP(1, 1) = kPoints;
    RUNINFO::NPOINTSEXP(2, 1) = 1;
    Fill();
  }
  void TearDown() override {
    FITINFO::GNLOG = 0;
    CELLDATA::R_XL.deallocate();
    CELLDATA::Y_XL.deallocate();
    CELLDATA::W_XL.deallocate();
  }
  // Every point carries values that name it: radius 6 + k/100, signals k and
  // 100 k, weights 1000 + k and 2000 + k.
  static void Fill() {
    for (int32_t s = 1; s <= 2; ++s) {
      for (int32_t k = 1; k <= kPoints; ++k) {
        CELLDATA::R_XL(k, s) = 6.0f + 0.01f * k;
        CELLDATA::Y_XL(k, 1, s) = static_cast<float>(k);
        CELLDATA::Y_XL(k, 2, s) = 100.0f * k;
        CELLDATA::W_XL(k, 1, s) = 1000.0f + k;
        CELLDATA::W_XL(k, 2, s) = 2000.0f + k;
      }
    }
  }
  static std::vector<float> Scan1() {
    std::vector<float> all;
    for (int32_t k = 1; k <= kPoints; ++k) {
      all.insert(all.end(), {CELLDATA::R_XL(k, 1), CELLDATA::Y_XL(k, 1, 1), CELLDATA::Y_XL(k, 2, 1),
                             CELLDATA::W_XL(k, 1, 1), CELLDATA::W_XL(k, 2, 1)});
    }
    return all;
  }
};

TEST_F(ScanResampling, EveryPointComesWholeFromItsScanInRadialOrder) {
  brunvel::SeedUniformRandom(7);
  ScanResampler resampler;
  resampler.resample(2, 1, 1);
  const std::vector<int32_t>& counts = resampler.counts();
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), kPoints);
  EXPECT_GT(std::count(counts.begin(), counts.end(), 0), 0);  // some points are dropped
  for (int32_t j = 1; j <= kPoints; ++j) {
    if (j > 1) {
      EXPECT_LE(CELLDATA::R_XL(j - 1, 1), CELLDATA::R_XL(j, 1));
    }
    const int32_t k = static_cast<int32_t>(CELLDATA::Y_XL(j, 1, 1));
    ASSERT_GE(k, 1);
    ASSERT_LE(k, kPoints);
    EXPECT_GE(counts[static_cast<size_t>(k - 1)], 1);
    EXPECT_EQ(CELLDATA::R_XL(j, 1), 6.0f + 0.01f * k);
    EXPECT_EQ(CELLDATA::Y_XL(j, 2, 1), 100.0f * k);
    EXPECT_EQ(CELLDATA::W_XL(j, 1, 1), 1000.0f + k);
    EXPECT_EQ(CELLDATA::W_XL(j, 2, 1), 2000.0f + k);
  }
  // The other scan is not touched.
  EXPECT_EQ(CELLDATA::Y_XL(3, 1, 2), 3.0f);
}

TEST_F(ScanResampling, AFixedSeedRepeatsTheSubset) {
  ScanResampler resampler;
  brunvel::SeedUniformRandom(11);
  resampler.resample(2, 1, 1);
  const std::vector<float> first = Scan1();
  Fill();
  brunvel::SeedUniformRandom(11);
  resampler.resample(2, 1, 1);
  EXPECT_EQ(Scan1(), first);
}

TEST_F(ScanResampling, AOnePointScanStaysAsItIs) {
  ScanResampler resampler;
  resampler.resample(2, 1, 2);
  EXPECT_EQ(resampler.counts(), std::vector<int32_t>{1});
  EXPECT_EQ(CELLDATA::R_XL(1, 2), 6.01f);
  EXPECT_EQ(CELLDATA::W_XL(1, 2, 2), 2001.0f);
}

TEST_F(ScanResampling, DebugListingShowsEveryCopyAndTheTotal) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "bootstrap.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "bootstrap"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(28) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(28) = 1;
  brunvel::SeedUniformRandom(uint64_t{7} << 32 | 5);
  ScanResampler resampler;
  resampler.resample(3, 1, 2);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(28) = 0;
  UNITTABLE::UNIT_CLOSE(31);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Bootstrap 2   Scan 2   Wavelength 2   Seeds:  5  7\n"
                            " iRad Count           r                 y                 w\n"
                            "    1     1    6.010000   1.000000000E+02   2.001000000E+03\n"
                            "TOTAL     1"),
            std::string::npos)
      << text.str();
}

// The general log names the seed words the subsets were drawn with: once per
// run before its first scan, and again on each scan's subset line.
TEST_F(ScanResampling, GeneralLogNamesTheSeedOfEveryRunAndScan) {
  brunvel::testing::ScopedTable<brunvel::LogServices> logs(brunvel::logServices());
  std::vector<std::string> lines;
  brunvel::logServices().generalLogLine = [&](std::string_view line) { lines.emplace_back(line); };
  FITINFO::GNLOG = 1;
  FITINFO::XMLLOG = 0;
  brunvel::SeedUniformRandom(uint64_t{7} << 32 | 5);
  ScanResampler resampler;
  resampler.resample(3, 1, 1);
  resampler.resample(3, 1, 2);
  FITINFO::GNLOG = 0;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "iFit=3  iRun=1  seedArraySize=2  seedArray:           5           7");
  EXPECT_EQ(lines[2].substr(lines[2].find("xmlLog")),
            "xmlLog = 0  fsLog = 0  iFit = 3  iRun = 1  Scan 2  seedArraySize = 2  seedArray:           5           7");
  EXPECT_EQ(lines[2].rfind("Random subset ioLog = 9  sxLog = ", 0), 0u);
}

}  // namespace
}  // namespace FITDATA
