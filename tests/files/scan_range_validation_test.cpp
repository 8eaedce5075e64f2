// Scan-range and radius-range checks, and the simulation defaults.
#include "files/scan_range_validation.h"

#include <gtest/gtest.h>

#include "files/cell_scan_data.h"
#include "tests/support/scripted_answerer.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Checks how limits for a comparison are settled: unset ones are filled in without a message, and
// impossible ones are replaced and reported through the scripted prompt. Scan limits are
// zero-based indexes in the code but scan numbers in the message, and the radius check also
// returns where each limit came from. The last test checks that the simulation defaults overwrite
// a settings object already in use.
TEST(ScanRangeValidation, ScanLimits) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 run;
  for (int s = 0; s < 40; ++s) run.ScanAppend();
  ScanComparisonSettings settings;
  settings.defaultFirst = 0;
  settings.defaultEnd = 40;
  settings.lastFromEnd = 0;
  settings.scanCount = 40;
  settings.firstScanNumber = 101;
  settings.lastScanNumber = 140;
  settings.firstFromEnd = 99;

  // A limit of -1 counts as unset and becomes the end of the full range, 0 or 39, without a
  // prompt. firstFromEnd is cut from 99 to 39, the largest distance that still lands on one of 40
  // scans.
  int first = -1, last = -1;
  ScanLimitsValidate(run, settings, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 39);
  EXPECT_EQ(settings.firstFromEnd, 39);
  EXPECT_TRUE(answerer.messages().empty());

  // Index 40 is one past the last scan, so this call must prompt. The text shows 101 + index: 0
  // and 39 appear as 101 and 140.
  first = 0;
  last = 40;
  ScanLimitsValidate(run, settings, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 39);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "The scan limits are incorrect; they must be in the range 101 - 140.\n\nThey have been adjusted to 101 - "
            "140");
  EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Error);
}

TEST(ScanRangeValidation, RadiusLimits) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  ScanComparisonSettings settings;
  double from = NO_VALUE, to = NO_VALUE;
  // The low byte gives the source of from, the next byte that of to: 1 is the meniscus or base
  // with its distance, 2 a set radius, 3 the fallback. The fallback lies 2% of the data width
  // inside each end, here 6.0 + 0.02 * 1.0.
  EXPECT_EQ(settings.RadiusLimitsValidate(6.0, 7.0, from, to), 3 + 3 * 256);
  EXPECT_DOUBLE_EQ(from, 6.02);
  EXPECT_DOUBLE_EQ(to, 6.98);

  settings.meniscus = 5.9f;
  settings.fromMeniscus = 0.05;
  settings.radiusTo = 7.1f;
  from = to = NO_VALUE;
  EXPECT_EQ(settings.RadiusLimitsValidate(5.8, 7.2, from, to), 1 + 2 * 256);
  EXPECT_NEAR(from, 5.95, 1e-6);
  EXPECT_NEAR(to, 7.1, 1e-6);

  settings = ScanComparisonSettings{};
  settings.cellBase = 7.1f;
  settings.fromBase = 0.1;
  settings.radiusFrom = 6.1f;
  from = to = NO_VALUE;
  EXPECT_EQ(settings.RadiusLimitsValidate(5.8, 7.2, from, to), 2 + 1 * 256);
  EXPECT_NEAR(to, 7.0, 1e-6);
  EXPECT_TRUE(answerer.messages().empty());

  // Limits passed in return 0 even when replaced. Only 5.5 is out of range, yet both are reset: 2%
  // of the width 1.4 is 0.028, giving 5.828 and 7.172.
  from = 5.5;
  to = 7.0;
  EXPECT_EQ(settings.RadiusLimitsValidate(5.8, 7.2, from, to), 0);
  EXPECT_DOUBLE_EQ(from, 5.828);
  EXPECT_DOUBLE_EQ(to, 7.172);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "The radius limits 5.500000 - 7.000000 are incorrect; they must be in the range 5.800000 - "
            "7.200000.\n\nThey have been adjusted to 5.828000 - 7.172000");
  EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Error);
}

TEST(ScanRangeValidation, SimulationDefaults) {
  SimulationSettings settings;
  // Leftovers that an initialisation setting only the numbers would miss.
  settings.text = "old";
  settings.schedule.resize(2);
  SimulationSettings& same = SimDefaultsInit(settings);
  EXPECT_EQ(&same, &settings);
  EXPECT_EQ(settings.temperature, 20.0);
  EXPECT_EQ(settings.pH, 7.0);
  EXPECT_EQ(settings.density, 0.99823);
  EXPECT_EQ(settings.compressibility, 4.591e-11);
  EXPECT_EQ(settings.viscRatio, 1.0);
  EXPECT_EQ(settings.psv, 0.725);
  EXPECT_EQ(settings.integerValue, -1);
  EXPECT_TRUE(settings.text.empty());
  EXPECT_EQ(settings.type, 'V');
  EXPECT_EQ(settings.meniscus, 5.9);
  EXPECT_EQ(settings.base, 7.2);
  EXPECT_EQ(settings.totalScans, 90);
  EXPECT_EQ(settings.time0, 0.0);
  EXPECT_EQ(settings.timeInterval, 100.0);
  EXPECT_EQ(settings.speed, 50000.0);
  EXPECT_EQ(settings.noiseStdDev, 0.0);
  EXPECT_EQ(settings.nOutputGridPts, 1500);
  EXPECT_EQ(settings.outputGridError, 0.0);
  EXPECT_EQ(settings.optics, 0);
  EXPECT_EQ(settings.signalLimit0, NO_VALUE);  // no limit
  EXPECT_EQ(settings.signalLimit1, NO_VALUE);
  EXPECT_FALSE(settings.multiWavelength || settings.isFlotation || settings.abrCompressed);
  EXPECT_EQ(settings.mwlScanFormat, 0);
  EXPECT_EQ(settings.dataLength, 4);
  EXPECT_EQ(settings.dataType, 3);
  EXPECT_EQ(settings.byteValue, 0);
  EXPECT_EQ(settings.iRefFloat, 10000.0f);
  EXPECT_TRUE(settings.schedule.empty());
}

}  // namespace
}  // namespace brunvel
