// Scan selection, speed stages, adjustments, extremes and the sample and
// reference comparison of a run.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "files/cell_scan_data.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

CellScanData2 RunAtSpeeds(const std::vector<int>& speeds) {
  CellScanData2 run;
  for (int speed : speeds) run.ScanAppend().params.speedRpm = speed;
  run.cellInfo.numScansTaken = static_cast<int16_t>(speeds.size());
  return run;
}

TEST(CellScanSelection, RangesMasksAndBounds) {
  CellScanData2 run = RunAtSpeeds(std::vector<int>(8, 1));
  run.ScanRangeSelect(5, 100);
  EXPECT_EQ(run.selectedScans, (std::vector<bool>{0, 0, 0, 0, 0, 1, 1, 1}));
  run.SelectionClear();
  run.ScanRangeSelect(3, -1);
  EXPECT_EQ(run.SelectedScanCount(), 1);
  EXPECT_EQ(run.NextSelectedScan(-1), 3);
  run.SelectionClear();
  run.ScanRangeSelect(6, 2);
  EXPECT_EQ(run.SelectedScanCount(), 0);
  int first = 0, last = 0;
  EXPECT_EQ(run.SelectedScanBounds(first, last), 1);  // empty selection: both -1
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);

  run.ScanRangeSelect(2, 4);
  run.ScanDeselect(3);
  EXPECT_EQ(run.SelectedScanBounds(first, last), 3);
  EXPECT_EQ(run.NextSelectedScan(2), 4);
  EXPECT_EQ(run.NextSelectedScan(7), -1);

  run.SelectionSet({true});
  EXPECT_EQ(run.selectedScans.size(), 8u);
  EXPECT_EQ(run.SelectedScanCount(), 1);

  CellScanData2 many = RunAtSpeeds(std::vector<int>(33, 1));
  many.ScanRangeSelect(0, -1);
  many.ScanRangeSelect(32, -1);
  std::vector<uint32_t> words;
  EXPECT_EQ(many.SelectionToMask(words), 2);
  EXPECT_EQ(words, (std::vector<uint32_t>{1, 1}));
}

TEST(CellScanSelection, SpeedStages) {
  CellScanData2 run = RunAtSpeeds({10000, 10000, 20000, 20001, 20003, 30000});
  float mean = 0;
  EXPECT_EQ(run.SpeedStagesFind(mean, 1), 4);
  EXPECT_FLOAT_EQ(mean, 110004.0f / 6);
  EXPECT_EQ(run.cellInfo.nSpeeds, 4);
  EXPECT_EQ(std::vector<int>(run.cellInfo.speedForScans, run.cellInfo.speedForScans + 4),
            (std::vector<int>{10000, 20000, 20003, 30000}));
  EXPECT_EQ(std::vector<int>(run.cellInfo.scanAtSpeed, run.cellInfo.scanAtSpeed + 5),
            (std::vector<int>{0, 2, 4, 5, 6}));

  EXPECT_EQ(run.SpeedIndexOfScan(3), 1);
  EXPECT_EQ(run.SpeedIndexOfScan(5), 3);
  EXPECT_EQ(run.SpeedIndexOfScan(6), 0);
  EXPECT_EQ(run.ScanSpeed(2), 20000);
  EXPECT_EQ(run.ScanSpeed(6), -1);

  run.cellInfo.badScanSet = {3};
  EXPECT_EQ(run.StageScanCount(1, true), 1);
  EXPECT_EQ(run.StageScanCount(1, false), 2);
  EXPECT_EQ(run.StageScanCount(3, false), 1);
  EXPECT_EQ(run.StageScanCount(-1, true), 6);
  EXPECT_EQ(run.StageScanCount(20, true), 6);
  EXPECT_EQ(run.StageScanCount(4, false), 0);
  EXPECT_EQ(run.StageScanCount(-2, false), 0);

  run.ScanRangeSelect(1, 3);
  EXPECT_EQ(run.SelectedScansInStage(0), 1);
  EXPECT_EQ(run.SelectedScansInStage(1), 2);
  EXPECT_EQ(run.SelectedScansInStage(20), 6);
  EXPECT_EQ(run.SelectedScansInStage(4), 0);

  CellScanData2 empty;
  empty.cellInfo.nSpeeds = 3;
  EXPECT_EQ(empty.SpeedStagesFind(mean, 1), 0);
  EXPECT_EQ(mean, 0.0f);
  EXPECT_EQ(empty.cellInfo.nSpeeds, 0);
  empty.cellInfo.numScansTaken = 2;
  EXPECT_EQ(empty.SpeedIndexOfScan(1), -1);
}

TEST(CellScanSelection, ToleranceAndStageCap) {
  {
    CellScanData2 run = RunAtSpeeds({20000, 20001, 20002, 20004});
    float mean = 0;
    EXPECT_EQ(run.SpeedStagesFind(mean, 0), 2);  // tolerance 0 counts as 1: a drift of 1 per scan stays in one stage
    EXPECT_EQ(run.cellInfo.scanAtSpeed[1], 3);
  }
  std::vector<int> speeds;
  for (int k = 0; k < 25; ++k) speeds.push_back(10000 + 1000 * k);
  CellScanData2 run = RunAtSpeeds(speeds);
  run.cellInfo.scanAtSpeed[19] = -7;
  EXPECT_EQ(SpeedStageStarts(run, 1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                          18, 19, 20, 21, 22, 23, 24}))
      << "every stage, beyond the header's 20";
  EXPECT_EQ(run.cellInfo.scanAtSpeed[19], -7) << "finding the starts leaves the run alone";
  float mean = 0;
  EXPECT_EQ(run.SpeedStagesFind(mean, 1), 20);
  EXPECT_EQ(run.cellInfo.scanAtSpeed[19], 19);
  EXPECT_EQ(run.SpeedIndexOfScan(24), 19);  // the last stage holds the rest
  EXPECT_EQ(run.StageScanCount(19, false), 6);

  // A stage count beyond the 20 slots counts as one stage of all scans.
  run.cellInfo.nSpeeds = 40;
  EXPECT_EQ(run.StageScanCount(0, false), 25);
  EXPECT_EQ(run.StageScanCount(1, false), 0);
  EXPECT_EQ(run.SpeedIndexOfScan(24), 0);
}

TEST(CellScanSelection, SpeedAverage) {
  CellScanData2 run = RunAtSpeeds({10000, 10001});
  int lowest = 0, highest = 0;
  EXPECT_EQ(run.SpeedAverageSet(true, lowest, highest), 10001);
  EXPECT_EQ(lowest, 10000);
  EXPECT_EQ(highest, 10001);
  EXPECT_EQ(run.scans[0].params.speedRpmNominal, 10001);
  CellScanData2 empty;
  EXPECT_EQ(empty.SpeedAverageSet(true, lowest, highest), 0);
  EXPECT_EQ(lowest, INT32_MAX);
  EXPECT_EQ(highest, -1);
}

TEST(CellScanSelection, Adjustments) {
  CellScanData2 run = RunAtSpeeds({1, 1});
  for (ScanRecord& scan : run.scans) scan.columns.resize(2);
  run.AdjustmentColumnSet(1, {0.5f, -0.25f});
  run.FringeShiftColumnSet(1, {2, -3});
  std::vector<float> jitter;
  run.AdjustmentColumnGet(1, jitter);
  EXPECT_EQ(jitter, (std::vector<float>{0.5f, -0.25f}));
  run.FringeShiftClear(1, 0);
  run.FringeShiftClear(1, 5);
  EXPECT_EQ(run.scans[0].columns[1].fringeShift, 0);
  EXPECT_EQ(run.scans[1].columns[1].fringeShift, -3);
  run.FringeShiftsClear();
  run.AdjustmentsClear();
  EXPECT_EQ(run.scans[1].columns[1].fringeShift, 0);
  EXPECT_EQ(run.scans[1].columns[1].jitterAdjust, 0.0f);
}

TEST(CellScanSelection, ExtremesOfIntensityAreAbsorbances) {
  CellScanData2 run;
  run.cellInfo.flags = kCellIntensity;
  ScanColumn& column = run.ScanAppend().columns.emplace_back();
  for (int i = 0; i < 10; ++i) column.points.push_back({6.0f + 0.1f * i, 500.0f, 0, 0});
  column.points[3].signal = 100.0f;
  column.points[7].signal = 1000.0f;
  ExtremeRecord rMin{-1, -1, -1, 99.0f}, rMax{-1, -1, -1, 0.0f}, sMin{-1, -1, -1, 1e10f}, sMax{-1, -1, -1, -1e10f};
  run.ScanExtremesUpdate(0, 0, rMin, rMax, sMin, sMax);
  EXPECT_FLOAT_EQ(sMin.value, -3.0f);
  EXPECT_EQ(sMin.point, 7);
  EXPECT_FLOAT_EQ(sMax.value, -2.0f);
  EXPECT_EQ(sMax.point, 3);
  EXPECT_EQ(rMin.value, 6.0f);
  EXPECT_EQ(rMin.point, 0);
  EXPECT_FLOAT_EQ(rMax.value, 6.9f);
  EXPECT_EQ(rMax.point, 9);

  // A second scan only widens the records.
  ScanColumn& second = run.ScanAppend().columns.emplace_back();
  second.points = {{6.5f, 10.0f, 0, 0}, {6.6f, 20.0f, 0, 0}};
  run.ScanExtremesUpdate(1, 0, rMin, rMax, sMin, sMax);
  EXPECT_EQ(rMin.scan, 0);
  EXPECT_EQ(rMax.scan, 0);
  EXPECT_FLOAT_EQ(sMax.value, -1.0f);
  EXPECT_EQ(sMax.scan, 1);
  EXPECT_EQ(sMax.point, 0);
  run.ScanExtremesUpdate(2, 0, rMin, rMax, sMin, sMax);  // nothing for a bad scan
}

// An intensity run of `scans` scans, one column of three points of signal `value`.
CellScanData2 IntensityRun(int scans, float value, uint16_t radiusFirst = 5900) {
  CellScanData2 run;
  run.cellInfo.flags = kCellIntensity;
  for (int s = 0; s < scans; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.radiusFirst = radiusFirst;
    scan.params.tempDegC = 20.0f;
    scan.columns.emplace_back().points.assign(3, ScanPoint{6.0f, value, 0, 0});
  }
  return run;
}

TEST(CellScanSelection, ScanSetsCompareAgreeing) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 a = IntensityRun(2, 10.0f);
  CellScanData2 b = IntensityRun(2, 1000.0f);
  b.scans[1].columns[0].points[2].signal = 0.0f;
  a.scans[1].columns[0].points[1].signal = -5.0f;
  EXPECT_EQ(a.ScanSetsCompare(b), 0);
  EXPECT_TRUE(answerer.messages().empty());
  EXPECT_FLOAT_EQ(a.scans[0].columns[0].points[0].signal, 2.0f);  // -log10(10 / 1000)
  EXPECT_EQ(a.scans[1].columns[0].points[2].signal, 1e10f);       // no reference intensity
  EXPECT_EQ(a.scans[1].columns[0].points[1].signal, 1e10f);       // no sample intensity either
  EXPECT_EQ(a.cellInfo.flags & kCellIntensity, 0);
  EXPECT_EQ(b.cellInfo.flags & kCellIntensity, kCellIntensity);
  EXPECT_EQ(b.scans[0].columns[0].points[0].signal, 1000.0f);
}

TEST(CellScanSelection, ScanSetsCompareAsksWhenSetsDiffer) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  CellScanData2 a = IntensityRun(2, 10.0f);
  CellScanData2 b = IntensityRun(3, 100.0f, 5800);
  answerer.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(a.ScanSetsCompare(b), -1);
  ASSERT_EQ(answerer.messages().size(), 1u);
  const PromptRequest asked = answerer.messages()[0];
  EXPECT_EQ(asked.buttons, PromptButtons::YesNo);
  EXPECT_EQ(asked.icon, PromptIcon::Warning);
  EXPECT_EQ(asked.text.rfind("The 'A' (sample) and 'B' (reference) scan sets differ\n", 0), 0u);
  EXPECT_NE(asked.text.find("the number of scans"), std::string::npos);
  EXPECT_NE(asked.text.find("the radius ranges"), std::string::npos);
  EXPECT_EQ(asked.text.find("the temperatures"), std::string::npos);
  EXPECT_NE(asked.text.find("Do you want to proceed anyway?"), std::string::npos);
  EXPECT_EQ(a.scans[0].columns[0].points[0].signal, 10.0f);  // unchanged
  EXPECT_EQ(a.cellInfo.flags & kCellIntensity, kCellIntensity);

  answerer.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(a.ScanSetsCompare(b), 0);
  EXPECT_FLOAT_EQ(a.scans[1].columns[0].points[0].signal, 1.0f);

  // Proceeding with a reference that lacks a column leaves that column as it was.
  CellScanData2 multiA = IntensityRun(1, 10.0f), multiB = IntensityRun(1, 100.0f);
  for (CellScanData2* run : {&multiA, &multiB}) {
    run->MwlFormatSet(3);
    run->WavelengthsSetFromVector({2600, 2800});
  }
  multiA.scans[0].columns.push_back(multiA.scans[0].columns[0]);
  multiA.scans[0].columns[1].column = 1;
  multiB.scans[0].columns[0].column = 0;
  answerer.nextMessageAnswer(PromptAnswer::Yes);
  EXPECT_EQ(multiA.ScanSetsCompare(multiB), 0);
  EXPECT_FLOAT_EQ(multiA.scans[0].columns[0].points[0].signal, 1.0f);
  EXPECT_EQ(multiA.scans[0].columns[1].points[0].signal, 10.0f);
}

TEST(CellScanSelection, ScanSetsCompareReadsCountsAsReals) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt scope(answerer);
  auto countsRun = [](std::vector<int32_t> counts) {
    CellScanData2 run;
    run.MwlFormatSet(3);
    run.WavelengthColumnGetOrAdd(2800);
    run.cellInfo.flags = kCellIntensity;
    run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
    ScanColumn& column = run.ScanAppend().columns.emplace_back();
    for (int32_t count : counts) {
      ScanPoint point;
      point.SignalCountSet(count);
      column.points.push_back(point);
    }
    return run;
  };
  CellScanData2 a = countsRun({100, 100, 7});
  CellScanData2 b = countsRun({10000, 1000});
  EXPECT_EQ(a.ScanSetsCompare(b), 0);
  EXPECT_FLOAT_EQ(a.scans[0].columns[0].points[0].signal, 2.0f);
  EXPECT_FLOAT_EQ(a.scans[0].columns[0].points[1].signal, 1.0f);
  EXPECT_EQ(a.scans[0].columns[0].points[2].signal, 7.0f);  // beyond B's points: the count as a real
  EXPECT_EQ(a.fileIndex.fileFormatFlags & kIndexRawSignalInteger, 0u);
}

}  // namespace
}  // namespace brunvel
