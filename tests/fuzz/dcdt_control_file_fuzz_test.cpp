// The dc/dt control-file reader's fuzz entry over mutated files that the
// dc/dt control-file writer made.
#include <gtest/gtest.h>

#include "screens/dcdt/dcdt_control_file.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(DcdtControlFileFuzz, MutatedFilesNeverBreakTheReader) {
  DcdtControlValues values;
  values.experimentPath = "/data/Exp1/cell1.abr";
  values.cellDataFile = "/data/Exp1/cell1.abr";
  values.smoothPct = 2.5;
  // The count matches the three entries filled below, indexes 0 to 2; the plot flag is set just
  // for index 1, the point at 6.4.
  values.nRadialPoints = 3;
  values.radialPoints[0] = 6.1;
  values.radialPoints[1] = 6.4;
  values.radialPoints[2] = 6.9;
  values.radialPlotOn[1] = true;
  values.numScansTaken = 12;
  values.scansToFit = "#$%";
  const std::string dcdt = DcdtControlFileText("/data/Exp1/cell1.dbc", values);
  // Changed only after the first text is built, so both seeds come from the same values except for
  // this flag.
  values.doWide = true;
  const std::string wide = DcdtControlFileText("/data/Exp1/cell1.dbc", values);
  // Each seed first runs unchanged, then through 500 mutation trials; the default random seed
  // rises by one between them.
  testing::FuzzOverSeeds("dcdt_control_file", {dcdt, wide}, DcdtControlFileFuzzOne, 500);
}

}  // namespace
}  // namespace brunvel
