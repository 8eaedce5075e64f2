// A data set's meniscus and base are those of its scans' speed stage.
#include "files/control/data_set_geometry.h"

#include <gtest/gtest.h>

#include "tests/screens/preprocessor/synthetic_runs.h"

namespace brunvel {
namespace {

TEST(DataSetGeometry, TheChosenScansStageGivesMeniscusAndBase) {
  // Nine scans in three stages of three, each stage's column located apart.
  CellScanData2 run = testing::SyntheticCellRun(9, 20, [](int, float) { return 0.5f; });
  testing::StagesSet(run, {0, 3, 6});
  const float menisci[3] = {6.895f, 6.900f, 6.905f}, bases[3] = {7.195f, 7.200f, 7.205f};
  for (int k = 0; k < 3; ++k) run.cellInfo.xMeniscus[k] = menisci[k], run.cellInfo.xCellBase[k] = bases[k];
  struct Case {
    std::vector<int> scans;
    int stage;
  };
  const Case cases[] = {{{0, 1, 2}, 0}, {{3, 4, 5}, 1}, {{7}, 2}, {{6, 8}, 2}, {{}, 0}};
  for (const Case& k : cases) {
    ControlBitSet bits;
    bits.Reset(9);
    for (int s : k.scans) bits.Set(s);
    SCOPED_TRACE(k.scans.empty() ? -1 : k.scans.front());
    EXPECT_EQ(DataSetSpeedStage(run, bits), k.stage);
    EXPECT_EQ(DataSetFileMeniscus(run, bits), menisci[k.stage]);
    EXPECT_EQ(DataSetFileBase(run, bits), bases[k.stage]);
  }
}

}  // namespace
}  // namespace brunvel
