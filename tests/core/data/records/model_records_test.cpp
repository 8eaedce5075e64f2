// The model, species, concentration and simulation records: the largest
// arrays cost no memory until touched, and their extreme indices are valid.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/data/records/claverie_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "tests/support/fresh_process.h"

namespace brunvel {
namespace {

// Resident memory of this process in bytes.
int64_t ResidentBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  long pages = 0;
  long resident = 0;
  if (statm == nullptr) return -1;
  // The first two fields of statm are total and resident size, both counted in pages.
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  // Pages are taken as 4 KiB. A failed open or parse gives -1, which the caller's ASSERT_GT on the
  // starting value catches.
  return read == 2 ? static_cast<int64_t>(resident) * 4096 : -1;
}

// Needs a fresh process because pages touched by an earlier test would already count as resident.
TEST(ModelRecords, ConcentrationGridsCostNothingUntilTouchedInAFreshProcess) {
  if (testing::OtherTestsRanInThisProcess()) GTEST_SKIP() << testing::kFreshProcessOnly;
  using COMMON_CONCENTRATIONL::CONC;
  using CLAVERIEINFO::CM;
  // 10002 radial points, 96 species and 32 runs of 8-byte values make 245,809,152 bytes per grid;
  // the 10002 points include index 0.
  constexpr int64_t kGridBytes = int64_t{10002} * 96 * 32 * 8;
  static_assert(sizeof(CONC) == kGridBytes && sizeof(CM) == kGridBytes);
  const int64_t before = ResidentBytes();
  ASSERT_GT(before, 0);
  // The bound is the size of a single grid, so the process cannot have even one of them fully
  // resident on top of its other memory.
  EXPECT_LT(before, kGridBytes) << "the two grids must not be resident at start-up";

  CONC(0, 1, 1) = 1.0;
  CONC(kMaxRadialIndex, kMaxSpecies, kMaxRuns) = 2.0;
  CM(kMaxRadialIndex, kMaxSpecies, kMaxRuns) = 3.0;
  EXPECT_EQ(CONC.data()[0], 1.0) << "radial index 0 is the first grid point";
  EXPECT_EQ(CONC.data()[CONC.size() - 1], 2.0);
  EXPECT_EQ(&CONC(kMaxRadialIndex, 1, 1) + 1, &CONC(0, 2, 1)) << "radius varies fastest";
  EXPECT_EQ(CM(5, 5, 5), 0.0);
  // The limit is 1 MiB of growth, far below either grid, for the three writes and the reads above.
  EXPECT_LT(ResidentBytes() - before, int64_t{1} << 20) << "touching a few entries costs a few pages";
}

TEST(ModelRecords, ModelStartsEmptyWithBlankNamesInAFreshProcess) {
  if (testing::OtherTestsRanInThisProcess()) GTEST_SKIP() << testing::kFreshProcessOnly;
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  EXPECT_EQ(model.NSPECIES, 0);
  EXPECT_EQ(model.MODELNAME.str(), std::string(101, ' '));
  EXPECT_TRUE(model.SPECIESNAME(96).blank());
  EXPECT_EQ(model.EQINFO.J(96, 12).Q(96).DENOMINATOR, 0);
  // The first dimension of KCHG starts at 0, not 1.
  EXPECT_EQ(CLAVERIEINFO::KCHG.lbound(1), 0);
  EXPECT_EQ(SELFASSOCINFO::CONCNMER.size(), 1000 * 2 * 32);
  EXPECT_EQ(KINETICS::AKIN.EQUILIBFITEQUILKINMETH(2), 0);
}

}  // namespace
}  // namespace brunvel
